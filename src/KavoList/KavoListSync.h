#pragma once

// Keeps the snippets of all the user's machines in step while the app-wide sync switch is on:
// every 5 s it publishes this device's items (within the size cap) and deletion marks as its
// file in "KavoListSync", reads the other devices' files and merges them into the store: per
// item the newest `updatedAt` wins, and a newer deletion removes the item. Deletions made here
// are kept as marks for 30 days in "KavoListTombstones.json" in the data directory. Isolated
// runs never poll and never record deletions. The file work of a poll runs on a worker thread;
// the merge happens on the main thread. Owned by the app model as `kavoListSync`. Main thread.

#include "KavoList/KavoListStore.h"
#include "KavoListKit/KavoListSyncRecords.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class SyncStorage;

class KavoListSync final : public QObject {
    Q_OBJECT
public:
    static constexpr int pollIntervalMilliseconds = 5000;
    static inline const QString sizeCapKey = QStringLiteral("kavoList.sync.sizeCapMB");

    // `tombstoneDirectory` is the data directory; the storage defaults to the shared one.
    KavoListSync(KavoListStore* localContainer, const QString& tombstoneDirectory,
                 QString deviceName, QObject* parent = nullptr);
    KavoListSync(KavoListStore* localContainer, const QString& tombstoneDirectory,
                 QString deviceName, const SyncStorage& storage, QObject* parent = nullptr);
    ~KavoListSync() override;

    const QString& deviceName() const { return deviceName_; }
    const KavoListTombstoneStore& tombstones() const { return tombstones_; }
    // A device name the sync folder refuses: nothing is published or read.
    bool hasUsableDeviceName() const;

    // Replaces any running timer; the first poll comes 5 s later.
    void startSync();
    void stopSync();
    bool hasPollTimer() const { return pollTimer_ != nullptr; }
    int timersStarted() const { return timersStarted_; }

    // One poll, as the timer runs it.
    void poll();
    // Records the deletion of the item and publishes this device's file at once (with sync off
    // only the mark is written).
    void deleteSyncedCopy(const QUuid& id);

    int syncSizeCapMB() const { return syncSizeCapMB_; }
    // Every assignment is stored, also of the same value.
    void setSyncSizeCapMB(int megabytes);

    // Lets the worker finish and delivers its result (tests only).
    void waitForWorkForTesting();

signals:
    void syncSizeCapMBChanged();

private:
    void merge(const QMap<QString, QList<KavoListSyncedRecord>>& devices,
               const KavoListTombstones& marks);

    KavoListStore* localContainer_;
    KavoListTombstoneStore tombstones_;
    QString deviceName_;
    const SyncStorage& storage_;
    std::unique_ptr<QTimer> pollTimer_;
    int timersStarted_ = 0;
    int syncSizeCapMB_ = KavoListSyncPolicy::defaultSizeCapMB;
    bool isPolling_ = false;
    QThreadPool worker_;
};
