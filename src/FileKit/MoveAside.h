#pragma once

// A file of ours that exists but does not read or decode is never silently destroyed: before a
// store writes a new one, the old one goes aside to "<name>.unreadable" (or "<name>.unreadable.2",
// ".3" … when that name is taken), bytes intact, for whoever wants them. Any thread may call
// these.

#include <QString>

namespace FileKit {

inline constexpr char unreadableSuffix[] = ".unreadable";

// The first of "<path>.unreadable", "<path>.unreadable.2", … that is free (nothing there, not
// even a dangling link).
QString asideName(const QString& path);

// Moves whatever stands at `path` (a link is moved as the link) to `asideName(path)`. The new
// path, or empty when the move failed (nothing was moved then). The move never replaces
// anything that appeared under the aside name meanwhile.
QString moveAside(const QString& path);

} // namespace FileKit
