#include "Privacy/PrivacyPreferencesStore.h"

#include "AppSupport/AppStoreOverride.h"
#include "FileKit/MoveAside.h"
#include "StoreKit/FeatureFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace PrivacyPreferencesStore {

namespace {
const QString untilQuitKey = QStringLiteral("untilQuit");
const QString untilSleepKey = QStringLiteral("untilSleep");
const QString timedKey = QStringLiteral("timed");
const QString minutesKey = QStringLiteral("minutes");

std::optional<UnlockPolicy> decodePolicy(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    int cases = 0;
    for (const QString& key : {untilQuitKey, untilSleepKey, timedKey})
        cases += object.contains(key) ? 1 : 0;
    if (cases != 1)
        return std::nullopt;
    if (object.contains(untilQuitKey))
        return object.value(untilQuitKey).isObject() ? std::optional(UnlockPolicy::untilQuit())
                                                     : std::nullopt;
    if (object.contains(untilSleepKey))
        return object.value(untilSleepKey).isObject() ? std::optional(UnlockPolicy::untilSleep())
                                                      : std::nullopt;
    const QJsonValue timed = object.value(timedKey);
    if (!timed.isObject())
        return std::nullopt;
    const QJsonValue minutes = timed.toObject().value(minutesKey);
    if (!minutes.isDouble())
        return std::nullopt;
    const double number = minutes.toDouble();
    if (!std::isfinite(number) || number != std::floor(number))
        return std::nullopt;
    // Below one minute an unlock would end before it began.
    return UnlockPolicy::timed(
        int(std::clamp(number, 1.0, double(std::numeric_limits<int>::max()))));
}

// An absent flag is off, as on a fresh install; one that is there but no Boolean may have
// been meant as on, and a lock fails closed.
bool decodeFlag(const QJsonObject& object, const QString& key)
{
    if (!object.contains(key))
        return false;
    const QJsonValue value = object.value(key);
    return !value.isBool() || value.toBool();
}
} // namespace

QString url()
{
    return DataDirectory::file(QStringLiteral("Privacy.json"));
}

QByteArray encode(const PrivacyPreferences& preferences)
{
    QJsonObject policy;
    switch (preferences.unlockPolicy.kind) {
    case UnlockPolicy::Kind::untilQuit:
        policy.insert(untilQuitKey, QJsonObject());
        break;
    case UnlockPolicy::Kind::untilSleep:
        policy.insert(untilSleepKey, QJsonObject());
        break;
    case UnlockPolicy::Kind::timed:
        policy.insert(timedKey, QJsonObject{{minutesKey, preferences.unlockPolicy.minutes}});
        break;
    }
    const QJsonObject object{
        {QStringLiteral("clipboardLockEnabled"), preferences.clipboardLockEnabled},
        {QStringLiteral("kavoListLockEnabled"), preferences.kavoListLockEnabled},
        {QStringLiteral("unlockPolicy"), policy},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PrivacyPreferences> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    PrivacyPreferences preferences;
    preferences.clipboardLockEnabled = decodeFlag(object, QStringLiteral("clipboardLockEnabled"));
    preferences.kavoListLockEnabled = decodeFlag(object, QStringLiteral("kavoListLockEnabled"));
    preferences.unlockPolicy = decodePolicy(object.value(QStringLiteral("unlockPolicy")))
                                   .value_or(UnlockPolicy::untilQuit());
    return preferences;
}

Loaded load()
{
    const QString path = url();
    auto file =
        StoreKit::FeatureFile::load(path, [](const QByteArray& bytes) { return decode(bytes); });
    Loaded loaded{std::move(file.value), file.status, {}};
    if (loaded.status == LoadStatus::unreadable)
        loaded.movedAsidePath = FileKit::moveAside(path);
    return loaded;
}

bool save(const PrivacyPreferences& preferences)
{
    return StoreKit::FeatureFile::write(
               url(), encode(preferences),
               [](const QByteArray& bytes) { return decode(bytes).has_value(); })
        .written;
}

} // namespace PrivacyPreferencesStore
