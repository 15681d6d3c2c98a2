#pragma once

// Hands the city search the platform's place search. The app installs it as the factory of
// `CitySearchKit::PlaceFinder` at start-up, so every picker's search asks
// `Platform::placeSearch()`.

#include "CitySearchKit/PlaceFinder.h"
#include "Platform/PlaceSearch.h"

class PlatformPlaceFinder final : public CitySearchKit::PlaceFinder {
public:
    void complete(const QString& fragment, QObject* context, CompletionHandler done) override;
    void lookUp(const std::optional<CitySearchKit::PlaceCompletion>& completion,
                const QString& query, QObject* context, LookupHandler done) override;

    static CitySearchKit::PlaceCompletion converted(const Platform::PlaceCompletion& completion);
    static Platform::PlaceCompletion converted(const CitySearchKit::PlaceCompletion& completion);
    static CitySearchKit::MapItem converted(const Platform::PlaceItem& item);
    static Platform::PlaceItem converted(const CitySearchKit::MapItem& item);
    static CitySearchKit::FinderOutcome converted(Platform::PlaceSearchOutcome outcome);

    static void install();
};
