#pragma once

#include "Platform/RecentFiles.h"

#include <QTimer>

#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace Platform::linux_backend {

// The record in "recently-used.xbel", read through RegularFile (a pipe or a giant file is
// refused) and parsed on the thread pool, each file then looked up on disk there too. The file
// and its folder are watched (writers replace the file by a rename); a change is read again
// one second later, so a burst of writes costs one read.
class XbelRecentFiles final : public RecentFiles {
    Q_OBJECT
public:
    explicit XbelRecentFiles(std::function<QString()> file);
    ~XbelRecentFiles() override;
    void start() override;
    void stop() override;
    Status status() const override { return status_; }
    QList<RecentFile> files() const override { return files_; }

    // Reading a record the way the worker does (for the tests and the benchmark).
    struct Read {
        Status status = Status::ready;
        QList<RecentFile> files;
    };
    static Read readRecord(const QString& file);

private:
    void read();
    void watch();
    std::function<QString()> file_;
    Status status_ = Status::idle;
    QList<RecentFile> files_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer batch_;
    quint64 generation_ = 0;
    bool started_ = false;
};

} // namespace Platform::linux_backend
