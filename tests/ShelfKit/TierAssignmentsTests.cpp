#include "ShelfKit/TierAssignments.h"

#include <gtest/gtest.h>

namespace {

MenuBarItemID id(const char* bundle, const char* label = "#0")
{
    return {QString::fromUtf8(bundle), QString::fromUtf8(label)};
}

QList<qint64> indexes(const TierAssignments& a, Tier tier)
{
    QList<qint64> result;
    for (const auto& item : a.itemsIn(tier))
        result << item.sortIndex;
    return result;
}

QStringList bundles(const TierAssignments& a, Tier tier)
{
    QStringList result;
    for (const auto& item : a.itemsIn(tier))
        result << item.itemID.bundleID;
    return result;
}

} // namespace

TEST(TierAssignments, EmptyArrangementReconcilesNewIdsIntoVisibleFromZero)
{
    TierAssignments a;
    for (const Tier tier : Tiers::allCases())
        EXPECT_TRUE(a.itemsIn(tier).isEmpty());
    EXPECT_TRUE(a.reconcile({id("a"), id("b"), id("c")}));
    EXPECT_EQ(indexes(a, Tier::visible), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(bundles(a, Tier::visible), (QStringList{"a", "b", "c"}));
}

TEST(TierAssignments, ReconcileAppendsAfterTheLargestVisibleIndexAndLeavesTheRest)
{
    TierAssignments a{{{id("v0"), Tier::visible, 0},
                       {id("h"), Tier::hidden, 40},
                       {id("v7"), Tier::visible, 7},
                       {id("v1"), Tier::visible, 1},
                       {id("x"), Tier::alwaysHidden, 3}}};
    const TierAssignments before = a;
    EXPECT_FALSE(a.reconcile({id("h"), id("v7")}));
    EXPECT_EQ(a, before);

    EXPECT_TRUE(a.reconcile({id("v1"), id("new1"), id("new2"), id("new1")}));
    EXPECT_EQ(a.items.size(), 7);
    EXPECT_EQ(a.items[5], (TrackedItem{id("new1"), Tier::visible, 8}));
    EXPECT_EQ(a.items[6], (TrackedItem{id("new2"), Tier::visible, 9}));
    EXPECT_EQ(a.items[1], before.items[1]);
    EXPECT_EQ(a.items[4], before.items[4]);
}

TEST(TierAssignments, EqualSortIndexesKeepStoredOrder)
{
    TierAssignments a{
        {{id("b"), Tier::hidden, 2}, {id("a"), Tier::hidden, 2}, {id("c"), Tier::hidden, -1}}};
    EXPECT_EQ(bundles(a, Tier::hidden), (QStringList{"c", "b", "a"}));
}

TEST(TierAssignments, SetTierPutsTheItemLastEvenInItsOwnTier)
{
    TierAssignments a{
        {{id("a"), Tier::hidden, 0}, {id("b"), Tier::hidden, 5}, {id("c"), Tier::visible, 0}}};
    a.setTier(Tier::hidden, id("a"));
    EXPECT_EQ(bundles(a, Tier::hidden), (QStringList{"b", "a"}));
    EXPECT_EQ(a.items[0].sortIndex, 6);

    a.setTier(Tier::hidden, id("c"));
    EXPECT_EQ(bundles(a, Tier::hidden), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(a.itemsIn(Tier::visible).isEmpty());

    const TierAssignments before = a;
    a.setTier(Tier::visible, id("untracked"));
    a.move(id("untracked"), 0);
    a.reorder(Tier::hidden, {id("untracked")});
    EXPECT_EQ(a, before);
}

TEST(TierAssignments, MoveClampsAndRenumbersOnlyItsTier)
{
    struct Case {
        qsizetype index;
        QStringList order;
    };
    const Case cases[] = {
        {-3, {"c", "a", "b"}}, {0, {"c", "a", "b"}},  {1, {"a", "c", "b"}},
        {2, {"a", "b", "c"}},  {99, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TierAssignments a{{{id("a"), Tier::visible, 3},
                           {id("x"), Tier::hidden, 9},
                           {id("b"), Tier::visible, 10},
                           {id("c"), Tier::visible, 12}}};
        a.move(id("c"), c.index);
        EXPECT_EQ(bundles(a, Tier::visible), c.order);
        EXPECT_EQ(indexes(a, Tier::visible), (QList<qint64>{0, 1, 2}));
        EXPECT_EQ(a.items[1].sortIndex, 9);
    }
}

TEST(TierAssignments, ReorderGivesListedItemsTheirPositions)
{
    TierAssignments a{{{id("a"), Tier::hidden, 0},
                       {id("b"), Tier::hidden, 1},
                       {id("c"), Tier::hidden, 2},
                       {id("v"), Tier::visible, 0}}};
    a.reorder(Tier::hidden, {id("c"), id("v"), id("a")});
    EXPECT_EQ(a.items[2].sortIndex, 0);
    EXPECT_EQ(a.items[0].sortIndex, 2);
    EXPECT_EQ(a.items[1].sortIndex, 1);
    EXPECT_EQ(a.items[3].sortIndex, 0);
}

TEST(TierAssignments, FileRoundTripsAndRejectsAnyBadEntryWhole)
{
    TierAssignments a{{{id("x.y", "Wi-Fi"), Tier::hidden, 0},
                       {id("p\"q", "line\nbreak"), Tier::alwaysHidden, -4}}};
    const QByteArray bytes = a.encoded();
    EXPECT_TRUE(bytes.startsWith(R"({"items":[{)"));
    EXPECT_EQ(TierAssignments::decoded(bytes), a);

    const char* rejected[] = {
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"b"},"tier":"Shelved","sortIndex":0}]})",
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"b"},"tier":"later","sortIndex":0}]})",
        R"({"items":[{"itemID":{"bundleID":"a"},"tier":"hidden","sortIndex":0}]})",
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"b"},"tier":"hidden"}]})",
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"b"},"tier":"hidden","sortIndex":"1"}]})",
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"b"},"tier":"hidden","sortIndex":1.5}]})",
        R"({"items":{}})",
        R"({})",
        R"([])",
        "not json",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TierAssignments::decoded(text).has_value());
    }
}

