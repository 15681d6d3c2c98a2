#include "SyncFolderKit/SyncFileTracker.h"

#include "FileKit/FolderNames.h"

#include <QCryptographicHash>
#include <QSet>

SyncPublishOutcome SyncFileTracker::publish(const QByteArray& bytes, const QString& destination)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    bool seen = false;
    {
        const std::lock_guard guard(mutex_);
        const auto known = published_.constFind(destination);
        seen = known != published_.constEnd();
        // The file must still be the one written: someone may have removed or replaced it.
        if (seen && known->digest == digest && SyncFileStamp::of(destination) == known->stamp)
            return SyncPublishOutcome::unchanged;
    }
    if (!seen) {
        // What a run before this one wrote: the same bytes are not written again (peers would
        // read the file anew for nothing).
        SyncFileStamp stamp;
        bool tooLarge = false;
        const auto there = SyncFiles::read(destination, bytes.size(), &tooLarge, &stamp);
        if (there && *there == bytes) {
            const std::lock_guard guard(mutex_);
            published_.insert(destination, {digest, stamp});
            return SyncPublishOutcome::unchanged;
        }
    }
    const int error = SyncFiles::publishFile(bytes, destination);
    const std::lock_guard guard(mutex_);
    if (error != 0) {
        published_.remove(destination);
        return SyncFiles::isStorageFull(error) ? SyncPublishOutcome::storageFull
                                               : SyncPublishOutcome::failed;
    }
    ++writes_;
    if (const auto stamp = SyncFileStamp::of(destination))
        published_.insert(destination, {digest, *stamp});
    else
        published_.remove(destination);
    return SyncPublishOutcome::written;
}

SyncFileTracker::PeerPass SyncFileTracker::readChangedOtherDevices(const QString& folder,
                                                                   const QString& excluding,
                                                                   const QString& pathExtension,
                                                                   qint64 maximumFileSize)
{
    PeerPass pass;
    const auto files = SyncFiles::otherDeviceFiles(folder, excluding, pathExtension);
    QHash<QString, SyncFileStamp> known;
    {
        const std::lock_guard guard(mutex_);
        known = peers_;
    }
    QHash<QString, SyncFileStamp> seen;
    pass.files = files.values();
    pass.misnamed = FileKit::misnamedFiles(folder, '.' + pathExtension.toUtf8());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const auto stamp = SyncFileStamp::of(it.value());
        const auto previous = known.constFind(it.key());
        if (stamp && previous != known.constEnd() && *previous == *stamp) {
            seen.insert(it.key(), *stamp);
            continue;
        }
        bool oversized = false;
        SyncFileStamp readStamp;
        if (auto bytes = SyncFiles::read(it.value(), maximumFileSize, &oversized, &readStamp)) {
            pass.read.insert(it.key(), *bytes);
            seen.insert(it.key(), readStamp);
        } else if (oversized && !pass.tooLarge.contains(it.value())) {
            pass.tooLarge.append(it.value());
        }
    }
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (!seen.contains(it.key()))
            pass.gone.append(it.key());
    }
    const std::lock_guard guard(mutex_);
    peers_ = seen;
    peerReads_ += int(pass.read.size());
    return pass;
}

void SyncFileTracker::reset()
{
    const std::lock_guard guard(mutex_);
    published_.clear();
    peers_.clear();
}

int SyncFileTracker::peerReads() const
{
    const std::lock_guard guard(mutex_);
    return peerReads_;
}

int SyncFileTracker::writes() const
{
    const std::lock_guard guard(mutex_);
    return writes_;
}

QString SyncPassReport::take(const QString& file, const QString& refusal,
                             std::optional<SyncPublishOutcome> outcome)
{
    QString problem;
    if (!refusal.isEmpty()) {
        problem = QStringLiteral("The %1 is not synced: the sync folder %2").arg(file, refusal);
    } else if (outcome == SyncPublishOutcome::storageFull) {
        problem = QStringLiteral("This device's %1 file was not written: the disk is full; "
                                 "trying again at the next poll")
                      .arg(file);
    } else if (outcome == SyncPublishOutcome::failed) {
        problem = QStringLiteral("This device's %1 file was not written; trying again at the "
                                 "next poll")
                      .arg(file);
    } else if (!outcome) {
        // A pass that did not publish tells nothing new about the file.
        return {};
    }
    const QString line = problem != last_ ? problem : QString();
    last_ = problem;
    return line;
}

QDateTime SyncStamps::bounded(const QDateTime& stamp, const QDateTime& now)
{
    if (stamp.isValid() && now.isValid() && stamp > now.addSecs(allowedSkewSeconds))
        return now;
    return stamp;
}
