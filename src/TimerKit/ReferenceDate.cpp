#include "TimerKit/ReferenceDate.h"

#include <QTimeZone>

#include <cmath>

namespace TimerKit::ReferenceDate {

QDateTime dateTime(double seconds)
{
    // QDateTime spans roughly ±292 million years; refuse anything that would not fit in qint64
    // milliseconds rather than overflow.
    const double msecs = std::round((seconds + unixOffset) * 1000.0);
    if (!std::isfinite(msecs) || std::fabs(msecs) > 9.0e18)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs), QTimeZone::utc());
}

} // namespace TimerKit::ReferenceDate
