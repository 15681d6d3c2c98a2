#pragma once

// A file of ours that exists but does not read or decode is never silently destroyed: before a
// store writes a new one, the old one goes aside to "<name>.unreadable" (or "<name>.unreadable.2",
// ".3" … when that name is taken), bytes intact, for whoever wants them. Any thread may call
// these.

#include <QString>

namespace FileKit {

inline constexpr char unreadableSuffix[] = ".unreadable";

// The first of "<path>.unreadable", "<path>.unreadable.2", … that is free (nothing there, not
// even a dangling link). Empty when a name's state cannot be learnt (a folder that cannot be
// entered, a disk error, a loop of links): whether any further name is free is unknown too, so
// the search stops there.
QString asideName(const QString& path);

// Moves whatever stands at `path` (a link is moved as the link) to `asideName(path)`. The new
// path, or empty when the move failed or no free name could be found (nothing was moved then).
// The move never replaces anything that appeared under the aside name meanwhile.
QString moveAside(const QString& path);

} // namespace FileKit
