#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace CitySearchKit {

// One row of a city search: a place search's completion (title and subtitle as the service
// gave them) with the city name and the region-and-country line taken from them. The world
// clock's and the weather's city pickers list these.
struct CitySuggestion {
    QString title;
    QString subtitle;
    QString name;   // the title up to its first comma, trimmed
    QString detail; // the rest of the title and the subtitle, joined with ", "; may be empty

    // From a completion's two texts: "Paris, Île-de-France" and "France" give the name
    // "Paris" and the detail "Île-de-France, France".
    static CitySuggestion make(const QString& title, const QString& subtitle);
    // The list without later repeats of a full name, compared in lower case.
    static QList<CitySuggestion> deduplicated(const QList<CitySuggestion>& suggestions);

    // The title, U+001F and the subtitle: the key of every map of suggestions.
    QString id() const;
    // "name, detail", or the name alone when the detail is empty.
    QString fullName() const;

    friend bool operator==(const CitySuggestion&, const CitySuggestion&) = default;
};

// Where a chosen suggestion lies: its coordinates and, when the place search knows it, its
// time zone. Stored in the weather's and the world clock's files.
struct ResolvedCity {
    ResolvedCity() = default;
    ResolvedCity(QString name, QString displayName, double latitude, double longitude,
                 std::optional<QString> timeZoneIdentifier = std::nullopt)
        : name(std::move(name)), displayName(std::move(displayName)), latitude(latitude),
          longitude(longitude), timeZoneIdentifier(std::move(timeZoneIdentifier))
    {}

    QString name;
    QString displayName;
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> timeZoneIdentifier;

    // The zone named by the identifier; none without one or when QTimeZone does not know it.
    std::optional<QTimeZone> timeZone() const;

    // {"name", "displayName", "latitude", "longitude", "timeZoneIdentifier"?}.
    QJsonObject toJson() const;
    // The first four keys are required with their types; "timeZoneIdentifier" may be missing
    // or null. Other keys are ignored.
    static std::optional<ResolvedCity> fromJson(const QJsonValue& value);

    friend bool operator==(const ResolvedCity&, const ResolvedCity&) = default;
};

} // namespace CitySearchKit