TEST(TierAssignments, SparseAndNegativeIndexesLoadUnchangedAndGrowFromTheLargest)
{
    auto a = TierAssignments::decoded(
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"l"},"tier":"visible","sortIndex":-5,"extra":1},)"
        R"({"itemID":{"bundleID":"b","itemLabel":"l","more":true},"tier":"visible","sortIndex":40}],"v":2})");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(indexes(*a, Tier::visible), (QList<qint64>{-5, 40}));
    a->reconcile({id("c", "l")});
    EXPECT_EQ(a->items.last().sortIndex, 41);
}

TEST(ReorderAttempt, RetriesUntilTheFifthFailure)
{
    ReorderAttempt attempt(id("a"), Tier::hidden, 2);
    EXPECT_EQ(attempt.failures, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(attempt.shouldRetry());
        attempt.recordFailure();
    }
    EXPECT_TRUE(attempt.shouldRetry());
    attempt.recordFailure();
    EXPECT_FALSE(attempt.shouldRetry());
}

TEST(Tier, RawValuesTitlesAndOnlyRawValuesParse)
{
    EXPECT_EQ(Tiers::allCases(), (QList<Tier>{Tier::visible, Tier::hidden, Tier::alwaysHidden}));
    EXPECT_EQ(Tiers::title(Tier::hidden), "Shelved");
    EXPECT_EQ(Tiers::title(Tier::alwaysHidden), "Hidden");
    EXPECT_EQ(Tiers::fromRawValue("alwaysHidden"), Tier::alwaysHidden);
    for (const char* refused : {"Shown", "Shelved", "Hidden", "HIDDEN", ""})
        EXPECT_FALSE(Tiers::fromRawValue(QString::fromUtf8(refused)).has_value()) << refused;
}

TEST(MenuBarItemID, PrintedFormEscapesOtherProgramsText)
{
    struct Case {
        QString bundle;
        QString label;
        QString printed;
    };
    const Case cases[] = {
        {"com.x", "#0", R"(MenuBarItemID(bundleID: "com.x", itemLabel: "#0"))"},
        {"a\"b", "c\\d", R"(MenuBarItemID(bundleID: "a\"b", itemLabel: "c\\d"))"},
        {"a\nb", QString("t\rx") + QChar(0x1b),
         R"(MenuBarItemID(bundleID: "a\nb", itemLabel: "t\rx\u{1b}"))"},
        {QString::fromUtf8("é"), "%1 %s",
         QString::fromUtf8(R"(MenuBarItemID(bundleID: "é", itemLabel: "%1 %s"))")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed.toStdString());
        EXPECT_EQ((MenuBarItemID{c.bundle, c.label}.printed()), c.printed);
    }
    // Ids that differ never print alike.
    EXPECT_NE((MenuBarItemID{"a\", itemLabel: \"b", "c"}.printed()),
              (MenuBarItemID{"a", "b\", itemLabel: \"c"}.printed()));
}

TEST(MenuBarItemID, JsonMarkerNeedsBothStringMembers)
{
    struct Case {
        const char* text;
        bool marker;
    };
    const Case cases[] = {
        {R"({"itemLabel":"x","bundleID":"y"})", true},
        {R"({"bundleID":"y","itemLabel":"x","other":3})", true},
        {R"({"bundleID":"y"})", false},
        {R"({"bundleID":"y","itemLabel":4})", false},
        {"ordinary text", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuBarItemID::fromJsonText(c.text).has_value(), c.marker);
    }
    const MenuBarItemID id{"y", "x"};
    EXPECT_EQ(MenuBarItemID::fromJsonText(id.toJsonText()), id);
}
