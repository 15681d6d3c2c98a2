#include "Shelf/OrganizerStore.h"

#include "AppSupport/AppStoreOverride.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "StoreKit/FeatureFile.h"

namespace OrganizerStore {

QString url()
{
    DataDirectory::directory();
    return DataDirectory::file(QStringLiteral("Organizer.json"));
}

namespace {

// Said once a run: the arrangement starts afresh, and the next save moves the file aside.
void sayUnreadable(const QString& why)
{
    static bool said = false;
    if (said || !Platform::installed().log)
        return;
    said = true;
    Platform::log().warning(
        QStringLiteral("shelf"),
        QStringLiteral("Organizer.json %1: the menu-bar arrangement starts afresh, and the file "
                       "goes aside to Organizer.json%2 at the next save")
            .arg(why, QLatin1String(StoreKit::FeatureFile::unreadableSuffix)));
}

} // namespace

TierAssignments load(bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    const auto file = StoreKit::FeatureFile::read(url());
    if (file.status == StoreKit::FeatureFile::ReadStatus::missing)
        return {};
    if (unreadable)
        *unreadable = true;
    if (file.status != StoreKit::FeatureFile::ReadStatus::loaded) {
        sayUnreadable(QStringLiteral("cannot be read"));
        return {};
    }
    auto decoded = TierAssignments::decoded(file.bytes);
    if (!decoded) {
        sayUnreadable(QStringLiteral("does not decode"));
        return {};
    }
    if (unreadable)
        *unreadable = false;
    return std::move(*decoded);
}

void save(const TierAssignments& assignments)
{
    StoreKit::FeatureFile::write(url(), assignments.encoded(), [](const QByteArray& bytes) {
        return TierAssignments::decoded(bytes).has_value();
    });
}

} // namespace OrganizerStore
