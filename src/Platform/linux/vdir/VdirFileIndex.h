#pragma once

#include "Platform/linux/vdir/VdirParsedFiles.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace Platform::linux_backend {

// What the parsed calendar files came to, kept between runs so a start reads only the files
// that changed: each file's stamp (size, modification time and inode, which tell any change
// apart) with its events worked out. Only what needs no parsed tree is kept: a file whose
// series are stepped through window by window is parsed at each start, as before. The bytes
// carry a format version, the time zone the events were worked out in and a digest of the
// whole: an index of another version or zone, a torn one or one changed by hand is not used,
// and the files are read afresh (and the index written again).
namespace VdirFileIndex {

using Files = QHash<QString, std::shared_ptr<const VdirParsedFile>>;

// An index as read: its bytes and the time zones its times name, shared by its files' packed
// events.
struct Whole {
    QByteArray bytes;
    QList<QTimeZone> zones;
};

// Whether the index can hold this file's state.
bool holds(const VdirParsedFile& file);
// The index of `files` (those `holds` takes; the others are left out) for events worked out in
// `zone`.
QByteArray encode(const Files& files, const QTimeZone& zone);
// The files an index holds, or nothing when it is not one of this version and zone, or does
// not read whole.
// Each file's events are left packed in the bytes (`VdirParsedFile::unpack` reads them).
std::optional<Files> decode(const QByteArray& bytes, const QTimeZone& zone);
// The events of one file's block; false when it does not read whole.
bool unpack(const VdirParsedFile::Packed& packed, QList<EventStoreEvent>& singles,
            QList<VdirOccurrence>& occurrences);

} // namespace VdirFileIndex

// Where one file's events lie in an index read.
struct VdirParsedFile::Packed {
    std::shared_ptr<const VdirFileIndex::Whole> whole;
    qsizetype offset = 0;
    qsizetype size = 0;
    QString path;
};

} // namespace Platform::linux_backend
