#include "FileKit/KeptWrite.h"

#include <gtest/gtest.h>

using FileKit::KeptWrite;
using FileKit::SaveRetry;

// A save that fails is kept, the next save stands in for it, the retry lands the latest, and
// the end of the owner tries once more; the owner hears only when saves start and stop waiting.
TEST(KeptWrite, KeepsTheLatestFailedSaveUntilItLands)
{
    bool room = false;
    QStringList file;
    const auto save = [&](const QString& content) {
        return [&, content] {
            if (!room)
                return false;
            file << content;
            return true;
        };
    };
    int heard = 0;
    {
        KeptWrite kept;
        QObject::connect(&kept, &KeptWrite::waitingChanged, [&] { ++heard; });
        EXPECT_FALSE(kept.write(save(QStringLiteral("one"))));
        EXPECT_TRUE(kept.retryTimer().isSet());
        EXPECT_EQ(kept.retryTimer().waitMilliseconds(), 1'000);
        EXPECT_FALSE(kept.write(save(QStringLiteral("two"))));
        EXPECT_TRUE(kept.isWaiting());
        EXPECT_EQ(heard, 1);
        EXPECT_FALSE(kept.retry());
        room = true;
        EXPECT_TRUE(kept.retry());
        EXPECT_FALSE(kept.isWaiting());
        EXPECT_FALSE(kept.retryTimer().isSet());
        EXPECT_EQ(file, QStringList{"two"});
        EXPECT_EQ(heard, 2);

        room = false;
        kept.write(save(QStringLiteral("three")));
        room = true; // room again just before quit
    }
    EXPECT_EQ(file, (QStringList{"two", "three"}));
}

TEST(SaveRetry, WaitsLongerAfterEachFailedRetryUpToHalfAMinute)
{
    struct Case {
        int failedRetries;
        int milliseconds;
    };
    const Case cases[] = {{0, 1'000},  {1, 2'000},   {2, 4'000}, {4, 16'000},
                          {5, 30'000}, {40, 30'000}, {-1, 1'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failedRetries);
        EXPECT_EQ(SaveRetry::delay(c.failedRetries), c.milliseconds);
    }
}

// The tries on the timer that fail lengthen the wait; a later failure does not put a set try
// off; a save that lands starts the count again.
TEST(SaveRetry, EachFailedTryOnTheTimerDoublesTheWaitUntilTheSaveLands)
{
    int tries = 0;
    bool lands = false;
    std::unique_ptr<SaveRetry> retry;
    retry = std::make_unique<SaveRetry>([&] {
        ++tries;
        if (lands)
            retry->landed();
        else
            retry->failed();
    });
    retry->failed();
    retry->failed();
    EXPECT_EQ(retry->waitMilliseconds(), 1'000);
    QList<int> waits;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(retry->isSet());
        waits << retry->waitMilliseconds();
        retry->fireForTesting();
    }
    EXPECT_EQ(waits, (QList<int>{1'000, 2'000, 4'000}));
    EXPECT_EQ(retry->waitMilliseconds(), 8'000);
    lands = true;
    retry->fireForTesting();
    EXPECT_EQ(tries, 4);
    EXPECT_FALSE(retry->isSet());
    lands = false;
    retry->failed();
    EXPECT_EQ(retry->waitMilliseconds(), 1'000);
}
