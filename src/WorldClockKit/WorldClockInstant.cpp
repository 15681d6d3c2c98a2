#include "WorldClockKit/WorldClockInstant.h"

#include <cmath>

namespace WorldClockKit::WorldClockInstant {

double seconds(const QDateTime& instant)
{
    return static_cast<double>(instant.toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

std::optional<QDateTime> dateTime(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double msecs = std::round((seconds + unixOffset) * 1000.0);
    // Far beyond any year QDateTime can show; refused before the conversion to an integer.
    if (std::fabs(msecs) > 1e17)
        return std::nullopt;
    QDateTime result = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs), Qt::UTC);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QDateTime distantPast()
{
    return *dateTime(distantPastSeconds);
}

QDateTime latestAccepted()
{
    return QDateTime(QDate(4000, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace WorldClockKit::WorldClockInstant
