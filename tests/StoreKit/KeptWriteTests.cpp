#include "StoreKit/KeptWrite.h"

#include <gtest/gtest.h>

using StoreKit::KeptWrite;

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
        EXPECT_FALSE(kept.write(save(QStringLiteral("two"))));
        EXPECT_TRUE(kept.isWaiting());
        EXPECT_EQ(heard, 1);
        EXPECT_FALSE(kept.retry());
        room = true;
        EXPECT_TRUE(kept.retry());
        EXPECT_FALSE(kept.isWaiting());
        EXPECT_EQ(file, QStringList{"two"});
        EXPECT_EQ(heard, 2);

        room = false;
        kept.write(save(QStringLiteral("three")));
        room = true; // room again just before quit
    }
    EXPECT_EQ(file, (QStringList{"two", "three"}));
    EXPECT_EQ(KeptWrite::retryDelay(1), 1'000);
    EXPECT_EQ(KeptWrite::retryDelay(3), 4'000);
    EXPECT_EQ(KeptWrite::retryDelay(40), 30'000);
}
