#include "SelfCheck/CheckWaits.h"

#include "Platform/Clock.h"
#include "Platform/Platform.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace CheckWaits {

namespace {

qint64 now()
{
    return Platform::clock().monotonicMilliseconds();
}

void turn(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void sleep(int milliseconds)
{
    const qint64 end = now() + milliseconds;
    for (qint64 left = milliseconds; left > 0; left = end - now())
        turn(static_cast<int>(std::min<qint64>(left, 50)));
}

void rest(int milliseconds)
{
    turn(milliseconds);
}

bool until(const std::function<bool()>& condition, int timeoutMilliseconds, int pollMilliseconds)
{
    const qint64 end = now() + timeoutMilliseconds;
    while (!condition()) {
        const qint64 left = end - now();
        if (left <= 0)
            return condition();
        turn(static_cast<int>(std::min<qint64>(left, pollMilliseconds)));
    }
    return true;
}

} // namespace CheckWaits
