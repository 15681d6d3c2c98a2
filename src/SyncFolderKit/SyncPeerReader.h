#pragma once

// The one reading of the other devices' files that every feature's sync pass does: it asks the
// feature's `SyncFileTracker` for the peers' files that changed since its last pass (read through
// FileKit's capped reader, see `SyncFiles::read`), drops the devices whose file is gone, decodes
// each file read anew with the feature's own decoder and keeps what records it had to skip.
// The clipboard, the snippets, the world clock and Kavo Launch's My Files differ only in their
// file format, their size cap and what a file that does not decode leaves of its device, so those
// are what a feature hands in. Used on the feature's sync worker, as its tracker.

#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// Where a feature's peers' files are and which of them are read.
struct SyncPeerFolder {
    // The feature's folder in the sync container.
    QString folder;
    // This device's name: its own file is never read as a peer's.
    QString excluding;
    // The files' extension, without its dot.
    QString extension = QStringLiteral("json");
    // A file above this is not read (`SyncFileTracker::PeerPass::tooLarge` lists it).
    qint64 maximumFileSize = SyncFiles::maximumPeerFileSize;

    // The path a device's file has in the folder, as the listing names it.
    QString fileOf(const QString& device) const
    {
        return folder + u'/' + device + u'.' + extension;
    }
};

namespace SyncPeerReader {

// Brings `peers` (by device name) up to date with the files of `where` that changed since the
// last pass of `files`; returns that pass (what was read, what is gone, what was too large, every
// peer file there is). `decode(bytes, skipped)` turns one file into the device's entry, counting
// in `skipped` the records it could not read; none drops the device until its file changes.
// `skipped`, when given, learns what each file read anew skipped (`fresh` starts empty) and how
// many files of the folder have names that are not UTF-8.
template <class Peer, class Decode>
SyncFileTracker::PeerPass readChanged(SyncFileTracker& files, const SyncPeerFolder& where,
                                      QMap<QString, Peer>& peers, SkippedInPeers* skipped,
                                      Decode&& decode)
{
    SyncFileTracker::PeerPass pass = files.readChangedOtherDevices(
        where.folder, where.excluding, where.extension, where.maximumFileSize);
    if (skipped) {
        skipped->fresh.clear();
        skipped->takeMisnamed(pass.misnamed);
    }
    for (const QString& gone : std::as_const(pass.gone)) {
        peers.remove(gone);
        if (skipped)
            skipped->forget(gone);
    }
    for (auto it = pass.read.cbegin(); it != pass.read.cend(); ++it) {
        SkippedRecords left;
        std::optional<Peer> peer = decode(it.value(), left);
        if (skipped)
            skipped->take(it.key(), where.fileOf(it.key()), left);
        if (peer)
            peers.insert(it.key(), std::move(*peer));
        else
            peers.remove(it.key());
    }
    return pass;
}

} // namespace SyncPeerReader
