// The world clock's part of the model self-test: the default cities, adding, de-duplicating,
// removing and reordering clocks, adopting another computer's list with its own stamp, the
// city catalogue, both switches and the 24-hour reading.

#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "SelfCheck/SelfTest.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockCatalog.h"
#include "WorldClockKit/WorldClockDisplay.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace SelfTest {

namespace {

using WorldClockKit::WorldClockZone;

int withIdentifier(const QList<WorldClockZone>& zones, const QString& identifier)
{
    return int(std::count_if(zones.begin(), zones.end(), [&identifier](const auto& zone) {
        return zone.timeZoneIdentifier == identifier;
    }));
}

QStringList ids(const QList<WorldClockZone>& zones)
{
    QStringList result;
    for (const auto& zone : zones)
        result.append(zone.id());
    return result;
}

} // namespace

void testWorldClock(Report& report, WorldClockModel& model)
{
    const QStringList defaults = ids(model.zones());
    report.check(QStringLiteral("the default clocks are four, with no duplicates"),
                 defaults.size() == 4 &&
                     QSet<QString>(defaults.begin(), defaults.end()).size() == 4);
    report.check(QStringLiteral("Tokyo is already in the defaults"),
                 withIdentifier(model.zones(), QStringLiteral("Asia/Tokyo")) > 0);

    const WorldClockKit::WorldClockCity sydney{QStringLiteral("Sydney"),
                                               QStringLiteral("Australia/Sydney")};
    model.addZone(sydney);
    report.check(QStringLiteral("adding a clock appends it once"),
                 withIdentifier(model.zones(), sydney.timeZoneIdentifier) == 1);
    model.addZone(sydney);
    report.check(QStringLiteral("adding an already-present clock is a no-op"),
                 withIdentifier(model.zones(), sydney.timeZoneIdentifier) == 1);
    for (const auto& zone : model.zones()) {
        if (zone.timeZoneIdentifier == sydney.timeZoneIdentifier) {
            model.removeZone(zone);
            break;
        }
    }
    report.check(QStringLiteral("removing a clock drops it"),
                 withIdentifier(model.zones(), sydney.timeZoneIdentifier) == 0);

    if (model.zones().size() > 1) {
        const WorldClockZone a = model.zones().at(0);
        const WorldClockZone b = model.zones().at(1);
        model.moveZone(b, -1);
        report.check(QStringLiteral("moving a clock up swaps it with the one above"),
                     model.zones().at(0).id() == b.id() && model.zones().at(1).id() == a.id());
        model.moveZone(b, 1);
        report.check(QStringLiteral("moving it back restores the original order"),
                     model.zones().at(0).id() == a.id() && model.zones().at(1).id() == b.id());
    }

    const QList<WorldClockZone> remote{
        WorldClockZone(QStringLiteral("Pacific/Auckland"), QStringLiteral("Auckland"))};
    const QDateTime remoteDate = Platform::clock().now().addSecs(60);
    model.applyRemote(remote, remoteDate);
    report.check(QStringLiteral("applying a remote list replaces the local one"),
                 ids(model.zones()) == ids(remote));
    report.check(QStringLiteral("applying a remote list carries its own timestamp, not \"now\""),
                 model.zonesUpdatedAt() == remoteDate);

    const auto& catalog = WorldClockKit::WorldClockCatalog::all();
    report.check(QStringLiteral("every catalog city is a real time zone"),
                 std::all_of(catalog.begin(), catalog.end(), [](const auto& city) {
                     return QTimeZone(city.timeZoneIdentifier.toUtf8()).isValid();
                 }));

    report.check(QStringLiteral("World Clock defaults to enabled"), model.isEnabled());
    model.setEnabled(false);
    report.check(QStringLiteral("World Clock's own Enabled toggle flips off"), !model.isEnabled());
    model.setEnabled(true);
    report.check(QStringLiteral("World Clock's own Enabled toggle flips back on"),
                 model.isEnabled());
    report.check(QStringLiteral("24-Hour Time defaults to off"), !model.uses24HourTime());
    model.setUses24HourTime(true);
    report.check(QStringLiteral("24-Hour Time toggle flips on"), model.uses24HourTime());
    bool noDayPeriod = false;
    if (!model.zones().isEmpty()) {
        const QString text = WorldClockKit::WorldClockDisplay::time(model.zones().first(),
                                                                    Platform::clock().now(), true)
                                 .toLower();
        noDayPeriod = !text.contains(QStringLiteral("am")) && !text.contains(QStringLiteral("pm"));
    }
    report.check(QStringLiteral("a forced 24-hour reading has no AM/PM"), noDayPeriod);
    model.setUses24HourTime(false);
    report.check(QStringLiteral("24-Hour Time toggle flips back off"), !model.uses24HourTime());
}

} // namespace SelfTest
