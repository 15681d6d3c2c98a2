#pragma once

// The map-place search behind the city pickers: completions of a typed place name (a city
// with its region and country) and the look-up of one completion or of free text to where the
// place lies and which time zone it keeps.
//
// Every answer comes queued, on the main thread, once, unless the context object is destroyed
// first; a caller that asks again before an answer arrived gets both answers, in order, and
// keeps only the one it still wants. "Nothing found" is an answer of its own, apart from the
// search failing. No query is ever logged. Owned by the Platform registry; main thread only.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {

// Where a place lies.
struct PlaceItem {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    QString locality;     // the city's name; may be empty
    std::optional<QString> timeZoneIdentifier;
    friend bool operator==(const PlaceItem&, const PlaceItem&) = default;
};

// One completion: "Tirane" with "Albania", "Springfield, Illinois" with "United States".
struct PlaceCompletion {
    QString title;
    QString subtitle;
    // Where it lies, when the search already knows it with the completion.
    std::optional<PlaceItem> item;
    friend bool operator==(const PlaceCompletion&, const PlaceCompletion&) = default;
};

enum class PlaceSearchOutcome {
    found,
    notFound, // the search worked and knows no such place
    failed,   // the search could not be made; `message` says why, in our own words
};

struct PlaceCompletions {
    PlaceSearchOutcome outcome = PlaceSearchOutcome::found;
    QList<PlaceCompletion> completions;
    QString message;
};

struct PlaceLookup {
    PlaceSearchOutcome outcome = PlaceSearchOutcome::found;
    QList<PlaceItem> items;
    QString message;
};

class PlaceSearch {
public:
    using CompletionsHandler = std::function<void(const PlaceCompletions&)>;
    using LookupHandler = std::function<void(const PlaceLookup&)>;

    virtual ~PlaceSearch() = default;
    // Completes a non-empty fragment of a place name.
    virtual void complete(const QString& fragment, QObject* context, CompletionsHandler done) = 0;
    // Looks up a completion this search gave: one that carries its place answers with it on
    // a later turn, any other is looked up as its "title, subtitle" text.
    virtual void lookUp(const PlaceCompletion& completion, QObject* context, LookupHandler done);
    // Looks up free text such as "Tirane, Albania".
    virtual void lookUp(const QString& query, QObject* context, LookupHandler done) = 0;
    // The place at a coordinate: the city of the offline catalogue nearest to it, when one lies
    // within `reverseRadiusKilometres`; "not found" otherwise. The item carries the city's own
    // name, coordinates and zone.
    virtual void reverseLookUp(double latitude, double longitude, QObject* context,
                               LookupHandler done) = 0;

    static constexpr double reverseRadiusKilometres = 25;
};

} // namespace Platform
