#include "Privacy/StandIns.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/StandIn.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace PrivacyPreferencesStore {
QString url()
{
    return DataDirectory::file(QStringLiteral("Privacy.json"));
}
} // namespace PrivacyPreferencesStore

PrivacyLockModel::PrivacyLockModel()
{
    StandIn::record(QStringLiteral("PrivacyLockModel.init"));
    QFile file(PrivacyPreferencesStore::url());
    if (file.open(QIODevice::ReadOnly)) {
        const auto doc = QJsonDocument::fromJson(file.readAll());
        const auto object = doc.object();
        if (doc.isObject() && object.value(QStringLiteral("clipboardLockEnabled")).isBool() &&
            object.value(QStringLiteral("kavoListLockEnabled")).isBool()) {
            clipboardLockEnabled = object.value(QStringLiteral("clipboardLockEnabled")).toBool();
            kavoListLockEnabled = object.value(QStringLiteral("kavoListLockEnabled")).toBool();
            const auto policy = object.value(QStringLiteral("unlockPolicy")).toObject();
            if (policy.contains(QStringLiteral("timed")))
                unlockPolicy = UnlockPolicyKind::timed;
            else if (policy.contains(QStringLiteral("untilSleep")))
                unlockPolicy = UnlockPolicyKind::untilSleep;
        }
    }
    observeSleepAndScreenLock();
}

void PrivacyLockModel::observeSleepAndScreenLock()
{
    StandIn::record(QStringLiteral("PrivacyLockModel.observeSleepAndScreenLock"));
}
