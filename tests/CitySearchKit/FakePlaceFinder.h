#pragma once

// A place finder whose answers the test gives by hand, in any order, and that records what it
// was asked.

#include "CitySearchKit/PlaceFinder.h"

#include <QPointer>
#include <QStringList>

#include <memory>

struct FakeFinderLog {
    QStringList fragments;
    QStringList lookups; // "completion:<title>" or "text:<query>"
    QList<std::pair<QPointer<QObject>, CitySearchKit::PlaceFinder::CompletionHandler>> completions;
    QList<std::pair<QPointer<QObject>, CitySearchKit::PlaceFinder::LookupHandler>> lookupHandlers;

    void answer(qsizetype index, const CitySearchKit::CompletionAnswer& a)
    {
        auto [context, done] = completions.at(index);
        if (context)
            done(a);
    }
    void answerLookup(qsizetype index, const CitySearchKit::LookupAnswer& a)
    {
        auto [context, done] = lookupHandlers.at(index);
        if (context)
            done(a);
    }
};

class FakePlaceFinder final : public CitySearchKit::PlaceFinder {
public:
    explicit FakePlaceFinder(std::shared_ptr<FakeFinderLog> log) : log_(std::move(log)) {}
    void complete(const QString& fragment, QObject* context, CompletionHandler done) override
    {
        log_->fragments << fragment;
        log_->completions.append({QPointer<QObject>(context), std::move(done)});
    }
    void lookUp(const std::optional<CitySearchKit::PlaceCompletion>& completion,
                const QString& query, QObject* context, LookupHandler done) override
    {
        log_->lookups << (completion ? QStringLiteral("completion:") + completion->title
                                     : QStringLiteral("text:") + query);
        log_->lookupHandlers.append({QPointer<QObject>(context), std::move(done)});
    }

private:
    std::shared_ptr<FakeFinderLog> log_;
};
