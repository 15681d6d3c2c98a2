// The city search over a finder answered by hand: how the typed text reaches the finder, what
// each answer makes of the suggestions and the phase, stale answers, resolution and its cache,
// and the prefetch of the leading suggestions.

#include "CitySearchKit/CitySearch.h"
#include "FakePlaceFinder.h"

#include <gtest/gtest.h>

using namespace CitySearchKit;
using Kind = CitySearch::Phase::Kind;

namespace {

class CitySearchTest : public ::testing::Test {
protected:
    CitySearchTest()
        : log(std::make_shared<FakeFinderLog>()), search(std::make_unique<FakePlaceFinder>(log))
    {}

    static PlaceCompletion completion(const char* title, const char* subtitle,
                                      std::optional<MapItem> item = std::nullopt)
    {
        return {QString::fromUtf8(title), QString::fromUtf8(subtitle), std::move(item)};
    }
    static CompletionAnswer found(QList<PlaceCompletion> completions)
    {
        return {FinderOutcome::found, std::move(completions), {}};
    }
    QStringList fullNames() const
    {
        QStringList out;
        for (const auto& s : search.suggestions())
            out << s.fullName();
        return out;
    }

    std::shared_ptr<FakeFinderLog> log;
    CitySearch search;
};

MapItem item(double lat, double lon, std::optional<QString> city, std::optional<QString> zone)
{
    return {lat, lon, std::move(city), std::move(zone)};
}

} // namespace

TEST_F(CitySearchTest, SendsEveryChangeTrimmedAndGoesIdleOnBlankText)
{
    search.setQuery(QStringLiteral(" Paris "));
    EXPECT_EQ(log->fragments, QStringList{"Paris"});
    EXPECT_EQ(search.phase().kind, Kind::searching);
    search.setQuery(QStringLiteral(" Paris "));
    EXPECT_EQ(log->fragments.size(), 1) << "the same text again asks nothing";

    log->answer(0, found({completion("Paris, Île-de-France", "France")}));
    EXPECT_EQ(search.phase().kind, Kind::results);
    EXPECT_EQ(fullNames(), QStringList{"Paris, Île-de-France, France"});

    search.setQuery(QStringLiteral(" \n\t "));
    EXPECT_EQ(log->fragments.size(), 1);
    EXPECT_EQ(search.phase().kind, Kind::idle);
    EXPECT_TRUE(search.suggestions().isEmpty());
}

TEST_F(CitySearchTest, EachAnswerSetsTheSuggestionsAndThePhase)
{
    search.setQuery(QStringLiteral("Sp"));
    log->answer(0, found({completion("Springfield", "Illinois, United States"),
                          completion("SPRINGFIELD", "illinois, united states"),
                          completion("Spokane", "")}));
    // The letter-case repeat is dropped; the rest keep their order.
    EXPECT_EQ(fullNames(), (QStringList{"Springfield, Illinois, United States", "Spokane"}));

    search.setQuery(QStringLiteral("Spx"));
    // The old rows stay while the new question is out.
    EXPECT_EQ(search.phase().kind, Kind::searching);
    EXPECT_EQ(search.suggestions().size(), 2);
    log->answer(1, {FinderOutcome::notFound, {}, {}});
    EXPECT_TRUE(search.isEmptyResult());

    search.setQuery(QStringLiteral("Spy"));
    log->answer(2, {FinderOutcome::failed, {}, QStringLiteral("the service could not be reached")});
    EXPECT_EQ(
        search.phase(),
        (CitySearch::Phase{Kind::failed, QStringLiteral("the service could not be reached")}));
    EXPECT_TRUE(search.suggestions().isEmpty());

    search.setQuery(QStringLiteral("Spz"));
    EXPECT_EQ(search.phase().kind, Kind::searching);
}

TEST_F(CitySearchTest, AnswersToAChangedOrClearedQueryAreDropped)
{
    search.setQuery(QStringLiteral("Ber"));
    search.setQuery(QStringLiteral("Bern"));
    log->answer(1, found({completion("Bern", "Switzerland")}));
    log->answer(0, found({completion("Berlin", "Germany")}));
    EXPECT_EQ(fullNames(), QStringList{"Bern, Switzerland"});

    search.setQuery(QStringLiteral("Ro"));
    search.clear();
    log->answer(2, found({completion("Rome", "Italy")}));
    EXPECT_EQ(search.phase().kind, Kind::idle);
    EXPECT_TRUE(search.suggestions().isEmpty());
}

