#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace CitySearchKit {

// Where a found place lies.
struct MapItem {
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> cityName;
    std::optional<QString> timeZoneIdentifier;
    friend bool operator==(const MapItem&, const MapItem&) = default;
};

// One completion of a typed place name, with its place when the service already knows it.
struct PlaceCompletion {
    QString title;
    QString subtitle;
    std::optional<MapItem> item;
    friend bool operator==(const PlaceCompletion&, const PlaceCompletion&) = default;
};

enum class FinderOutcome { found, notFound, failed };

struct CompletionAnswer {
    FinderOutcome outcome = FinderOutcome::found;
    QList<PlaceCompletion> completions;
    QString message; // why it failed, fit to show
};

struct LookupAnswer {
    FinderOutcome outcome = FinderOutcome::found;
    QList<MapItem> items;
    QString message;
};

// What `CitySearch` needs of a map-place service: completions of a fragment and the look-up
// of one completion or of free text. Each answer comes later, on the main thread, once, unless
// the context object is gone; the app hands in the platform's place search.
class PlaceFinder {
public:
    using CompletionHandler = std::function<void(const CompletionAnswer&)>;
    using LookupHandler = std::function<void(const LookupAnswer&)>;

    virtual ~PlaceFinder() = default;
    virtual void complete(const QString& fragment, QObject* context, CompletionHandler done) = 0;
    // `completion` when the search still holds the one the suggestion came from, else none
    // and the free text `query` is looked up.
    virtual void lookUp(const std::optional<PlaceCompletion>& completion, const QString& query,
                        QObject* context, LookupHandler done) = 0;

    // What a new search uses; the app installs it at start-up, tests their own.
    using Factory = std::function<std::unique_ptr<PlaceFinder>()>;
    static void setFactory(Factory factory);
    // A finder from the installed factory; without one, a finder that always fails.
    static std::unique_ptr<PlaceFinder> make();
};

} // namespace CitySearchKit
