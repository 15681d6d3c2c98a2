#include "SyncFolderKit/SyncProvider.h"

#include <QDir>

const std::array<SyncProvider, 6>& SyncProvider::allCases()
{
    static constexpr std::array<SyncProvider, 6> cases{iCloud,   dropbox, googleDrive,
                                                       oneDrive, box,     otherFolder};
    return cases;
}

std::optional<SyncProvider> SyncProvider::fromRawValue(const QString& rawValue)
{
    for (const SyncProvider provider : allCases()) {
        if (provider.rawValue() == rawValue)
            return provider;
    }
    return std::nullopt;
}

QString SyncProvider::rawValue() const
{
    switch (value_) {
    case iCloud:
        return QStringLiteral("icloud");
    case dropbox:
        return QStringLiteral("dropbox");
    case googleDrive:
        return QStringLiteral("google_drive");
    case oneDrive:
        return QStringLiteral("onedrive");
    case box:
        return QStringLiteral("box");
    case otherFolder:
        break;
    }
    return QStringLiteral("local_folder");
}

QString SyncProvider::displayName() const
{
    switch (value_) {
    case iCloud:
        return QStringLiteral("iCloud Drive");
    case dropbox:
        return QStringLiteral("Dropbox");
    case googleDrive:
        return QStringLiteral("Google Drive");
    case oneDrive:
        return QStringLiteral("OneDrive");
    case box:
        return QStringLiteral("Box");
    case otherFolder:
        break;
    }
    return QStringLiteral("your cloud folder");
}

SyncProvider SyncProvider::detect(const QString& folder)
{
    const QString path = QDir::cleanPath(folder).toLower();
    const auto containsAny = [&path](std::initializer_list<const char*> needles) {
        for (const char* needle : needles) {
            if (path.contains(QLatin1String(needle)))
                return true;
        }
        return false;
    };
    if (containsAny({"/mobile documents/", "/clouddocs", "/icloud drive", "/iclouddrive"}))
        return iCloud;
    if (containsAny({"dropbox"}))
        return dropbox;
    if (containsAny({"googledrive", "google drive", "com.google.drive"}))
        return googleDrive;
    if (containsAny({"onedrive", "com.microsoft.skydrive"}))
        return oneDrive;
    if (containsAny({"/box/", "box-box", "net.box"}))
        return box;
    return otherFolder;
}
