#include "WorldClock/WorldClockModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "WorldClockKit/WorldClockCityRules.h"
#include "WorldClockKit/WorldClockInstant.h"
#include "WorldClockKit/WorldClockStore.h"

#include <QTimeZone>

namespace {
const QString logCategory = QStringLiteral("worldclock");
}

using WorldClockKit::WorldClockZone;

WorldClockModel::WorldClockModel(QObject* parent) : QObject(parent)
{
    LaunchLog::record(QStringLiteral("WorldClockModel.init"));
    auto& defaults = Platform::userDefaults();
    enabled_ = defaults.optionalBool(enabledKey).value_or(true);
    uses24HourTime_ = defaults.optionalBool(uses24HourTimeKey).value_or(false);

    const auto loaded = WorldClockKit::WorldClockStore::load(fileLocation());
    if (loaded.status == WorldClockKit::WorldClockStore::LoadStatus::unreadable)
        Platform::log().warning(logCategory,
                                QStringLiteral("WorldClock.json could not be read; starting from "
                                               "the default clocks until the next change"));
    zones_ = loaded.cache.zones.value_or(defaultZones());
    zonesUpdatedAt_ =
        loaded.cache.zonesUpdatedAt.value_or(WorldClockKit::WorldClockInstant::distantPast());
}

void WorldClockModel::setZones(QList<WorldClockZone> zones)
{
    assign(std::move(zones));
    if (isApplyingRemote_)
        return;
    // A peer with a fast clock may have stamped the list we adopted ahead of our own clock;
    // a local change must still come out newer, or the peers would keep the older list.
    const QDateTime now = Platform::clock().now();
    const QDateTime next = zonesUpdatedAt_.addMSecs(1);
    setUpdatedAt(now > next ? now : next);
    save();
    if (onLocalChange)
        onLocalChange();
}

void WorldClockModel::assign(QList<WorldClockZone> zones)
{
    const bool differs = zones != zones_;
    zones_ = std::move(zones);
    if (differs) {
        emit zonesChanged();
        emit changed();
    }
}

void WorldClockModel::setUpdatedAt(const QDateTime& instant)
{
    if (instant == zonesUpdatedAt_)
        return;
    zonesUpdatedAt_ = instant;
    emit zonesUpdatedAtChanged();
    emit changed();
}

void WorldClockModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    emit enabledChanged();
    emit changed();
}

void WorldClockModel::setUses24HourTime(bool uses24HourTime)
{
    if (uses24HourTime == uses24HourTime_)
        return;
    uses24HourTime_ = uses24HourTime;
    Platform::userDefaults().setBool(uses24HourTimeKey, uses24HourTime);
    emit uses24HourTimeChanged();
    emit changed();
}

void WorldClockModel::addZone(const WorldClockKit::WorldClockCity& city)
{
    for (const WorldClockZone& zone : zones_) {
        if (zone.timeZoneIdentifier == city.timeZoneIdentifier)
            return;
    }
    QList<WorldClockZone> zones = zones_;
    zones.append(WorldClockZone(city.timeZoneIdentifier, city.label));
    setZones(std::move(zones));
}

void WorldClockModel::removeZone(const WorldClockZone& zone)
{
    QList<WorldClockZone> zones = zones_;
    const QString id = zone.id();
    zones.removeIf([&](const WorldClockZone& z) { return z.id() == id; });
    setZones(std::move(zones));
}

void WorldClockModel::moveZone(const WorldClockZone& zone, int offset)
{
    const QString id = zone.id();
    qsizetype index = -1;
    for (qsizetype i = 0; i < zones_.size(); ++i) {
        if (zones_[i].id() == id) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    const qsizetype target = index + offset;
    if (target < 0 || target >= zones_.size())
        return;
    QList<WorldClockZone> zones = zones_;
    zones.swapItemsAt(index, target);
    setZones(std::move(zones));
}

WorldClockModel::AddCityResult
WorldClockModel::addCity(const CitySearchKit::CitySuggestion& suggestion,
                         const CitySearchKit::ResolvedCity& resolved)
{
    if (!resolved.timeZone())
        return AddCityResult::noTimeZone();
    const QString identifier = *resolved.timeZoneIdentifier;
    if (WorldClockKit::WorldClockCityRules::isAlreadyShown(
            identifier, suggestion.name, resolved.latitude, resolved.longitude, zones_))
        return AddCityResult::alreadyShown();
    const QString label =
        WorldClockKit::WorldClockCityRules::label(suggestion.name, suggestion.detail, zones_);
    WorldClockZone zone(identifier, label, resolved.latitude, resolved.longitude,
                        suggestion.detail.isEmpty() ? std::nullopt
                                                    : std::optional<QString>(suggestion.detail));
    QList<WorldClockZone> zones = zones_;
    zones.append(zone);
    setZones(std::move(zones));
    return AddCityResult::added(std::move(zone));
}

void WorldClockModel::applyRemote(QList<WorldClockZone> zones, const QDateTime& updatedAt)
{
    isApplyingRemote_ = true;
    setZones(std::move(zones));
    isApplyingRemote_ = false;
    setUpdatedAt(updatedAt);
    save();
}

const QList<WorldClockZone>& WorldClockModel::defaultZones()
{
    static const QList<WorldClockZone> zones = [] {
        QString system = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        if (system.isEmpty())
            system = QStringLiteral("UTC");
        return defaultZones(system);
    }();
    return zones;
}

QList<WorldClockZone> WorldClockModel::defaultZones(const QString& systemZoneId)
{
    QList<WorldClockZone> zones;
    const auto add = [&zones](const QString& identifier, const QString& label) {
        WorldClockZone zone;
        zone.timeZoneIdentifier = identifier;
        zone.label = label;
        zones.append(zone);
    };
    add(systemZoneId, QStringLiteral("Local"));
    const std::pair<const char*, const char*> fixed[] = {
        {"America/New_York", "New York"}, {"Europe/London", "London"}, {"Asia/Tokyo", "Tokyo"}};
    for (const auto& [identifier, label] : fixed) {
        if (systemZoneId != QLatin1String(identifier))
            add(QString::fromLatin1(identifier), QString::fromLatin1(label));
    }
    return zones;
}

QString WorldClockModel::fileLocation()
{
    return WorldClockKit::WorldClockStore::url(DataDirectory::directory());
}

void WorldClockModel::save()
{
    const auto result =
        WorldClockKit::WorldClockStore::save({zones_, zonesUpdatedAt_}, fileLocation());
    if (!result.movedAsidePath.isEmpty())
        Platform::log().warning(logCategory,
                                QStringLiteral("Moved the unreadable WorldClock.json aside to ") +
                                    result.movedAsidePath);
    const bool wasUnsaved = unsaved_;
    unsaved_ = !result.written;
    if (unsaved_ != wasUnsaved)
        emit savingChanged();
    if (unsaved_) {
        if (!saveFailureLogged_)
            Platform::log().warning(logCategory,
                                    QStringLiteral("Could not write WorldClock.json; the clocks "
                                                   "stay as they are and are written again "
                                                   "until it works"));
        saveFailureLogged_ = true;
        saveRetry_.failed();
    } else {
        if (saveFailureLogged_)
            Platform::log().info(logCategory, QStringLiteral("WorldClock.json is written again"));
        saveFailureLogged_ = false;
        saveRetry_.landed();
    }
}

WorldClockModel::~WorldClockModel()
{
    if (unsaved_)
        save();
}

void WorldClockModel::retrySave()
{
    if (unsaved_)
        save();
}
