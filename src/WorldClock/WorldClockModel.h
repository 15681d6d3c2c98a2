#pragma once

#include "CitySearchKit/CitySuggestion.h"
#include "FileKit/KeptWrite.h"
#include "WorldClockKit/WorldClockCatalog.h"
#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// The world clock's one source of state: the clocks the user shows, in order, when that list
// last changed (here or on the device whose list was adopted), and the tool's two switches.
// The list lives in "WorldClock.json" in the data directory, the switches in the standard user
// defaults. The floating strip and the list panel read it; the settings page and the city
// picker change it through its operations; world-clock sync listens through `onLocalChange`
// and hands in other devices' lists with `applyRemote`. Built once by the app model; main
// thread only.
class WorldClockModel final : public QObject {
    Q_OBJECT
public:
    using WorldClockZone = WorldClockKit::WorldClockZone;

    static inline const QString enabledKey = QStringLiteral("worldClock.enabled");
    static inline const QString uses24HourTimeKey = QStringLiteral("worldClock.uses24HourTime");

    // What `addCity` did.
    struct AddCityResult {
        enum class Kind { added, alreadyShown, noTimeZone };
        Kind kind = Kind::added;
        std::optional<WorldClockZone> zone; // the new clock, for `added`

        static AddCityResult added(WorldClockZone zone) { return {Kind::added, std::move(zone)}; }
        static AddCityResult alreadyShown() { return {Kind::alreadyShown, std::nullopt}; }
        static AddCityResult noTimeZone() { return {Kind::noTimeZone, std::nullopt}; }
        friend bool operator==(const AddCityResult&, const AddCityResult&) = default;
    };

    explicit WorldClockModel(QObject* parent = nullptr);
    // A list that still waits to be written gets a last try (quit).
    ~WorldClockModel() override;

    const QList<WorldClockZone>& zones() const { return zones_; }
    // Every assignment is a change of the list, even an equal one: it is stamped, saved and
    // reported to `onLocalChange`; `zonesChanged` is emitted only when the list differs.
    void setZones(QList<WorldClockZone> zones);
    QDateTime zonesUpdatedAt() const { return zonesUpdatedAt_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool uses24HourTime() const { return uses24HourTime_; }
    void setUses24HourTime(bool uses24HourTime);

    // Called after every local change of the list; world-clock sync sets it.
    std::function<void()> onLocalChange;

    // Appends the catalogue city unless a clock of its zone is already shown.
    void addZone(const WorldClockKit::WorldClockCity& city);
    // Drops every clock with the zone's id; a change of the list even when none matched.
    void removeZone(const WorldClockZone& zone);
    // Swaps the zone with the one `offset` places away; nothing when either is missing.
    void moveZone(const WorldClockZone& zone, int offset);
    // Adds a city found by the city search, unless it is already shown or has no usable zone.
    AddCityResult addCity(const CitySearchKit::CitySuggestion& suggestion,
                          const CitySearchKit::ResolvedCity& resolved);
    // Adopts another device's list with that device's stamp; not a local change.
    void applyRemote(QList<WorldClockZone> zones, const QDateTime& updatedAt);

    // The clocks of a fresh install: "Local" in the system's zone, then New York, London and
    // Tokyo, leaving out the one of those three that is the system's zone (ids stay unique).
    // Fixed on first use.
    static const QList<WorldClockZone>& defaultZones();
    static QList<WorldClockZone> defaultZones(const QString& systemZoneId);

    // Where the list is kept, by the data-directory rule, looked up at every load and save.
    static QString fileLocation();

    // A list the file refused stays unsaved: it is written again on the retry every store keeps
    // (a second, then twice as long each time up to half a minute) and at the next change, until
    // the write lands; the failure is logged once.
    const FileKit::SaveRetry& retryTimer() const { return saveRetry_; }
    bool hasUnsavedChanges() const { return unsaved_; }
    // Writes an unsaved list now, as the retry timer does.
    void retrySave();

signals:
    // The list began or stopped waiting to be written.
    void savingChanged();
    void zonesChanged();
    void zonesUpdatedAtChanged();
    void enabledChanged();
    void uses24HourTimeChanged();
    // Any of the above.
    void changed();

private:
    void assign(QList<WorldClockZone> zones);
    void setUpdatedAt(const QDateTime& instant);
    void save();

    QList<WorldClockZone> zones_;
    QDateTime zonesUpdatedAt_;
    bool enabled_ = true;
    bool uses24HourTime_ = false;
    bool isApplyingRemote_ = false;
    bool unsaved_ = false;
    bool saveFailureLogged_ = false;
    FileKit::SaveRetry saveRetry_{[this] { retrySave(); }};
};
