#include "Calculator/TimedNotices.h"

#include "Platform/Clock.h"
#include "Platform/Platform.h"

TimedNotices::TimedNotices(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TimedNotices::expire);
}

void TimedNotices::show(const QString& message, int milliseconds)
{
    current_ = message;
    pending_.append({message, Platform::clock().monotonicMilliseconds() + milliseconds});
    arm();
    emit changed();
}

void TimedNotices::expire()
{
    const qint64 now = Platform::clock().monotonicMilliseconds();
    const std::optional<QString> before = current_;
    for (qsizetype i = 0; i < pending_.size();) {
        if (pending_[i].dueAt > now) {
            ++i;
            continue;
        }
        if (current_ && *current_ == pending_[i].message)
            current_.reset();
        pending_.removeAt(i);
    }
    arm();
    if (current_ != before)
        emit changed();
}

void TimedNotices::arm()
{
    if (pending_.isEmpty()) {
        timer_.stop();
        return;
    }
    qint64 next = pending_.front().dueAt;
    for (const Pending& notice : pending_)
        next = std::min(next, notice.dueAt);
    const qint64 wait = std::max<qint64>(0, next - Platform::clock().monotonicMilliseconds());
    timer_.start(static_cast<int>(wait));
}
