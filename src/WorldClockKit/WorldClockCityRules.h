#pragma once

#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace WorldClockKit {

// The rules for adding a searched city: whether it is already shown, which label its new
// clock gets, and the zone line the city picker shows under a result. Used by the world-clock
// model's add-city operation and by the city picker. Stateless.
namespace WorldClockCityRules {

// True when a zone of the list has the same identifier and either stands at the same place
// (both coordinates, compared as "%.2f,%.2f" texts) or has no coordinates and a label equal to
// `name` ignoring case and diacritics.
bool isAlreadyShown(const QString& timeZoneIdentifier, const QString& name, double latitude,
                    double longitude, const QList<WorldClockZone>& zones);

// `name`, or, when it clashes with an existing label (equal ignoring case and diacritics, or
// an existing label beginning with the name and ","), `name`, ", " and the first non-empty
// piece of `detail` ("Springfield, Illinois"). One pass: the result may itself clash.
QString label(const QString& name, const QString& detail, const QList<WorldClockZone>& existing);

// The zone's name at the instant in the locale and its GMT offset then, "Pacific Daylight
// Time · GMT-7" in July and "Pacific Standard Time · GMT-8" in January, or the offset alone
// ("GMT+5:30") when there is no name or the name itself begins with "GMT"; absent for an unknown
// identifier. The offset reads "GMT+0" at zero.
std::optional<QString> timeZoneDescription(const QString& identifier, const QDateTime& instant,
                                           const QLocale& locale);

// Equal ignoring case and diacritics, with no locale rules ("Pàris" and "paris").
bool equalsIgnoringCaseAndDiacritics(const QString& a, const QString& b);

} // namespace WorldClockCityRules
} // namespace WorldClockKit
