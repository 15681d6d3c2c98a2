#pragma once

#include <QString>

namespace FileKit {

// Whether this process may list, enter and write in `folder`, asked of the system as it will
// answer the stores' opens: 0 when it may, else the error that stops it (EACCES for a folder of
// another account or of mode 000, ENOENT for one that is not there and could not be made,
// ENOTDIR for a file standing in its place). Any thread.
int folderAccessError(const QString& folder);

} // namespace FileKit
