#pragma once

#include <QString>

#include <optional>

namespace Platform::UserDirs {

// The folder that "user-dirs.dirs" in `configFolder` names under `key` ("XDG_DESKTOP_DIR",
// "XDG_PICTURES_DIR"), with "$HOME" read as `home`; none when the file or the key is missing
// or the value is not an absolute path. Any thread.
std::optional<QString> folder(const QString& configFolder, const QString& home, const QString& key);

} // namespace Platform::UserDirs
