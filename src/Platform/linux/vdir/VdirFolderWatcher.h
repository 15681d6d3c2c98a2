#pragma once

#include "Platform/FolderEvents.h"
#include "Platform/linux/files/InotifyFolderEvents.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace Platform::linux_backend {

// Tells the vdir store's owner that its folders changed: the roots and every calendar folder
// in them are watched, a file written in place included, and a burst of changes (a sync tool
// writing many files) is told once, half a second after it settles. Watches nothing while no
// one listens. Main thread only.
class VdirFolderWatcher final : public QObject {
public:
    // `folders` names what to watch now; asked again after every change, so a calendar added
    // under a root is watched too.
    explicit VdirFolderWatcher(std::function<QStringList()> folders, QObject* parent = nullptr);
    ~VdirFolderWatcher() override;

    void setChangeHandler(std::function<void()> handler);
    // Watches what `folders` names now.
    void refresh();
    // Whether every folder named is followed by a watch that hears each change of it, so its
    // owner need not look on a timer as well: false while no one listens, for a folder on a
    // network file system and for one the kernel refused to watch.
    bool seesEveryChange() const;
    // Any thread: how many changes the folders told so far (counted as each is heard, before
    // the owner is told), and whether that count misses none (`seesEveryChange` as of the last
    // look). A reader whose count is unchanged since its last pass may take the files as they
    // were then.
    quint64 changesHeard() const { return changesHeard_.load(); }
    bool hearsEveryChange() const { return hearsEveryChange_.load(); }
    // A change the owner made itself (a write of its own), counted as one heard.
    void changedHere() { ++changesHeard_; }

private:
    // A folder followed, and the names in it that matter: none for every name; for a folder
    // that stands in for missing ones below it, the names that lead to them, so writes beside
    // them (the app's other files in its data folder) are not taken for a calendar's change.
    struct Followed {
        std::unique_ptr<FolderWatch> watch;
        QStringList leadingNames;
        bool everyName = false;
    };
    void take(const QString& folder, const FolderEventBatch& batch);

    std::function<QStringList()> folders_;
    std::function<void()> changeHandler_;
    InotifyFolderEvents events_;
    std::map<QString, Followed> followed_;
    bool everyFolderFollowed_ = false;
    QTimer settle_;
    std::atomic<quint64> changesHeard_{0};
    std::atomic<bool> hearsEveryChange_{false};
};

} // namespace Platform::linux_backend
