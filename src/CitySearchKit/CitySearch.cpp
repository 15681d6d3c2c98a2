#include "CitySearchKit/CitySearch.h"

#include <QPointer>

namespace CitySearchKit {

namespace {

QString trimmedQuery(const QString& query)
{
    return query.trimmed();
}

} // namespace

CitySearch::CitySearch(QObject* parent) : CitySearch(PlaceFinder::make(), parent) {}

CitySearch::CitySearch(std::unique_ptr<PlaceFinder> finder, QObject* parent)
    : QObject(parent), finder_(std::move(finder))
{
    prefetchTimer_.setSingleShot(true);
    prefetchTimer_.setInterval(prefetchDelayMilliseconds);
    connect(&prefetchTimer_, &QTimer::timeout, this, &CitySearch::prefetchTick);
}

CitySearch::~CitySearch() = default;

void CitySearch::setPhase(Phase phase)
{
    if (phase_ == phase)
        return;
    phase_ = std::move(phase);
    emit phaseChanged();
}

void CitySearch::setSuggestions(QList<CitySuggestion> suggestions)
{
    if (suggestions_ == suggestions)
        return;
    suggestions_ = std::move(suggestions);
    emit suggestionsChanged();
}

void CitySearch::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    const QString fragment = trimmedQuery(query);
    // Whatever was asked before is no longer wanted.
    const quint64 request = ++request_;
    if (fragment.isEmpty()) {
        completions_.clear();
        setSuggestions({});
        setPhase({Phase::Kind::idle, {}});
        return;
    }
    setPhase({Phase::Kind::searching, {}});
    finder_->complete(fragment, this, [this, request](const CompletionAnswer& answer) {
        if (request != request_)
            return;
        switch (answer.outcome) {
        case FinderOutcome::found:
            apply(answer.completions);
            break;
        case FinderOutcome::notFound:
            apply({});
            break;
        case FinderOutcome::failed:
            fail(answer.message);
            break;
        }
    });
}

void CitySearch::apply(const QList<PlaceCompletion>& completions)
{
    if (trimmedQuery(query_).isEmpty())
        return;
    QList<CitySuggestion> built;
    QHash<QString, PlaceCompletion> byID;
    for (const PlaceCompletion& completion : completions) {
        CitySuggestion suggestion = CitySuggestion::make(completion.title, completion.subtitle);
        if (!byID.contains(suggestion.id()))
            byID.insert(suggestion.id(), completion);
        built.append(std::move(suggestion));
    }
    completions_ = std::move(byID);
    setSuggestions(CitySuggestion::deduplicated(built));
    setPhase({Phase::Kind::results, {}});
    schedulePrefetch();
}

void CitySearch::fail(const QString& message)
{
    completions_.clear();
    setSuggestions({});
    setPhase({Phase::Kind::failed, message});
}

void CitySearch::schedulePrefetch()
{
    ++prefetchGeneration_;
    prefetchTimer_.stop();
    prefetchQueue_.clear();
    if (prefetchLimit_ < 1)
        return;
    for (const CitySuggestion& s : suggestions_.mid(0, prefetchLimit_)) {
        if (!resolvedByID_.contains(s.id()))
            prefetchQueue_.append(s);
    }
    if (!prefetchQueue_.isEmpty())
        prefetchTimer_.start();
}

void CitySearch::prefetchTick()
{
    prefetchTimer_.stop();
    prefetchNext(prefetchGeneration_, std::exchange(prefetchQueue_, {}));
}

void CitySearch::prefetchNext(quint64 generation, QList<CitySuggestion> remaining)
{
    if (generation != prefetchGeneration_ || remaining.isEmpty())
        return;
    const CitySuggestion next = remaining.takeFirst();
    // One look-up at a time; failures are dropped and the next suggestion goes on.
    resolve(next, this, [this, generation, remaining](const Resolution&) {
        prefetchNext(generation, remaining);
    });
}

void CitySearch::resolve(const CitySuggestion& suggestion, QObject* context, ResolveHandler done)
{
    const QString id = suggestion.id();
    if (const auto it = resolvedByID_.constFind(id); it != resolvedByID_.constEnd()) {
        done(Resolution{*it, {}});
        return;
    }
    std::optional<PlaceCompletion> completion;
    if (const auto it = completions_.constFind(id); it != completions_.constEnd())
        completion = *it;
    QPointer<CitySearch> self(this);
    QPointer<QObject> caller(context);
    // The finder answers to the search; the caller hears of it while it is still there.
    finder_->lookUp(
        completion, suggestion.fullName(), context,
        [self, caller, suggestion, id, done = std::move(done)](const LookupAnswer& answer) {
            Resolution resolution;
            if (answer.outcome == FinderOutcome::failed) {
                resolution.errorDescription = answer.message;
            } else if (answer.items.isEmpty()) {
                resolution.errorDescription = QStringLiteral("Couldn't get the location of ") +
                                              suggestion.fullName() + QStringLiteral(".");
            } else {
                const MapItem& item = answer.items.first();
                ResolvedCity city(item.cityName.value_or(suggestion.name), suggestion.fullName(),
                                  item.latitude, item.longitude, item.timeZoneIdentifier);
                if (self) {
                    self->resolvedByID_.insert(id, city);
                    emit self->resolvedChanged();
                }
                resolution.city = std::move(city);
            }
            if (caller)
                done(resolution);
        });
}

} // namespace CitySearchKit
