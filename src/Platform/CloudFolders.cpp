#include "Platform/CloudFolders.h"

#include "Platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace Platform {

namespace {

constexpr qint64 settingsCap = 4 * 1024 * 1024;

QString expandHome(const QString& path, const QString& home)
{
    if (path == QLatin1String("~"))
        return home;
    if (path.startsWith(QLatin1String("~/")))
        return home + path.mid(1);
    return path;
}

void add(QList<CloudFolders::Folder>& folders, const QString& name, const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return;
    const CloudFolders::Folder folder{name, QDir::cleanPath(path)};
    if (!folders.contains(folder))
        folders.append(folder);
}

// The localPath values of a Nextcloud or ownCloud client's settings.
void addClientFolders(QList<CloudFolders::Folder>& folders, const QString& name,
                      const QString& settings, const QString& fallback)
{
    const auto file = RegularFile::read(settings, settingsCap);
    const qsizetype before = folders.size();
    if (file.status == RegularFile::Status::loaded) {
        static const QRegularExpression localPath(
            QStringLiteral(R"(^\s*[^=]*\\Folders[A-Za-z]*\\[^=\\]+\\localPath\s*=\s*(.+?)\s*$)"));
        for (const QByteArray& line : file.bytes.split('\n')) {
            const auto match = localPath.match(QString::fromUtf8(line));
            if (match.hasMatch())
                add(folders, name, match.captured(1));
        }
    }
    if (folders.size() == before)
        add(folders, name, fallback);
}

void addDropbox(QList<CloudFolders::Folder>& folders, const QString& home)
{
    const qsizetype before = folders.size();
    const auto file = RegularFile::read(home + QStringLiteral("/.dropbox/info.json"), settingsCap);
    if (file.status == RegularFile::Status::loaded) {
        const QJsonObject info = QJsonDocument::fromJson(file.bytes).object();
        add(folders, QStringLiteral("Dropbox"),
            info.value(QStringLiteral("personal"))
                .toObject()
                .value(QStringLiteral("path"))
                .toString());
        add(folders, QStringLiteral("DropboxBusiness"),
            info.value(QStringLiteral("business"))
                .toObject()
                .value(QStringLiteral("path"))
                .toString());
    }
    if (folders.size() == before)
        add(folders, QStringLiteral("Dropbox"), home + QStringLiteral("/Dropbox"));
}

void addSyncthing(QList<CloudFolders::Folder>& folders, const QString& home)
{
    for (const QString& config : {home + QStringLiteral("/.local/state/syncthing/config.xml"),
                                  home + QStringLiteral("/.config/syncthing/config.xml")}) {
        const auto file = RegularFile::read(config, settingsCap);
        if (file.status != RegularFile::Status::loaded)
            continue;
        QXmlStreamReader xml(file.bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("folder"))
                continue;
            const auto attributes = xml.attributes();
            const QString id = attributes.value(QLatin1String("id")).toString();
            if (id.isEmpty())
                continue;
            add(folders, CloudFolders::syncthingName(id),
                expandHome(attributes.value(QLatin1String("path")).toString(), home));
        }
        return;
    }
}

} // namespace

QString CloudFolders::syncthingName(const QString& folderID)
{
    return QStringLiteral("Syncthing.") + QString(folderID).remove(QLatin1Char('-'));
}

std::optional<CloudFolders::Folder> CloudFolders::carrierOf(const QString& path,
                                                            const QList<Folder>& folders)
{
    // A missing folder is compared as written: it may be made later, where it was named.
    const auto real = [](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    };
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    const QString target = real(path);
    std::optional<Folder> best;
    qsizetype bestLength = -1;
    for (const Folder& folder : folders) {
        if (folder.path.isEmpty() || !QDir::isAbsolutePath(folder.path))
            continue;
        const QString root = real(folder.path);
        const bool carries =
            target == root || target.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (carries && root.size() > bestLength) {
            best = folder;
            bestLength = root.size();
        }
    }
    return best;
}

QList<CloudFolders::Folder> CloudFolders::discoverUnder(const QString& home)
{
    QList<Folder> folders;
    addClientFolders(folders, QStringLiteral("Nextcloud"),
                     home + QStringLiteral("/.config/Nextcloud/nextcloud.cfg"),
                     home + QStringLiteral("/Nextcloud"));
    addClientFolders(folders, QStringLiteral("ownCloud"),
                     home + QStringLiteral("/.config/ownCloud/owncloud.cfg"),
                     home + QStringLiteral("/ownCloud"));
    addDropbox(folders, home);
    addSyncthing(folders, home);
    return folders;
}

} // namespace Platform