TEST_F(CitySearchTest, ResolvesFromTheCompletionKeepsTheResultAndNamesAMissingPlace)
{
    QObject caller;
    search.setQuery(QStringLiteral("Tir"));
    log->answer(0, found({completion("Tirane", "Albania")}));
    const CitySuggestion tirane = search.suggestions().value(0);

    std::optional<CitySearch::Resolution> first;
    search.resolve(tirane, &caller, [&](const CitySearch::Resolution& r) { first = r; });
    EXPECT_EQ(log->lookups, QStringList{"completion:Tirane"});
    log->answerLookup(
        0, {FinderOutcome::found, {item(41.33, 19.83, std::nullopt, "Europe/Tirane")}, {}});
    ASSERT_TRUE(first && first->ok());
    EXPECT_EQ(*first->city,
              ResolvedCity(QStringLiteral("Tirane"), QStringLiteral("Tirane, Albania"), 41.33,
                           19.83, QStringLiteral("Europe/Tirane")));
    EXPECT_TRUE(search.resolvedByID().contains(tirane.id()));

    // The second time is answered at once from what was kept; a cleared query keeps it too.
    search.clear();
    std::optional<CitySearch::Resolution> second;
    search.resolve(tirane, &caller, [&](const CitySearch::Resolution& r) { second = r; });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->city, first->city);
    EXPECT_EQ(log->lookups.size(), 1);

    // A suggestion the search no longer holds is looked up by its full name.
    const CitySuggestion elsewhere =
        CitySuggestion::make(QStringLiteral("Atlantis"), QStringLiteral("Sea"));
    std::optional<CitySearch::Resolution> missing;
    search.resolve(elsewhere, &caller, [&](const CitySearch::Resolution& r) { missing = r; });
    EXPECT_EQ(log->lookups.value(1), QStringLiteral("text:Atlantis, Sea"));
    log->answerLookup(1, {FinderOutcome::notFound, {}, {}});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->ok());
    EXPECT_EQ(missing->errorDescription,
              QStringLiteral("Couldn't get the location of Atlantis, Sea."));
    EXPECT_FALSE(search.resolvedByID().contains(elsewhere.id())) << "failures are not kept";

    std::optional<CitySearch::Resolution> failed;
    search.resolve(elsewhere, &caller, [&](const CitySearch::Resolution& r) { failed = r; });
    log->answerLookup(2, {FinderOutcome::failed, {}, QStringLiteral("the request timed out")});
    EXPECT_EQ(failed->errorDescription, QStringLiteral("the request timed out"));
}

TEST_F(CitySearchTest, ACallerThatLeftHearsNothing)
{
    search.setQuery(QStringLiteral("Lima"));
    log->answer(0, found({completion("Lima", "Peru")}));
    bool called = false;
    {
        QObject caller;
        search.resolve(search.suggestions().value(0), &caller, [&](const auto&) { called = true; });
    }
    // The finder answers to the caller's context, so a caller that must hear of the answer
    // after its view closed hands in a longer-lived context.
    log->answerLookup(0, {FinderOutcome::found, {item(-12, -77, "Lima", "America/Lima")}, {}});
    EXPECT_FALSE(called);
}

TEST_F(CitySearchTest, PrefetchesTheLeadingUnresolvedSuggestionsOneAfterAnother)
{
    search.setPrefetchLimit(2);
    search.setQuery(QStringLiteral("Sa"));
    log->answer(0, found({completion("Salem", "Oregon"), completion("Salta", "Argentina"),
                          completion("Samara", "Russia")}));
    EXPECT_TRUE(search.isPrefetchWaiting());
    EXPECT_TRUE(log->lookups.isEmpty()) << "nothing before the pause";
    search.prefetchTick();
    EXPECT_EQ(log->lookups, QStringList{"completion:Salem"});
    // A failure does not stop the next.
    log->answerLookup(0, {FinderOutcome::failed, {}, QStringLiteral("x")});
    EXPECT_EQ(log->lookups, (QStringList{"completion:Salem", "completion:Salta"}));
    log->answerLookup(
        1, {FinderOutcome::found, {item(-24.8, -65.4, "Salta", "America/Argentina/Salta")}, {}});
    EXPECT_EQ(log->lookups.size(), 2);

    // Of a new answer only what is not resolved yet is fetched; a further answer ends it.
    search.setQuery(QStringLiteral("Sal"));
    log->answer(1, found({completion("Salta", "Argentina"), completion("Salem", "Oregon")}));
    search.prefetchTick();
    EXPECT_EQ(log->lookups.value(2), QStringLiteral("completion:Salem"));
    search.setQuery(QStringLiteral("Salz"));
    log->answer(2, found({completion("Salzburg", "Austria")}));
    log->answerLookup(
        2, {FinderOutcome::found, {item(44.9, -123, "Salem", "America/Los_Angeles")}, {}});
    EXPECT_EQ(log->lookups.size(), 3) << "the ended prefetch asks no further";
}

TEST_F(CitySearchTest, WithoutALimitNothingIsPrefetched)
{
    search.setQuery(QStringLiteral("Sa"));
    log->answer(0, found({completion("Salem", "Oregon")}));
    EXPECT_FALSE(search.isPrefetchWaiting());
    search.prefetchTick();
    EXPECT_TRUE(log->lookups.isEmpty());
}
