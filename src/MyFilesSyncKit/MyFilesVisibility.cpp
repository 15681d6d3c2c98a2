#include "MyFilesSyncKit/MyFilesVisibility.h"

QList<MyFilesRemoteEntry> MyFilesVisibility::remoteEntries(
    const QList<MyFilesSyncedRecord>& records, const QSet<QUuid>& localIDs,
    const QSet<CloudReference>& localReferences, const QList<MyFilesAccessRoot>& roots,
    const std::function<bool(const QString&)>& isAvailable)
{
    QList<MyFilesRemoteEntry> entries;
    for (const MyFilesSyncedRecord& record : records) {
        if (localIDs.contains(record.id) || localReferences.contains(record.reference))
            continue;
        QList<MyFilesAccessRoot> candidates;
        for (const MyFilesAccessRoot& root : roots) {
            if (record.reference.isInside(root.reference))
                candidates.append(root);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const MyFilesAccessRoot& a, const MyFilesAccessRoot& b) {
                             return a.reference.path.size() > b.reference.path.size();
                         });
        for (const MyFilesAccessRoot& root : candidates) {
            const auto url = CloudLocation::url(record.reference, root.url, root.reference);
            if (url && isAvailable(*url)) {
                entries.append({record, *url, root.url});
                break;
            }
        }
    }
    return entries;
}
