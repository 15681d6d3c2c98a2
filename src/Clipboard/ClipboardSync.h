#pragma once

// Keeps the clipboard history in step across the user's machines while sync runs: every 5 s it
// publishes this device's shareable records (within the sync size limit) and history length as
// its file in "ClipboardSync", writes the bytes of images, GIFs and rich texts as assets, reads
// the other devices' files, adopts the newest history length, and imports the records new here
// that fit among the newest unpinned ones. Records this device deleted or cleared count as
// held, so no peer brings them back. Isolated runs never publish or import.
//
// The file work of a tick runs on one worker thread; its result comes back to the main thread,
// where the import happens. Main thread only.

#include "Clipboard/ClipboardDeletions.h"
#include "Clipboard/ClipboardModel.h"
#include "ClipboardHistoryKit/ClipboardCloudSync.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class SyncStorage;

class ClipboardSync final : public QObject {
    Q_OBJECT
public:
    static constexpr int pollIntervalMilliseconds = 5000;
    static inline const QString logCategory = QStringLiteral("clipboard.sync");

    // `deletionsPath` is the file of deleted ids ("ClipboardDeletions.json" in the data
    // directory). The storage defaults to the shared one.
    ClipboardSync(ClipboardModel* model, QString deviceName, QString deletionsPath,
                  QObject* parent = nullptr);
    ClipboardSync(ClipboardModel* model, QString deviceName, QString deletionsPath,
                  const SyncStorage& storage, QObject* parent = nullptr);
    ~ClipboardSync() override;

    const QString& deviceName() const { return deviceName_; }
    // Replaces any running timer with a new one; the first tick comes 5 s later.
    void startSync();
    // Stops the timer; a tick under way still imports.
    void stopSync();
    bool hasPollTimer() const { return pollTimer_ != nullptr; }
    int timersStarted() const { return timersStarted_; }
    bool isPolling() const { return isPolling_; }

    // One tick, as the timer runs it.
    void pollOnce();
    const QSet<QUuid>& declinedIDs() const { return declinedIDs_; }
    const ClipboardDeletions& deletions() const { return deletions_; }

    // Lets the worker finish and delivers its result (tests only).
    void waitForWorkForTesting();

private:
    void importPulled(const QMap<QString, ClipboardSyncedState>& states);

    QPointer<ClipboardModel> model_;
    QString deviceName_;
    const SyncStorage& storage_;
    ClipboardDeletions deletions_;
    std::unique_ptr<QTimer> pollTimer_;
    int timersStarted_ = 0;
    bool isPolling_ = false;
    QHash<QUuid, QString> assetNames_;
    QSet<QUuid> declinedIDs_;
    QThreadPool worker_;
};
