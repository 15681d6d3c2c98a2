#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace WorldClockKit {

// One clock the user shows: a time-zone database identifier and the name shown for it, with
// the place and detail line of a city that was added from a search. The world-clock model
// stores a list of these in "WorldClock.json", world-clock sync writes them to each device's
// file, and every world-clock view lists them. A plain value.
struct WorldClockZone {
    WorldClockZone() = default;
    // Memberwise; the last three default to absent.
    WorldClockZone(QString timeZoneIdentifier, QString label,
                   std::optional<double> latitude = std::nullopt,
                   std::optional<double> longitude = std::nullopt,
                   std::optional<QString> detail = std::nullopt)
        : timeZoneIdentifier(std::move(timeZoneIdentifier)), label(std::move(label)),
          latitude(latitude), longitude(longitude), detail(std::move(detail))
    {}

    QString timeZoneIdentifier;      // "America/New_York"
    QString label;                   // "New York", "Local"
    std::optional<double> latitude;  // degrees; set for a city added from a search
    std::optional<double> longitude; // as latitude
    std::optional<QString> detail;   // the search result's region and country

    // The identity in lists: the identifier, followed by "|" and the coordinates as
    // "%.2f,%.2f" when both are present ("Asia/Tokyo|35.68,139.69").
    QString id() const;

    // {"timeZoneIdentifier", "label", "latitude"?, "longitude"?, "detail"?}; absent fields are
    // left out, never written as null.
    QJsonObject toJson() const;
    // Needs "timeZoneIdentifier" and "label" as strings; the optional keys may be missing or
    // null but otherwise must have their type. Other keys are ignored. None on any violation.
    static std::optional<WorldClockZone> fromJson(const QJsonValue& value);

    // A list decodes only when every record does.
    static QJsonArray toJson(const QList<WorldClockZone>& zones);
    static std::optional<QList<WorldClockZone>> listFromJson(const QJsonValue& value);

    friend bool operator==(const WorldClockZone&, const WorldClockZone&) = default;
};

// "%.2f,%.2f" of two coordinates, independent of any locale ("48.86,2.35", "-0.00,0.00").
QString coordinateText(double latitude, double longitude);

} // namespace WorldClockKit
