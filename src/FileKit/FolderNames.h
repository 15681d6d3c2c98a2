#pragma once

#include <QByteArray>
#include <QString>

namespace FileKit {

// How many entries of `folder` that are not folders end in `suffix` (".json", ".desktop") under
// names that are not UTF-8. The toolkit's listings leave such names out altogether, so a file a
// peer or a package named so would be skipped unsaid: the folder is read as the system gives
// it, to say so. Hidden names are passed over. Any thread.
int misnamedFiles(const QString& folder, const QByteArray& suffix);

} // namespace FileKit
