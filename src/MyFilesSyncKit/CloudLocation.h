#pragma once

// How a favourite that lies in a cloud location is named independently of the computer it sits
// on. A reference names the provider (a synced folder such as the Nextcloud or Syncthing folder
// of this home, or the provider layouts under "Library") and the path below that provider's
// root; another computer turns it back into a local path only below a folder it can open.
// Paths are absolute local paths. Value types and static operations only; any thread may call
// them. `reference` and `url` read the file system to resolve symbolic links.

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

class CloudProvider {
public:
    enum class Kind { iCloudDrive, iCloudAppFolder, fileProvider };

    static CloudProvider iCloudDrive() { return CloudProvider(Kind::iCloudDrive, QString()); }
    static CloudProvider iCloudAppFolder(const QString& container)
    {
        return CloudProvider(Kind::iCloudAppFolder, container);
    }
    static CloudProvider fileProvider(const QString& folder)
    {
        return CloudProvider(Kind::fileProvider, folder);
    }

    Kind kind() const { return kind_; }
    // The container name of an app folder, the folder name of a file provider; empty otherwise.
    const QString& name() const { return name_; }

    // The provider's service: the part of a file provider's folder name before an account
    // suffix ("Dropbox" for "Dropbox-Work").
    QString service() const;
    QString displayName() const;
    // Whether two providers name the same place on different computers.
    bool matches(const CloudProvider& other) const;

    bool operator==(const CloudProvider& other) const;

private:
    CloudProvider(Kind kind, QString name) : kind_(kind), name_(std::move(name)) {}
    Kind kind_;
    QString name_;
};

struct CloudReference {
    CloudProvider provider = CloudProvider::iCloudDrive();
    QStringList path;

    // Inside `other` when the providers match and `other`'s components begin this path.
    bool isInside(const CloudReference& other) const;
    bool operator==(const CloudReference& other) const;
};

size_t qHash(const CloudProvider& provider, size_t seed = 0);
size_t qHash(const CloudReference& reference, size_t seed = 0);

// A folder a sync engine keeps in step with other computers: everything below it is in a cloud
// location of the provider `name`.
struct CloudFolder {
    QString name;
    QString path;
    bool operator==(const CloudFolder&) const = default;

    // The provider name of a Syncthing folder. The folder id is what the computers sharing the
    // folder have in common; its hyphens go, because names compare by what comes before one.
    static QString syncthingName(const QString& folderID);
};

class CloudLocation final {
public:
    CloudLocation() = delete;

    // The reference of `path` (symbolic links resolved first): below one of the registered
    // cloud folders (the deepest first) it is that folder's file provider; otherwise the
    // provider layouts under "Library" decide; none when it lies in no cloud location.
    static std::optional<CloudReference> reference(const QString& path);
    static std::optional<CloudReference> reference(const QString& path,
                                                   const QList<CloudFolder>& folders);

    // The local path of `reference` below the root folder `root` whose reference is
    // `rootReference`; none when the reference is not inside the root, when a component beyond
    // the root is empty, ".", "..", or holds "/" or NUL, or when the path, its links resolved,
    // would leave the root.
    static std::optional<QString> url(const CloudReference& reference, const QString& root,
                                      const CloudReference& rootReference);

    // The cloud folders `reference` consults; the app registers what the platform finds.
    static void setCloudFolders(const QList<CloudFolder>& folders);
    static QList<CloudFolder> cloudFolders();

    // `path` cleaned, with the symbolic links of its longest existing part resolved; the part
    // that does not exist is appended as it is.
    static QString resolvedPath(const QString& path);
    static bool isValidComponent(const QString& component);
    // Canonically equal texts (they differ at most in Unicode normalisation) count as equal.
    static bool canonicallyEqual(const QString& a, const QString& b);
};
