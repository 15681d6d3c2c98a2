#include "Platform/UserDirs.h"

#include "Platform/RegularFile.h"

#include <QDir>

namespace Platform::UserDirs {

std::optional<QString> folder(const QString& configFolder, const QString& home, const QString& key)
{
    const auto file = RegularFile::read(configFolder + QStringLiteral("/user-dirs.dirs"));
    if (file.status != RegularFile::Status::loaded)
        return std::nullopt;
    std::optional<QString> result;
    // Lines read XDG_DESKTOP_DIR="$HOME/Desktop"; the last assignment wins, as in a shell.
    for (const auto& raw : QString::fromUtf8(file.bytes).split(u'\n')) {
        const auto line = raw.trimmed();
        if (line.startsWith(u'#') || !line.startsWith(key + u'='))
            continue;
        auto value = line.mid(key.size() + 1).trimmed();
        if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
            continue;
        value =
            value.mid(1, value.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
        if (value == QStringLiteral("$HOME"))
            value = home;
        else if (value.startsWith(QStringLiteral("$HOME/")))
            value = home + value.mid(5);
        if (value.startsWith(u'/'))
            result = QDir::cleanPath(value);
    }
    return result;
}

} // namespace Platform::UserDirs
