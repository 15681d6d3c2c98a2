#pragma once

// Where Tolvane's own files lie: the executables in "bin/", the modules opened on demand in
// "lib/tolvane/", the data (sound sets, onboarding pictures) in "share/tolvane/". An installed
// package, a package unpacked anywhere and a build folder are all laid out this way, so the
// same lookup serves each: first beside the running executable, then in the XDG data
// directories (a module in the "lib/tolvane" beside each "share" folder). No path of the
// build is compiled in. Pure functions over explicit inputs, plus the lookups of this
// process; any thread.

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform::InstallLayout {

// The running executable's path: "/proc/self/exe", without the " (deleted)" the kernel adds
// once a package upgrade has replaced the file (the path then names the new program). Empty
// when the kernel does not tell.
QString executablePath();
// Its folder, the layout's "bin".
QString executableDirectory();

// This process's data directories (XdgBaseFolders::dataDirs).
QStringList processDataDirectories();

// Where `name` (a file or folder under "share/tolvane", e.g. "Sounds") may be, in lookup order.
QStringList dataCandidates(const QString& executableDirectory, const QStringList& dataDirectories,
                           const QString& name);
// Where the module file `file` (e.g. "libtolvane-pdf.so") may be, in lookup order.
QStringList moduleCandidates(const QString& executableDirectory, const QStringList& dataDirectories,
                             const QString& file);

// The first existing folder among this process's data candidates for `name`; none when there
// is none.
std::optional<QString> dataFolder(const QString& name);
// The first existing regular file among this process's module candidates; none when missing.
std::optional<QString> moduleFile(const QString& file);

} // namespace Platform::InstallLayout
