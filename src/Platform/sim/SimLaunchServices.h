#pragma once

// Simulations of the launcher's services: desktop entries read from fixture folders, launches
// recorded as the argument lists they would start, a settable set of running programs; a
// record of recent files set by the test; a fixed list of cloud folders.

#include "Platform/Applications.h"
#include "Platform/CloudFolders.h"
#include "Platform/RecentFiles.h"

namespace Platform::sim {

class SimApplications final : public Applications {
    Q_OBJECT
public:
    // The folders and settings the entries are read from (tests point it at fixtures).
    DesktopEntries::Environment environment;
    struct Launch {
        QString id; // empty for an executable
        DesktopEntries::Command command;
        bool operator==(const Launch&) const = default;
    };
    QList<Launch> launched;
    QStringList raised;       // ids raised instead of started
    QStringList activated;    // ids activated over the bus
    QSet<QString> runningIDs; // what runs now
    bool failStarts = false;  // every start fails as a missing program would
    bool watching = false;
    mutable int entryReads = 0; // calls of `entryAt`: what a look at every Fave App costs

    QList<DesktopEntry> entries() const override;
    EntriesReader entriesReader() const override;
    std::optional<DesktopEntry> entry(const QString& id) const override;
    std::optional<DesktopEntry> entryAt(const QString& path) const override;
    QStringList folders() const override;
    std::optional<DesktopEntry> defaultFor(const QString& mimeType) const override;
    LaunchResult launch(const DesktopEntry& entry, const QStringList& files) override;
    LaunchResult launchExecutable(const QString& path) override;
    QSet<QString> running(const QList<DesktopEntry>& entries) const override;
    void startWatching() override { watching = true; }

    // Changes the running set and tells of it, as programs starting and quitting would.
    void setRunning(const QSet<QString>& ids);
};

class SimRecentFiles final : public RecentFiles {
    Q_OBJECT
public:
    void start() override;
    void stop() override { started = false; }
    Status status() const override { return status_; }
    QList<RecentFile> files() const override { return files_; }

    // What a read of the record gives; delivered at once while started, else at `start`.
    void setRecord(Status status, const QList<RecentFile>& files);
    bool started = false;
    int starts = 0;

private:
    Status status_ = Status::idle;
    Status pendingStatus_ = Status::ready;
    QList<RecentFile> files_;
    QList<RecentFile> pendingFiles_;
};

class SimCloudFolders final : public CloudFolders {
public:
    QList<Folder> folders;
    QList<Folder> discover() const override { return folders; }
};

} // namespace Platform::sim
