#include "ClipboardHistoryKit/ClipboardStorage.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDateTime base(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

ClipboardStoredItem item(int minute, qint64 bytes = 1, bool pinned = false)
{
    return {QUuid::createUuid(), bytes, pinned, base.addSecs(minute * 60)};
}

} // namespace

TEST(ClipboardStoragePolicy, EmptyHistoryRemovesNothingAndIsActive)
{
    const auto plan = ClipboardStoragePolicy::plan({}, 10, 100, true);
    EXPECT_EQ(plan, ClipboardStoragePolicy::Plan{});
    EXPECT_TRUE(ClipboardStoragePolicy::activation({}, 10, 100, false).isActive());
}

TEST(ClipboardStoragePolicy, CountLimitRemovesTheOldestUnpinnedFirstWhateverTheOrder)
{
    QList<ClipboardStoredItem> items;
    for (int i = 0; i < 12; ++i)
        items << item(i);
    std::reverse(items.begin(), items.begin() + 6);
    const auto plan = ClipboardStoragePolicy::plan(items, 10, 1'000'000, false);
    ASSERT_EQ(plan.remove.size(), 2);
    EXPECT_EQ(plan.remove[0], items[5].id); // minute 0
    EXPECT_EQ(plan.remove[1], items[4].id); // minute 1
    EXPECT_EQ(plan.totalBytes, 10);

    QList<ClipboardStoredItem> pinned;
    for (int i = 0; i < 15; ++i)
        pinned << item(i, 1, true);
    for (int i = 0; i < 10; ++i)
        pinned << item(100 + i);
    EXPECT_TRUE(ClipboardStoragePolicy::plan(pinned, 10, 1'000'000, true).remove.isEmpty());
}

TEST(ClipboardStoragePolicy, TotalLimitAppliesOnlyWhenEnforced)
{
    const QList<ClipboardStoredItem> items{item(0, 40), item(1, 40), item(2, 40)};
    const auto loose = ClipboardStoragePolicy::plan(items, 10, 80, false);
    EXPECT_TRUE(loose.remove.isEmpty());
    EXPECT_EQ(loose.totalBytes, 120);

    const auto strict = ClipboardStoragePolicy::plan(items, 10, 80, true);
    EXPECT_EQ(strict.remove, QList<QUuid>{items[0].id});
    EXPECT_EQ(strict.totalBytes, 80); // exactly the limit removes nothing more

    const QList<ClipboardStoredItem> heavy{item(0, 90, true), item(1, 5), item(2, 5)};
    const auto all = ClipboardStoragePolicy::plan(heavy, 10, 80, true);
    EXPECT_EQ(all.remove.size(), 2);
    EXPECT_EQ(all.totalBytes, all.pinnedBytes);
    EXPECT_TRUE(all.pinnedExceedTotal);
    EXPECT_TRUE(ClipboardStoragePolicy::plan(heavy, 10, 80, false).pinnedExceedTotal);
}

TEST(ClipboardStoragePolicy, OfEqualTimesTheLaterInputGoesFirst)
{
    const auto a = item(0);
    auto b = item(0);
    const auto plan = ClipboardStoragePolicy::plan({a, b, item(5)}, 2, 100, false);
    EXPECT_EQ(plan.remove, QList<QUuid>{b.id});
}

TEST(ClipboardStoragePolicy, ActivationAsksOnlyWhenTheTotalCostsMore)
{
    const QList<ClipboardStoredItem> items{item(0, 50, true), item(1, 40), item(2, 40)};
    EXPECT_TRUE(ClipboardStoragePolicy::activation(items, 10, 60, true).isActive());
    EXPECT_EQ(ClipboardStoragePolicy::activation(items, 10, 60, false),
              ClipboardStoragePolicy::Activation::needsApproval(2, 130));
    EXPECT_TRUE(ClipboardStoragePolicy::activation(items, 10, 1000, false).isActive());
}

TEST(ClipboardStorageLimits, LoadsWholeOrFallsBackToTheDefaultsWhole)
{
    const ClipboardStorageLimits custom{5, 100, 2000};
    EXPECT_EQ(ClipboardStorageLimits::load(custom.save()), custom);
    EXPECT_EQ(custom.save(), R"({"maxCaptureMB":5,"maxSyncMB":100,"maxTotalMB":2000})");
    EXPECT_EQ(ClipboardStorageLimits::load(R"({"maxCaptureMB":7,"maxSyncMB":3,"maxTotalMB":9})"),
              (ClipboardStorageLimits{7, 3, 9})); // outside the choice lists, kept
    const QByteArray bad[] = {"", "nonsense", R"({"maxCaptureMB":5,"maxSyncMB":5})",
                              R"({"maxCaptureMB":5.5,"maxSyncMB":5,"maxTotalMB":5})",
                              R"({"maxCaptureMB":"5","maxSyncMB":5,"maxTotalMB":5})"};
    for (const auto& stored : bad) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(ClipboardStorageLimits::load(stored), ClipboardStorageLimits::defaults());
    }
    const ClipboardStorageLimits limits;
    EXPECT_TRUE(limits.allowsCapture(25'000'000));
    EXPECT_FALSE(limits.allowsCapture(25'000'001));
    EXPECT_TRUE(limits.allowsSync(25'000'000));
    EXPECT_FALSE(limits.allowsSync(25'000'001));
}

TEST(ClipboardStoragePolicy, FormatsDecimalFileSizes)
{
    struct Case {
        qint64 bytes;
        QString text;
    };
    const Case cases[] = {{0, "Zero KB"},        {1, "1 byte"},
                          {999, "999 bytes"},    {1000, "1 KB"},
                          {12'400, "12 KB"},     {1'500'000, "1.5 MB"},
                          {25'000'000, "25 MB"}, {2'345'000'000, "2.35 GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardStoragePolicy::formatted(c.bytes), c.text);
}
