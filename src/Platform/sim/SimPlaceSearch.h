#pragma once

#include "Platform/PlaceSearch.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace Platform::sim {

// A scripted place search: completions by fragment and look-ups by free text from tables
// (anything else is "not found"; a completion that carries its place is looked up at once).
// Answers come one event-loop turn later, or, while `holdAnswers` is set, only when the test
// calls `answerPending()`, so a test sees the search while it waits. Records every question.
class SimPlaceSearch final : public PlaceSearch {
public:
    QHash<QString, PlaceCompletions> completionsByFragment;
    QHash<QString, PlaceLookup> lookupsByQuery;
    // The answer of every reverse look-up; not found unless set.
    PlaceLookup reverseAnswer{PlaceSearchOutcome::notFound, {}, {}};
    int reverseLookups = 0;
    bool holdAnswers = false;
    QStringList fragments; // asked to complete, in order
    QStringList lookups;   // looked up: "title|subtitle" of a completion, or the free text

    void complete(const QString& fragment, QObject* context, CompletionsHandler done) override
    {
        fragments << fragment;
        PlaceCompletions answer{PlaceSearchOutcome::notFound, {}, {}};
        if (const auto it = completionsByFragment.constFind(fragment);
            it != completionsByFragment.constEnd())
            answer = *it;
        deliver(context, [done = std::move(done), answer] { done(answer); });
    }
    void lookUp(const PlaceCompletion& completion, QObject* context, LookupHandler done) override
    {
        lookups << completion.title + u'|' + completion.subtitle;
        PlaceLookup answer{PlaceSearchOutcome::notFound, {}, {}};
        if (completion.item)
            answer = PlaceLookup{PlaceSearchOutcome::found, {*completion.item}, {}};
        deliver(context, [done = std::move(done), answer] { done(answer); });
    }
    void lookUp(const QString& query, QObject* context, LookupHandler done) override
    {
        lookups << query;
        PlaceLookup answer{PlaceSearchOutcome::notFound, {}, {}};
        if (const auto it = lookupsByQuery.constFind(query); it != lookupsByQuery.constEnd())
            answer = *it;
        deliver(context, [done = std::move(done), answer] { done(answer); });
    }

    void reverseLookUp(double, double, QObject* context, LookupHandler done) override
    {
        ++reverseLookups;
        deliver(context, [done = std::move(done), answer = reverseAnswer] { done(answer); });
    }

    qsizetype pendingCount() const { return pending_.size(); }
    // Delivers every held answer, oldest first.
    void answerPending()
    {
        const auto pending = std::exchange(pending_, {});
        for (const auto& [context, answer] : pending) {
            if (context)
                answer();
        }
    }

private:
    void deliver(QObject* context, std::function<void()> answer)
    {
        if (holdAnswers)
            pending_.append({QPointer<QObject>(context), std::move(answer)});
        else
            QTimer::singleShot(0, context, std::move(answer));
    }
    QList<std::pair<QPointer<QObject>, std::function<void()>>> pending_;
};

} // namespace Platform::sim
