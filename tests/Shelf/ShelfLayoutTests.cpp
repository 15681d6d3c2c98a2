#include "Shelf/ShelfState.h"

#include <gtest/gtest.h>

namespace {

ShelfState::Entry glyphEntry(int index, int width, int height)
{
    return {{QStringLiteral("app.%1").arg(index), QStringLiteral("#0")},
            index,
            QStringLiteral("App"),
            ShelfIcon::glyph(QImage(width, height, QImage::Format_ARGB32), true),
            Tier::hidden};
}

ShelfState::Entry appEntry(int index)
{
    return {{QStringLiteral("app.%1").arg(index), QStringLiteral("#0")},
            index,
            QStringLiteral("App"),
            ShelfIcon::app(QImage(4, 4, QImage::Format_ARGB32)),
            Tier::hidden};
}

QList<ShelfState::Entry> appEntries(int count)
{
    QList<ShelfState::Entry> list;
    for (int i = 0; i < count; ++i)
        list << appEntry(i);
    return list;
}

} // namespace

TEST(ShelfLayout, TileWidthsFollowTheGlyphsShape)
{
    struct Case {
        int width;
        int height;
        double tile;
    };
    const Case cases[] = {{32, 16, 60}, {60, 10, 104}, {8, 16, 40},
                          {16, 16, 40}, {5, 0, 40},    {23, 10, 66}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(glyphEntry(0, c.width, c.height).width(), c.tile);
    }
    EXPECT_EQ(appEntry(0).width(), 40);
}

TEST(ShelfLayout, RowsWrapBalanceAndCentre)
{
    struct Case {
        const char* name;
        QList<ShelfState::Entry> entries;
        double available;
        QList<QList<int>> rows;
        QSizeF size;
    };
    const Case cases[] = {
        {"nothing shelved", {}, 1200, {}, {214, 34}},
        {"one tile", appEntries(1), 1200, {{0}}, {40, 78}},
        {"five wrap four and one, balanced three and two",
         appEntries(5),
         200,
         {{0, 1, 2}, {3, 4}},
         {136, 126}},
        {"a tile wider than the row", {glyphEntry(0, 60, 10)}, 50, {{0}}, {104, 78}},
        {"three rows", appEntries(9), 140, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}, {136, 174}},
        {"nine rows stay four rows high",
         appEntries(9),
         40,
         {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}},
         {40, 222}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShelfState state;
        state.setEntries(c.entries);
        state.setAvailableWidth(c.available);
        state.layOut();
        EXPECT_EQ(state.rows(), c.rows);
        ASSERT_TRUE(state.objectsSize());
        EXPECT_EQ(*state.objectsSize(), c.size);
    }
}

TEST(ShelfLayout, CentresAreOffsetsFromTheRowsMiddle)
{
    ShelfState state;
    state.setEntries({appEntry(0), glyphEntry(1, 32, 16), appEntry(2), appEntry(3), appEntry(4)});
    state.setAvailableWidth(200);
    state.layOut();
    // Widths 40, 60, 40, 40, 40: wrapped 3 + 2 at 200, balanced to 2 + 3.
    ASSERT_EQ(state.rows(), (QList<QList<int>>{{0, 1}, {2, 3, 4}}));
    EXPECT_EQ(state.centres().value(0), -34);
    EXPECT_EQ(state.centres().value(1), 24);
    EXPECT_EQ(state.centres().value(2), -48);
    EXPECT_EQ(state.centres().value(3), 0);
    EXPECT_EQ(state.centres().value(4), 48);
    EXPECT_EQ(*state.objectsSize(), QSizeF(136, 126));
    EXPECT_EQ(state.row(4), 1);
    EXPECT_FALSE(state.row(7).has_value());
}

TEST(ShelfLayout, FocusPastTheEntriesMovesToTheLast)
{
    ShelfState state;
    state.setEntries(appEntries(5));
    state.setFocus(4);
    state.setEntries(appEntries(2));
    state.layOut();
    EXPECT_EQ(state.focus(), 1);
    state.setEntries({});
    state.layOut();
    EXPECT_FALSE(state.focus().has_value());
}
