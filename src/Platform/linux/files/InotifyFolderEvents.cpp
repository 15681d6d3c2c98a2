#include "Platform/linux/files/InotifyFolderEvents.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <set>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace Platform::linux_backend {

namespace {

constexpr uint32_t childEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t rootEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
constexpr uint32_t watchMask = childEvents | rootEvents | IN_ONLYDIR | IN_EXCL_UNLINK;

class InotifyWatch;

// The process's one inotify instance (the kernel allows a user 128 of them by default), shared
// by every watch alive; it closes with the last. The kernel gives one descriptor per folder, so
// watches of the same folder share a descriptor, which is removed with the last of them.
class InotifyInstance final : public std::enable_shared_from_this<InotifyInstance> {
public:
    static std::shared_ptr<InotifyInstance> shared()
    {
        static std::weak_ptr<InotifyInstance> current;
        if (auto alive = current.lock())
            return alive;
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto made = std::shared_ptr<InotifyInstance>(new InotifyInstance(fd));
        current = made;
        return made;
    }
    ~InotifyInstance()
    {
        notifier_.setEnabled(false);
        ::close(fd_);
    }

    // The folder's descriptor, now also delivering to `watch`; -1 when the kernel refuses.
    int add(const QString& folder, InotifyWatch* watch)
    {
        const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), watchMask);
        if (wd < 0)
            return -1;
        auto& watches = byDescriptor_[wd];
        if (std::find(watches.begin(), watches.end(), watch) == watches.end())
            watches.push_back(watch);
        return wd;
    }
    // `watch` no longer hears `wd`; the last one to go removes it from the kernel.
    void remove(int wd, InotifyWatch* watch)
    {
        const auto it = byDescriptor_.find(wd);
        if (it == byDescriptor_.end())
            return;
        std::erase(it->second, watch);
        if (it->second.empty()) {
            byDescriptor_.erase(it);
            inotify_rm_watch(fd_, wd);
        }
    }
    void enter(InotifyWatch* watch) { live_.insert(watch); }
    void leave(InotifyWatch* watch) { live_.erase(watch); }

private:
    explicit InotifyInstance(int fd) : fd_(fd), notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
    }
    void readEvents();
    // Hands one event to the watches of its descriptor, noting each that took something.
    void dispatch(const inotify_event& e, std::vector<InotifyWatch*>& touched);

    int fd_;
    QSocketNotifier notifier_;
    std::map<int, std::vector<InotifyWatch*>> byDescriptor_;
    std::set<InotifyWatch*> live_;
};

// Whether only this machine's kernel changes the folder's file system, so inotify hears every
// change: not a network or cluster file system, nor one served from user space (FUSE), whose
// daemon may bring in another machine's changes past the kernel. Unknown types count as local.
bool onThisMachineOnly(const QString& folder)
{
    struct statfs about {};
    if (::statfs(QFile::encodeName(folder).constData(), &about) != 0)
        return false;
    static constexpr unsigned long shared[] = {
        0x6969,     // NFS
        0x517B,     // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2
        0x65735546, // FUSE
        0x5346414F, // AFS
        0x73757245, // Coda
        0x01021997, // 9p
        0x00C36400, // Ceph
        0x01161970, // GFS2
        0x7461636F, // OCFS2
        0x564C,     // NCP
        0x0BD00BD0, // Lustre
    };
    const auto type = static_cast<unsigned long>(about.f_type);
    return std::find(std::begin(shared), std::end(shared), type) == std::end(shared);
}

class InotifyWatch final : public FolderWatch {
public:
    InotifyWatch(std::shared_ptr<InotifyInstance> instance, QString folder,
                 std::function<void(const FolderEventBatch&)> deliver)
        : instance_(std::move(instance)), folder_(std::move(folder)), deliver_(std::move(deliver))
    {
        instance_->enter(this);
        latency_.setSingleShot(true);
        QObject::connect(&latency_, &QTimer::timeout, [this] { flush(); });
        sinceDelivery_.invalidate();
    }
    ~InotifyWatch() override
    {
        if (wd_ >= 0)
            instance_->remove(wd_, this);
        instance_->leave(this);
    }
    bool addWatch()
    {
        wd_ = instance_->add(folder_, this);
        seesEveryChange_ = wd_ >= 0 && onThisMachineOnly(folder_);
        return wd_ >= 0;
    }
    bool seesEveryChange() const override { return seesEveryChange_; }

    // The kernel dropped events of every folder.
    void lose() { pending_.eventsLost = true; }
    // Takes one event of this watch's folder; true when it changed what is pending.
    bool take(const inotify_event& e)
    {
        if (e.wd != wd_)
            return false; // a descriptor given up after its folder went away
        if (e.mask & (rootEvents | IN_IGNORED)) {
            pending_.rootChanged = true;
            if (e.mask & (IN_IGNORED | IN_MOVE_SELF))
                wd_ = -1;
            return true;
        }
        if (e.len == 0)
            return false;
        const auto name = QFile::decodeName(e.name);
        if (!pending_.names.contains(name))
            pending_.names << name;
        return true;
    }
    // Delivers what is pending now after a quiet period, else once the latency has passed.
    void schedule()
    {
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

private:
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

    std::shared_ptr<InotifyInstance> instance_;
    int wd_ = -1;
    bool seesEveryChange_ = false;
    QString folder_;
    std::function<void(const FolderEventBatch&)> deliver_;
    QTimer latency_;
    QElapsedTimer sinceDelivery_;
    FolderEventBatch pending_;
};

void InotifyInstance::dispatch(const inotify_event& e, std::vector<InotifyWatch*>& touched)
{
    const auto note = [&touched](InotifyWatch* watch) {
        if (std::find(touched.begin(), touched.end(), watch) == touched.end())
            touched.push_back(watch);
    };
    if (e.mask & IN_Q_OVERFLOW) {
        for (InotifyWatch* watch : live_) {
            watch->lose();
            note(watch);
        }
        return;
    }
    const auto it = byDescriptor_.find(e.wd);
    if (it == byDescriptor_.end())
        return;
    for (InotifyWatch* watch : it->second) {
        if (watch->take(e))
            note(watch);
    }
    if (e.mask & (IN_IGNORED | IN_MOVE_SELF)) {
        // The kernel gave the descriptor up, or would follow the folder to its new place.
        byDescriptor_.erase(it);
        if (e.mask & IN_MOVE_SELF)
            inotify_rm_watch(fd_, e.wd);
    }
}

void InotifyInstance::readEvents()
{
    // A delivery may destroy the last watch, and with it this instance.
    const auto keep = shared_from_this();
    std::vector<InotifyWatch*> touched;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const auto n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            dispatch(*e, touched);
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    // A receiver may destroy other watches (or make new ones) from inside its delivery.
    for (InotifyWatch* watch : touched) {
        if (live_.contains(watch))
            watch->schedule();
    }
}

} // namespace

std::unique_ptr<FolderWatch>
InotifyFolderEvents::watch(const QString& folder,
                           std::function<void(const FolderEventBatch&)> deliver)
{
    auto instance = InotifyInstance::shared();
    if (!instance)
        return nullptr;
    auto result = std::make_unique<InotifyWatch>(std::move(instance), folder, std::move(deliver));
    if (!result->addWatch())
        return nullptr;
    return result;
}

} // namespace Platform::linux_backend
