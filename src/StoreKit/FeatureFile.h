#pragma once

#include "FileKit/MoveAside.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// The JSON file each feature keeps in the data directory ("Timer.json", "Calculator.json",
// "WorldClock.json" …), read and written the same way by every store:
//
// - Reading opens only a regular file (never a FIFO, a device or a folder) and reads at most a
//   cap, so a file replaced by a link to /dev/zero or a pipe can neither hang a launch nor
//   fill the memory (FileKit's reader).
// - Writing is atomic: the new contents replace the old file in one step, or not at all, and
//   keep its owner and mode (FileKit's replace).
// - A file that exists but does not read or decode is never silently destroyed: the first
//   write moves it aside to "<name>.unreadable" (or "<name>.unreadable.2", ".3" … when that
//   name is taken; `FileKit::moveAside`) and writes nothing when it cannot be moved. A link is
//   never written through: it goes aside as the link, and a file of our own takes its place.
//
// Stores call these on the main thread; nothing here keeps state.
namespace StoreKit::FeatureFile {

inline constexpr char unreadableSuffix[] = ".unreadable";
static_assert(std::string_view(unreadableSuffix) == FileKit::unreadableSuffix);

// Larger than any feature file Tolvane writes, far below what would hurt.
inline constexpr qint64 defaultMaximumSize = 16 * 1024 * 1024;

enum class ReadStatus {
    loaded,     // `bytes` holds the whole file
    missing,    // nothing stands at the path
    unreadable, // something stands there but is not a regular file, cannot be opened, or is
                // larger than the cap
};

struct ReadResult {
    QByteArray bytes;
    ReadStatus status = ReadStatus::missing;
};

// Reads the file at `path` under the rules above. A link is followed; what it names must be a
// regular file too.
ReadResult read(const QString& path, qint64 maximumSize = defaultMaximumSize);

enum class LoadStatus {
    loaded,     // the file was read and decoded; `value` holds what it says
    missing,    // there is no file; `value` is empty
    unreadable, // the file exists but could not be read or decoded; `value` is empty
};

template <typename Value> struct Loaded {
    Value value{};
    LoadStatus status = LoadStatus::missing;
};

// Reads the file at `path` as `read` does and hands its bytes to `decode`, which returns an
// optional value: none makes the file unreadable.
template <typename Decode>
auto load(const QString& path, Decode&& decode, qint64 maximumSize = defaultMaximumSize)
    -> Loaded<typename std::invoke_result_t<Decode, const QByteArray&>::value_type>
{
    using Value = typename std::invoke_result_t<Decode, const QByteArray&>::value_type;
    const ReadResult file = read(path, maximumSize);
    if (file.status == ReadStatus::missing)
        return {Value{}, LoadStatus::missing};
    if (file.status != ReadStatus::loaded)
        return {Value{}, LoadStatus::unreadable};
    auto value = std::forward<Decode>(decode)(file.bytes);
    if (!value)
        return {Value{}, LoadStatus::unreadable};
    return {std::move(*value), LoadStatus::loaded};
}

struct WriteResult {
    bool written = false;
    // Where an unreadable file that stood at `path` was moved before writing; empty when none.
    QString movedAsidePath;
};

// Tells whether bytes read from an existing file are a file the store could load.
using Decodes = std::function<bool(const QByteArray&)>;

// Writes `bytes` to `path` atomically. An existing file that is unreadable, or whose bytes
// `decodes` refuses, or a link, is moved aside first; when it cannot be moved nothing is
// written. Only a regular file is ever replaced: a folder or device at the path is left alone
// and nothing is written. A failed write leaves the previous file as it was.
WriteResult write(const QString& path, const QByteArray& bytes, const Decodes& decodes);

} // namespace StoreKit::FeatureFile
