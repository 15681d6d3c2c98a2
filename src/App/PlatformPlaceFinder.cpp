#include "App/PlatformPlaceFinder.h"

#include "Platform/Platform.h"

using namespace CitySearchKit;

CitySearchKit::MapItem PlatformPlaceFinder::converted(const Platform::PlaceItem& item)
{
    MapItem out{item.latitude, item.longitude, std::nullopt, item.timeZoneIdentifier};
    if (!item.locality.isEmpty())
        out.cityName = item.locality;
    return out;
}

Platform::PlaceItem PlatformPlaceFinder::converted(const CitySearchKit::MapItem& item)
{
    return {item.latitude, item.longitude, item.cityName.value_or(QString()),
            item.timeZoneIdentifier};
}

CitySearchKit::PlaceCompletion
PlatformPlaceFinder::converted(const Platform::PlaceCompletion& completion)
{
    CitySearchKit::PlaceCompletion out{completion.title, completion.subtitle, std::nullopt};
    if (completion.item)
        out.item = converted(*completion.item);
    return out;
}

Platform::PlaceCompletion
PlatformPlaceFinder::converted(const CitySearchKit::PlaceCompletion& completion)
{
    Platform::PlaceCompletion out{completion.title, completion.subtitle, std::nullopt};
    if (completion.item)
        out.item = converted(*completion.item);
    return out;
}

FinderOutcome PlatformPlaceFinder::converted(Platform::PlaceSearchOutcome outcome)
{
    switch (outcome) {
    case Platform::PlaceSearchOutcome::found:
        return FinderOutcome::found;
    case Platform::PlaceSearchOutcome::notFound:
        return FinderOutcome::notFound;
    case Platform::PlaceSearchOutcome::failed:
        break;
    }
    return FinderOutcome::failed;
}

void PlatformPlaceFinder::complete(const QString& fragment, QObject* context,
                                   CompletionHandler done)
{
    // Nothing of this finder is captured: an answer may outlive it.
    Platform::placeSearch().complete(
        fragment, context, [done = std::move(done)](const Platform::PlaceCompletions& answer) {
            CompletionAnswer out{converted(answer.outcome), {}, answer.message};
            for (const auto& completion : answer.completions)
                out.completions.append(converted(completion));
            done(out);
        });
}

void PlatformPlaceFinder::lookUp(const std::optional<CitySearchKit::PlaceCompletion>& completion,
                                 const QString& query, QObject* context, LookupHandler done)
{
    auto answered = [done = std::move(done)](const Platform::PlaceLookup& answer) {
        LookupAnswer out{converted(answer.outcome), {}, answer.message};
        for (const auto& item : answer.items)
            out.items.append(converted(item));
        done(out);
    };
    if (completion)
        Platform::placeSearch().lookUp(converted(*completion), context, std::move(answered));
    else
        Platform::placeSearch().lookUp(query, context, std::move(answered));
}

void PlatformPlaceFinder::install()
{
    PlaceFinder::setFactory([] { return std::make_unique<PlatformPlaceFinder>(); });
}
