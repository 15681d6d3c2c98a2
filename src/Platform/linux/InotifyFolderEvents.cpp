#include "Platform/linux/InotifyFolderEvents.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

constexpr uint32_t childEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t rootEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

class InotifyWatch final : public FolderWatch {
public:
    InotifyWatch(int fd, QString folder, std::function<void(const FolderEventBatch&)> deliver)
        : fd_(fd), folder_(std::move(folder)), deliver_(std::move(deliver)),
          notifier_(fd, QSocketNotifier::Read)
    {
        latency_.setSingleShot(true);
        QObject::connect(&latency_, &QTimer::timeout, [this] { flush(); });
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
        sinceDelivery_.invalidate();
    }
    ~InotifyWatch() override
    {
        notifier_.setEnabled(false);
        ::close(fd_);
    }
    bool addWatch()
    {
        wd_ = inotify_add_watch(fd_, QFile::encodeName(folder_).constData(),
                                childEvents | rootEvents | IN_ONLYDIR | IN_EXCL_UNLINK);
        return wd_ >= 0;
    }

private:
    void readEvents()
    {
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const auto n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                take(*e);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        if (pending_.names.isEmpty() && !pending_.eventsLost && !pending_.rootChanged)
            return;
        if (latency_.isActive())
            return;
        const auto wait = qint64(FolderEvents::latencySeconds * 1000);
        if (!sinceDelivery_.isValid() || sinceDelivery_.elapsed() >= wait)
            flush();
        else
            latency_.start(int(wait - sinceDelivery_.elapsed()));
    }
    void take(const inotify_event& e)
    {
        if (e.mask & IN_Q_OVERFLOW) {
            pending_.eventsLost = true;
            return;
        }
        if (e.wd != wd_)
            return; // a watch given up after its folder went away
        if (e.mask & (rootEvents | IN_IGNORED)) {
            pending_.rootChanged = true;
            if (e.mask & IN_MOVE_SELF)
                inotify_rm_watch(fd_, wd_); // it would follow the folder to its new place
            if (e.mask & (IN_IGNORED | IN_MOVE_SELF))
                wd_ = -1;
            return;
        }
        if (e.len == 0)
            return;
        const auto name = QFile::decodeName(e.name);
        if (!pending_.names.contains(name))
            pending_.names << name;
    }
    void flush()
    {
        if (pending_.names.isEmpty() && !pending_.eventsLost && !pending_.rootChanged)
            return;
        auto batch = std::exchange(pending_, {});
        if (batch.rootChanged && wd_ < 0)
            addWatch(); // a folder made again at the same path is followed again
        sinceDelivery_.start();
        // The receiver may destroy this watch from inside the call.
        auto deliver = deliver_;
        deliver(batch);
    }

    int fd_;
    int wd_ = -1;
    QString folder_;
    std::function<void(const FolderEventBatch&)> deliver_;
    QSocketNotifier notifier_;
    QTimer latency_;
    QElapsedTimer sinceDelivery_;
    FolderEventBatch pending_;
};

} // namespace

std::unique_ptr<FolderWatch>
InotifyFolderEvents::watch(const QString& folder,
                           std::function<void(const FolderEventBatch&)> deliver)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto result = std::make_unique<InotifyWatch>(fd, folder, std::move(deliver));
    if (!result->addWatch())
        return nullptr;
    return result;
}

} // namespace Platform::linux_backend
