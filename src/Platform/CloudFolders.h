#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Platform {

// The folders that sync engines keep in step with the user's other computers. Linux has no
// registry of such providers, so they are found where the engines keep their settings: the
// Nextcloud and ownCloud clients' folder lists (else ~/Nextcloud, ~/ownCloud), Dropbox's
// info.json (else ~/Dropbox), and Syncthing's folders from its config.xml. KavoLaunch seeds
// its list of cloud folders with them. Any thread.
class CloudFolders {
public:
    struct Folder {
        // The provider name a folder is known by on every computer: "Nextcloud", "ownCloud",
        // "Dropbox", or "Syncthing." and the folder id without hyphens.
        QString name;
        QString path;
        bool operator==(const Folder&) const = default;
    };

    virtual ~CloudFolders() = default;
    // The folders that exist now, in the order above.
    virtual QList<Folder> discover() const = 0;

    // The folders found under `home` (its ".config", ".dropbox" and ".local/state").
    static QList<Folder> discoverUnder(const QString& home);
    // The folder of `folders` that carries `path`: the path itself or a folder above it, links
    // resolved on both sides; the innermost when several do. None when no sync program known
    // here carries it, so what lies there stays on this computer.
    static std::optional<Folder> carrierOf(const QString& path, const QList<Folder>& folders);
    static QString syncthingName(const QString& folderID);
};

} // namespace Platform
