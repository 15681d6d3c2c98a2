#include "Shelf/OrganizerStore.h"

#include "AppSupport/AppStoreOverride.h"
#include "StoreKit/FeatureFile.h"

namespace OrganizerStore {

QString url()
{
    DataDirectory::directory();
    return DataDirectory::file(QStringLiteral("Organizer.json"));
}

TierAssignments load()
{
    const auto file = StoreKit::FeatureFile::read(url());
    if (file.status != StoreKit::FeatureFile::ReadStatus::loaded)
        return {};
    return TierAssignments::decoded(file.bytes).value_or(TierAssignments{});
}

void save(const TierAssignments& assignments)
{
    StoreKit::FeatureFile::write(url(), assignments.encoded(), [](const QByteArray& bytes) {
        return TierAssignments::decoded(bytes).has_value();
    });
}

} // namespace OrganizerStore
