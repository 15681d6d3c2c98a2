#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Platform {

// One delivery of a followed folder's changes.
struct FolderEventBatch {
    // Direct children that were created, changed, renamed (old and new name) or deleted, each
    // once, in the order they first changed.
    QStringList names;
    // The kernel dropped events: anything may have changed.
    bool eventsLost = false;
    // The folder itself was deleted or moved away (or the file system went away).
    bool rootChanged = false;
};

// A followed folder. Destroying the handle stops the events: no batch is delivered after it.
class FolderWatch {
public:
    virtual ~FolderWatch() = default;
    // Whether the events tell of every change of the folder, also one made on another machine:
    // not on a network or cluster file system, nor in user space (FUSE), where what arrives from
    // elsewhere can pass the kernel by. A follower who must see those looks on a timer as well.
    virtual bool seesEveryChange() const = 0;
};

// Change events of a folder's direct children, coalesced: the first change after a quiet
// period is delivered at once, later ones are gathered for `latencySeconds` and delivered as
// one batch. Main thread only; batches are delivered on the main thread.
class FolderEvents {
public:
    static constexpr double latencySeconds = 0.2;

    virtual ~FolderEvents() = default;
    // Starts following `folder`; none when it cannot be followed (the folder is missing, the
    // kernel refuses). The handle belongs to the caller.
    virtual std::unique_ptr<FolderWatch>
    watch(const QString& folder, std::function<void(const FolderEventBatch&)> deliver) = 0;
};

} // namespace Platform
