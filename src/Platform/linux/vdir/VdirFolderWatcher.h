#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

namespace Platform::linux_backend {

// Tells the vdir store's owner that its folders changed: the roots and every calendar folder
// in them are watched, and a burst of changes (a sync tool writing many files) is told once,
// half a second after it settles. Watches nothing while no one listens. Main thread only.
class VdirFolderWatcher final : public QObject {
public:
    // `folders` names what to watch now; asked again after every change, so a calendar added
    // under a root is watched too.
    explicit VdirFolderWatcher(std::function<QStringList()> folders, QObject* parent = nullptr);

    void setChangeHandler(std::function<void()> handler);
    // Watches what `folders` names now.
    void refresh();

private:
    std::function<QStringList()> folders_;
    std::function<void()> changeHandler_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer settle_;
};

} // namespace Platform::linux_backend
