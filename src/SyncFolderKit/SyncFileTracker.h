#pragma once

// Keeps a feature's sync work at rest when nothing changed: this device's file is written only
// when its content differs from what was last written there (by digest, and only while the file
// is still the one written), and a peer's file is read only when its stamp (inode, size,
// modification time) moved since the last read. One per feature, used by its worker thread;
// guarded all the same, so a test may look from another thread.

#include "SyncFolderKit/SyncFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

enum class SyncPublishOutcome {
    written,
    unchanged,   // the same content is in place; nothing was written
    failed,      // the previous file is kept; the next publish writes again
    storageFull, // failed for lack of space (ENOSPC, EDQUOT)
};

// What a poller says in its log about its passes: each problem once, when it starts, not at
// every poll it lasts.
class SyncPassReport {
public:
    // The line to log for a pass (empty when there is nothing new to say): the folder's
    // `refusal` when there is one, else a failed publish (`outcome`, none when the pass did not
    // publish). `file` names the file for a person ("clipboard", "snippet").
    QString take(const QString& file, const QString& refusal,
                 std::optional<SyncPublishOutcome> outcome);

private:
    QString last_;
};

class SyncFileTracker {
public:
    // True for the outcomes after which the file holds what was published.
    static bool landed(SyncPublishOutcome outcome)
    {
        return outcome == SyncPublishOutcome::written || outcome == SyncPublishOutcome::unchanged;
    }

    // Publishes `bytes` as this device's file at `destination` unless they are already there.
    SyncPublishOutcome publish(const QByteArray& bytes, const QString& destination);

    struct PeerPass {
        // The devices whose file changed since the last pass and was read now.
        QMap<QString, QByteArray> read;
        // The devices whose file is gone (or no longer readable) since the last pass.
        QStringList gone;
        // Paths skipped for their size (each time they are met).
        QStringList tooLarge;
        // Every other device's file there is now, read or not.
        QStringList files;
        // Files with the extension whose names are not UTF-8, which no listing gives.
        int misnamed = 0;
        bool changed() const { return !read.isEmpty() || !gone.isEmpty(); }
    };
    // The other devices' files in `folder` (as `SyncFiles::readOtherDevices` picks them) that
    // are new or changed since the last pass; the first pass reads all of them.
    PeerPass readChangedOtherDevices(const QString& folder, const QString& excluding,
                                     const QString& pathExtension,
                                     qint64 maximumFileSize = SyncFiles::maximumPeerFileSize);

    // Forgets everything, so the next publish writes and the next pass reads every file.
    void reset();

    // How many peer files were read and how many own files written (for tests and benches).
    int peerReads() const;
    int writes() const;

private:
    struct Published {
        QByteArray digest;
        SyncFileStamp stamp;
    };
    mutable std::mutex mutex_;
    QHash<QString, Published> published_;
    QHash<QString, SyncFileStamp> peers_;
    int peerReads_ = 0;
    int writes_ = 0;
};

namespace SyncStamps {
// How far a peer's clock may run ahead of ours before its stamps stop being believed.
inline constexpr qint64 allowedSkewSeconds = 86'400;
// A peer's stamp, bounded: one later than `now` plus the allowed skew is taken as `now`, so a
// wrong clock on one machine cannot outrank every later change on the others.
QDateTime bounded(const QDateTime& stamp, const QDateTime& now);
} // namespace SyncStamps
