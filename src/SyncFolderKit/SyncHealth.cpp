#include "SyncFolderKit/SyncHealth.h"

#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QFileInfo>

QStringList SyncHealth::ownFiles(const QString& deviceName, const SyncStorage& storage)
{
    QStringList files;
    const auto root = storage.root();
    if (!root)
        return files;
    const auto container = storage.container();
    for (const QString& folder : publishedFolders) {
        const auto file =
            SyncFiles::deviceFile(*root + u'/' + folder, deviceName, QStringLiteral("json"));
        // A file whose first write failed is not there, but its error is.
        if (file && (QFileInfo::exists(*file) || (container && container->uploadingError(*file))))
            files.append(*file);
    }
    return files;
}

bool SyncHealth::isICloudFull(const QStringList& files)
{
    const auto container = SyncStorage::shared().container();
    if (!container)
        return false;
    for (const QString& file : files) {
        const auto error = container->uploadingError(file);
        if (error && isQuotaError(*error))
            return true;
    }
    return false;
}

bool SyncHealth::isQuotaError(const SyncError& error)
{
    for (const SyncError* current = &error; current; current = current->underlying.get()) {
        if (current->domain == SyncError::cocoaErrorDomain &&
            current->code == SyncError::ubiquitousFileNotUploadedDueToQuota)
            return true;
    }
    return false;
}
