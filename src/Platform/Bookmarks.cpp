#include "Platform/Bookmarks.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform::Bookmarks {

namespace {

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 birthNanoseconds = 0; // 0 when the file system keeps none
};

std::optional<Identity> identityOf(const QString& path)
{
    struct statx status {};
    const QByteArray native = QFile::encodeName(path);
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW,
                STATX_INO | STATX_BTIME | STATX_TYPE, &status) != 0)
        return std::nullopt;
    Identity identity;
    identity.device = (quint64(status.stx_dev_major) << 32) | status.stx_dev_minor;
    identity.inode = status.stx_ino;
    if (status.stx_mask & STATX_BTIME)
        identity.birthNanoseconds =
            qint64(status.stx_btime.tv_sec) * 1'000'000'000 + status.stx_btime.tv_nsec;
    return identity;
}

bool sameFile(const Identity& wanted, const Identity& found)
{
    if (wanted.device != found.device || wanted.inode != found.inode)
        return false;
    // An inode number is reused after a delete: the birth time tells the two apart.
    return wanted.birthNanoseconds == 0 || found.birthNanoseconds == 0 ||
           wanted.birthNanoseconds == found.birthNanoseconds;
}

std::optional<QString> findIn(const QString& folder, const Identity& wanted, int depth, int& budget)
{
    const QFileInfoList children =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QStringList subfolders;
    for (const QFileInfo& child : children) {
        if (--budget < 0)
            return std::nullopt;
        if (child.fileName().startsWith(QLatin1Char('.')))
            continue;
        const auto identity = identityOf(child.filePath());
        if (identity && sameFile(wanted, *identity))
            return child.filePath();
        if (child.isDir())
            subfolders << child.filePath();
    }
    if (depth <= 1)
        return std::nullopt;
    for (const QString& subfolder : subfolders) {
        if (auto found = findIn(subfolder, wanted, depth - 1, budget))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> make(const QString& path)
{
    const auto identity = identityOf(path);
    if (!identity)
        return std::nullopt;
    const QJsonObject record{
        {QStringLiteral("path"), QDir::cleanPath(QFileInfo(path).absoluteFilePath())},
        {QStringLiteral("device"), QString::number(identity->device)},
        {QStringLiteral("inode"), QString::number(identity->inode)},
        {QStringLiteral("birth"), QString::number(identity->birthNanoseconds)},
    };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

std::optional<Resolved> resolve(const QByteArray& bookmark, const QString& searchRoot)
{
    const QJsonObject record = QJsonDocument::fromJson(bookmark).object();
    const QString path = record.value(QStringLiteral("path")).toString();
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    Identity wanted;
    wanted.device = record.value(QStringLiteral("device")).toString().toULongLong(&ok1);
    wanted.inode = record.value(QStringLiteral("inode")).toString().toULongLong(&ok2);
    wanted.birthNanoseconds = record.value(QStringLiteral("birth")).toString().toLongLong(&ok3);
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !ok1 || !ok2 || !ok3)
        return std::nullopt;
    if (const auto here = identityOf(path); here && sameFile(wanted, *here))
        return Resolved{path, false};
    // Enough for a home of some thousand folders near the top; a search never runs away.
    int budget = 50'000;
    const QString parent = QFileInfo(path).absolutePath();
    if (auto found = findIn(parent, wanted, 1, budget))
        return Resolved{*found, true};
    // Moved up a folder or into a neighbouring one: found wherever the folders lie, not only
    // under the home (a favourite on another disk, a scratch folder). Never from the root.
    const QString above = QFileInfo(parent).absolutePath();
    if (above != parent && above != QStringLiteral("/")) {
        if (auto found = findIn(above, wanted, 2, budget))
            return Resolved{*found, true};
    }
    if (!searchRoot.isEmpty()) {
        if (auto found = findIn(searchRoot, wanted, 3, budget))
            return Resolved{*found, true};
    }
    return std::nullopt;
}

} // namespace Platform::Bookmarks
