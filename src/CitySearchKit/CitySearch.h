#pragma once

#include "CitySearchKit/CitySuggestion.h"
#include "CitySearchKit/PlaceFinder.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace CitySearchKit {

// The city search a picker owns: it sends every change of the typed text to the place finder
// at once, lists the answer as suggestions (later repeats of a full name dropped), resolves a
// chosen suggestion to coordinates and a time zone, and keeps every resolution for its life.
// With a prefetch limit it resolves the leading suggestions of each answer ahead, one after
// another, 0.35 s after the answer, so rows can show their zone before a click. Answers to a
// query that was since changed are dropped. The world clock's and the weather's pickers use
// it. Main thread only.
class CitySearch final : public QObject {
    Q_OBJECT
public:
    static constexpr int prefetchDelayMilliseconds = 350;

    struct Phase {
        enum class Kind { idle, searching, results, failed };
        Kind kind = Kind::idle;
        QString message; // for `failed`: why, fit to show
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // "Couldn't get the location of <full name>." or the finder's own failure text.
    struct Resolution {
        std::optional<ResolvedCity> city;
        QString errorDescription;
        bool ok() const { return city.has_value(); }
    };
    using ResolveHandler = std::function<void(const Resolution&)>;

    // Over `PlaceFinder::make()`.
    explicit CitySearch(QObject* parent = nullptr);
    CitySearch(std::unique_ptr<PlaceFinder> finder, QObject* parent = nullptr);
    ~CitySearch() override;

    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    void clear() { setQuery(QString()); }

    const QList<CitySuggestion>& suggestions() const { return suggestions_; }
    const Phase& phase() const { return phase_; }
    bool isEmptyResult() const
    {
        return phase_.kind == Phase::Kind::results && suggestions_.isEmpty();
    }
    const QHash<QString, ResolvedCity>& resolvedByID() const { return resolvedByID_; }

    int prefetchLimit() const { return prefetchLimit_; }
    void setPrefetchLimit(int limit) { prefetchLimit_ = limit; }

    // The suggestion's place: a kept resolution at once (still through `done`, synchronously),
    // else a look-up of the completion it came from or, without one, of its full name.
    // `done` runs unless `context` is gone; the resolution is kept even when the caller left.
    void resolve(const CitySuggestion& suggestion, QObject* context, ResolveHandler done);

    // The waiting prefetch, started now (what its timer does after 0.35 s).
    bool isPrefetchWaiting() const { return prefetchTimer_.isActive(); }
    void prefetchTick();

signals:
    void queryChanged();
    void suggestionsChanged();
    void phaseChanged();
    void resolvedChanged();

private:
    void setPhase(Phase phase);
    void setSuggestions(QList<CitySuggestion> suggestions);
    void apply(const QList<PlaceCompletion>& completions);
    void fail(const QString& message);
    void schedulePrefetch();
    void prefetchNext(quint64 generation, QList<CitySuggestion> remaining);

    std::unique_ptr<PlaceFinder> finder_;
    QString query_;
    QList<CitySuggestion> suggestions_;
    Phase phase_;
    QHash<QString, ResolvedCity> resolvedByID_;
    QHash<QString, PlaceCompletion> completions_;
    int prefetchLimit_ = 0;
    quint64 request_ = 0;            // the completion request whose answer is wanted
    quint64 prefetchGeneration_ = 0; // a new answer ends the running prefetch
    QList<CitySuggestion> prefetchQueue_;
    QTimer prefetchTimer_;
};

} // namespace CitySearchKit
