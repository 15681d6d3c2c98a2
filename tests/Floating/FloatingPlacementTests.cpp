#include "Floating/Panels/FloatingPlacement.h"

#include <gtest/gtest.h>

namespace {

using FloatingPlacement::Kind;
using Platform::ScreenRect;

const ScreenRect screen{0, 0, 1440, 876};

TEST(FloatingPlacement, ResolvesTheCasesOfTheResolver)
{
    const struct Case {
        const char* name;
        ScreenRect preferred;
        ScreenRect visible;
        QList<ScreenRect> obstacles;
        ScreenRect frame;
        Kind kind;
    } cases[] = {
        {"free preferred frame",
         {100, 100, 200, 150},
         screen,
         {},
         {100, 100, 200, 150},
         Kind::preferred},
        {"partly off screen",
         {1350, -40, 200, 150},
         screen,
         {},
         {1240, 0, 200, 150},
         Kind::preferred},
        {"larger than the screen",
         {-50, 900, 2000, 1000},
         screen,
         {},
         {0, 0, 2000, 1000},
         Kind::overlapFallback},
        // Left and right are equally near; the left one is made first. Above would be nearer
        // (166 against 216 points) without the bonus for a spot beside another panel.
        {"same frame as an obstacle",
         {620, 363, 200, 150},
         screen,
         {{620, 363, 200, 150}},
         {404, 363, 200, 150},
         Kind::sideBySide},
        // The obstacle spans the width: nothing fits beside it, the spot above is nearest.
        {"no room at the sides",
         {620, 300, 200, 150},
         screen,
         {{0, 300, 1440, 150}},
         {620, 466, 200, 150},
         Kind::aboveBelow},
        // Beside is 216 points away, above 166: the bonus for standing beside another wins.
        {"walls above and below leave the sides",
         {600, 300, 200, 150},
         screen,
         {{600, 300, 200, 150}, {0, 466, 1440, 300}, {0, 0, 1440, 134}},
         {384, 300, 200, 150},
         Kind::sideBySide},
        {"nothing is free",
         {100, 100, 200, 150},
         {0, 0, 300, 300},
         {{0, 0, 300, 300}},
         {100, 100, 200, 150},
         Kind::overlapFallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = FloatingPlacement::resolve(c.preferred, c.visible, c.obstacles);
        EXPECT_EQ(result.frame, c.frame) << result.frame.description().toStdString();
        EXPECT_EQ(result.kind, c.kind);
    }
}

TEST(FloatingPlacement, FreeTestKeepsSixteenPointsFromObstacles)
{
    const ScreenRect obstacle{500, 300, 200, 150};
    const struct {
        const char* name;
        ScreenRect rect;
        bool free;
    } cases[] = {
        {"16 to the right", {716, 320, 100, 100}, true},
        {"15 to the right", {715, 320, 100, 100}, false},
        {"16 to the left", {384, 320, 100, 100}, true},
        {"16 above", {500, 466, 100, 100}, true},
        {"half a point over the screen edge", {-0.5, 0, 100, 100}, true},
        {"one point over the screen edge", {-1, 0, 100, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FloatingPlacement::isFree(c.rect, screen, {obstacle}), c.free);
    }
}

TEST(FloatingPlacement, ClampingMovesWithoutResizing)
{
    const struct {
        ScreenRect rect;
        ScreenRect expected;
    } cases[] = {
        {{1400, 800, 100, 100}, {1340, 776, 100, 100}},
        {{-30, -30, 100, 100}, {0, 0, 100, 100}},
        {{10, 10, 2000, 1000}, {0, 0, 2000, 1000}}, // wider and taller: left and bottom edges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.description().toStdString());
        EXPECT_EQ(FloatingPlacement::clamped(c.rect, screen), c.expected);
    }
}

TEST(FloatingPlacement, EveryResultStaysOnScreen)
{
    // A crowd of obstacles at every spot of a grid: the result is on screen or the fallback.
    QList<ScreenRect> obstacles;
    for (int i = 0; i < 12; ++i) {
        obstacles.append({double(i % 4) * 360 + 20, double(i / 4) * 290 + 10, 220, 180});
        const auto result = FloatingPlacement::resolve({610, 363, 220, 180}, screen, obstacles);
        SCOPED_TRACE(i);
        EXPECT_TRUE(FloatingPlacement::isFree(result.frame, screen, {}));
        if (result.kind != Kind::overlapFallback) {
            EXPECT_TRUE(FloatingPlacement::isFree(result.frame, screen, obstacles));
        }
    }
}

} // namespace
