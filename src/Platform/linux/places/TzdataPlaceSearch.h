#pragma once

#include "Platform/PlaceSearch.h"

#include <QList>
#include <QString>

#include <optional>

namespace Platform::linux_backend {

// The place search that needs no network: the cities of the system's time-zone tables
// (tzdata's "zone1970.tab" and "zone.tab" in $TZDIR, else /usr/share/zoneinfo), each a zone's
// last path component with its country from "iso3166.tab" and the coordinates the tables give.
// A fragment matches a city whose name has a word that begins with it, ignoring case and
// diacritics ("Tir" finds Tirane, Albania; "sao" finds Sao Paulo); a part after a comma must
// begin a word of the country. The tables are read once, on first use.
class TzdataPlaceSearch final : public PlaceSearch {
public:
    struct City {
        QString name;    // "Sao Paulo"
        QString country; // "Brazil"; may be empty
        PlaceItem item;
    };

    // `directory` none: $TZDIR, else /usr/share/zoneinfo.
    explicit TzdataPlaceSearch(std::optional<QString> directory = std::nullopt);

    void complete(const QString& fragment, QObject* context, CompletionsHandler done) override;
    using PlaceSearch::lookUp;
    void lookUp(const QString& query, QObject* context, LookupHandler done) override;
    void reverseLookUp(double latitude, double longitude, QObject* context,
                       LookupHandler done) override;

    // The answers themselves, without the queueing.
    PlaceCompletions completions(const QString& fragment);
    PlaceLookup lookup(const QString& query);
    PlaceLookup nearest(double latitude, double longitude);
    // Great-circle distance in kilometres on a sphere of the Earth's mean radius.
    static double distanceKilometres(double latitude1, double longitude1, double latitude2,
                                     double longitude2);

    // The cities of the tables in `directory`; empty when it holds neither zone table.
    static QList<City> readCities(const QString& directory);
    // "+4120+01950" or "-233341-0463902" as degrees; none when malformed.
    static std::optional<std::pair<double, double>> coordinates(const QString& iso6709);
    // Lower case, without diacritics: "São Tomé" gives "sao tome".
    static QString folded(const QString& text);

private:
    const QList<City>& cities();

    std::optional<QString> directory_;
    std::optional<QList<City>> cities_;
};

} // namespace Platform::linux_backend
