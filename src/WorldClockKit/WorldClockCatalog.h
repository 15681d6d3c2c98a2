#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

namespace WorldClockKit {

// One city of the built-in catalogue: a label and its time zone. Neither stored nor synced.
struct WorldClockCity {
    QString label;
    QString timeZoneIdentifier;

    const QString& id() const { return timeZoneIdentifier; }
    friend bool operator==(const WorldClockCity&, const WorldClockCity&) = default;
};

// The built-in catalogue of cities that the world-clock settings and the self-test offer: one
// entry per canonical zone of the system's time-zone database (the tzdata package), labelled
// with the zone's last path component, sorted by label.
//
// Canonical means listed in tzdata's own tables of current zones, "zone1970.tab" and
// "zone.tab" (in $TZDIR, else /usr/share/zoneinfo); when neither table exists, the zones (not
// the links) of "tzdata.zi". So the catalogue never holds "Etc/" or "SystemV/" zones, bare
// names such as "UTC" or the backward-compatible aliases such as "US/Eastern" or
// "Asia/Calcutta". Every entry is a zone that QTimeZone knows and accepts as valid.
namespace WorldClockCatalog {

// Built once, on first use (thread-safe), in the order of the current locale.
const QList<WorldClockCity>& all();

// The pieces of `all()`, for tests and for anyone who needs another locale or data folder.

// $TZDIR when set, else /usr/share/zoneinfo.
QString tzdataDirectory();
// The canonical zone identifiers found in the folder (see above); empty when it holds none of
// the three files.
QSet<QByteArray> canonicalZoneIds(const QString& tzdataDirectory);
// The last non-empty component of the identifier split at "/" (the whole identifier when
// there is none), with "_" replaced by spaces: "America/Argentina/Buenos_Aires" gives
// "Buenos Aires".
QString label(const QString& timeZoneIdentifier);
// The platform's identifiers, in the platform's order, kept when they contain "/", do not
// begin with "Etc/" or "SystemV/", are canonical (when `canonical` is not empty) and make a
// valid QTimeZone; one city each, stably sorted by label with the locale's case-insensitive
// collation (entries whose labels collate equal keep the platform's order).
QList<WorldClockCity> build(const QList<QByteArray>& platformIds, const QSet<QByteArray>& canonical,
                            const QLocale& locale);

} // namespace WorldClockCatalog
} // namespace WorldClockKit
