#pragma once

#include "Platform/linux/vdir/VdirParsedFiles.h"

#include <QByteArray>
#include <QHash>
#include <QString>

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

// Whether the index can hold this file's state.
bool holds(const VdirParsedFile& file);
// The index of `files` (those `holds` takes; the others are left out) for events worked out in
// `zone`.
QByteArray encode(const Files& files, const QTimeZone& zone);
// The files an index holds, or nothing when it is not one of this version and zone, or does
// not read whole.
std::optional<Files> decode(const QByteArray& bytes, const QTimeZone& zone);

} // namespace VdirFileIndex

} // namespace Platform::linux_backend
