#pragma once

#include "Platform/MenuBarAllowListStore.h"

#include <functional>

class QFileSystemWatcher;

namespace Platform::linux_backend {

// The allow list as "MenuBarAllowList.json" in $XDG_CONFIG_HOME/Tolvane (an isolated run's
// scratch home): {"trackedApplications": [ …pairs… ]}. A missing file is an empty list; a file
// that does not read is an error and is moved aside ("<name>.unreadable", ".2" …) before the
// next write, which writes nothing when the move fails.
class JsonMenuBarAllowListStore final : public MenuBarAllowListStore {
    Q_OBJECT
public:
    explicit JsonMenuBarAllowListStore(QString path);
    // The path asked at every use, so a run whose home moves after start-up (an isolated run's
    // scratch home) never reads the list of the home it started in.
    explicit JsonMenuBarAllowListStore(std::function<QString()> path);
    ~JsonMenuBarAllowListStore() override;

    ReadResult read() const override;
    QString write(const QJsonArray& list) override;
    QString path() const { return path_(); }

private:
    void watch();
    std::function<QString()> path_;
    QFileSystemWatcher* watcher_ = nullptr;
};

} // namespace Platform::linux_backend
