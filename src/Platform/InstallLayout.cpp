#include "Platform/InstallLayout.h"
#include "Platform/XdgBaseFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform::InstallLayout {

namespace {

const QString deletedSuffix = QStringLiteral(" (deleted)");

QString prefixOf(const QString& executableDirectory)
{
    return QDir::cleanPath(executableDirectory + QStringLiteral("/.."));
}

} // namespace

QStringList processDataDirectories()
{
    return XdgBaseFolders::ofProcess().dataDirs();
}

QString executablePath()
{
    QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (path.endsWith(deletedSuffix) && !QFileInfo::exists(path))
        path.chop(deletedSuffix.size());
    return path;
}

QString executableDirectory()
{
    const QString path = executablePath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QStringList dataCandidates(const QString& executableDirectory, const QStringList& dataDirectories,
                           const QString& name)
{
    QStringList out;
    if (!executableDirectory.isEmpty())
        out << prefixOf(executableDirectory) + QStringLiteral("/share/tolvane/") + name;
    for (const QString& folder : dataDirectories)
        out << folder + QStringLiteral("/tolvane/") + name;
    out.removeDuplicates();
    return out;
}

QStringList moduleCandidates(const QString& executableDirectory, const QStringList& dataDirectories,
                             const QString& file)
{
    QStringList out;
    if (!executableDirectory.isEmpty())
        out << prefixOf(executableDirectory) + QStringLiteral("/lib/tolvane/") + file;
    for (const QString& folder : dataDirectories)
        out << prefixOf(folder) + QStringLiteral("/lib/tolvane/") + file;
    out.removeDuplicates();
    return out;
}

std::optional<QString> dataFolder(const QString& name)
{
    for (const QString& candidate :
         dataCandidates(executableDirectory(), processDataDirectories(), name)) {
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> moduleFile(const QString& file)
{
    for (const QString& candidate :
         moduleCandidates(executableDirectory(), processDataDirectories(), file)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

} // namespace Platform::InstallLayout
