#include "Platform/linux/vdir/VdirFolderWatcher.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Platform::linux_backend {

VdirFolderWatcher::VdirFolderWatcher(std::function<QStringList()> folders, QObject* parent)
    : QObject(parent), folders_(std::move(folders))
{
    settle_.setSingleShot(true);
    settle_.setInterval(500);
    connect(&settle_, &QTimer::timeout, this, [this] {
        refresh();
        if (changeHandler_)
            changeHandler_();
    });
}

VdirFolderWatcher::~VdirFolderWatcher() = default;

void VdirFolderWatcher::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
    refresh();
}

void VdirFolderWatcher::take(const QString& folder, const FolderEventBatch& batch)
{
    const auto it = followed_.find(folder);
    if (it == followed_.end())
        return;
    const Followed& f = it->second;
    const bool matters = f.everyName || batch.eventsLost || batch.rootChanged ||
                         std::any_of(batch.names.begin(), batch.names.end(),
                                     [&](const QString& n) { return f.leadingNames.contains(n); });
    if (matters)
        ++changesHeard_;
    // A burst of changes (a sync tool writing many files) refreshes once, and a folder that
    // never rests at most twice a second.
    if (matters && !settle_.isActive())
        settle_.start();
}

void VdirFolderWatcher::refresh()
{
    // What was not watched until now may have changed unheard.
    ++changesHeard_;
    hearsEveryChange_ = false;
    if (!changeHandler_) {
        followed_.clear();
        everyFolderFollowed_ = false;
        return;
    }
    // A folder that is not there yet (a root before its first calendar, a calendar before its
    // first event) is watched through the nearest folder above it that is, which tells when it
    // comes.
    struct Wanted {
        QStringList leadingNames;
        bool everyName = false;
    };
    QHash<QString, Wanted> wanted;
    bool everyFound = true;
    for (const QString& f : folders_()) {
        QFileInfo at(QDir::cleanPath(QFileInfo(f).absoluteFilePath()));
        QString below;
        while (!at.isDir() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath()) {
            below = at.fileName();
            at = QFileInfo(at.absolutePath());
        }
        if (!at.isDir()) {
            everyFound = false;
            continue;
        }
        Wanted& w = wanted[at.absoluteFilePath()];
        if (below.isEmpty())
            w.everyName = true;
        else if (!w.leadingNames.contains(below))
            w.leadingNames << below;
    }
    // Watches of folders still wanted stay, so nothing that happens meanwhile goes unheard.
    for (auto it = followed_.begin(); it != followed_.end();) {
        if (wanted.contains(it->first))
            ++it;
        else
            it = followed_.erase(it);
    }
    everyFolderFollowed_ = everyFound;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        Followed& f = followed_[it.key()];
        f.leadingNames = it->leadingNames;
        f.everyName = it->everyName;
        if (!f.watch) {
            const QString folder = it.key();
            f.watch = events_.watch(
                folder, [this, folder](const FolderEventBatch& batch) { take(folder, batch); });
        }
        if (!f.watch || !f.watch->seesEveryChange())
            everyFolderFollowed_ = false;
    }
    hearsEveryChange_ = seesEveryChange();
}

bool VdirFolderWatcher::seesEveryChange() const
{
    return changeHandler_ && everyFolderFollowed_;
}

} // namespace Platform::linux_backend
