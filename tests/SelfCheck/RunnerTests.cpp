#include "Platform/sim/SimPrivacyServices.h"
#include "Platform/sim/SimWindowing.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "Support/SimPlatform.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace FloatingCalculatorSelfTest {

namespace {

class RunnerTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        resetForTesting();
    }
    QStringList lines() const
    {
        return QString::fromUtf8(sim.process->standardOutput).split(u'\n', Qt::SkipEmptyParts);
    }
    // Lets the simulated clock run while a wait turns the event loop.
    void tick(std::function<void()> each = {}, int stepMilliseconds = 250)
    {
        QObject::connect(&ticking, &QTimer::timeout, [this, each, stepMilliseconds] {
            sim.clock->nowValue = sim.clock->nowValue.addMSecs(stepMilliseconds);
            if (each)
                each();
        });
        ticking.start(1);
    }
    QTimer ticking;
};

SelfCheckContext noContext()
{
    return {};
}

} // namespace

TEST_F(RunnerTest, CheckLinesKeepTheirBlankAndBuildADetailOnlyOnFailure)
{
    int asked = 0;
    const auto detail = [&asked] {
        ++asked;
        return QStringLiteral("why");
    };
    check(true, QStringLiteral("first"), detail);
    check(false, QStringLiteral("second"), detail);
    check(false, QStringLiteral("third"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(
        sim.process->standardOutput,
        QByteArray("FLOATTEST PASS first\nFLOATTEST FAIL second why\nFLOATTEST FAIL third \n"));
    EXPECT_EQ(failures(), 2);
}

TEST_F(RunnerTest, AKeyMatchesOnlyAsAWholeArgumentAndTheTableOrderDecides)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> key;
    };
    const Case cases[] = {
        {{onlyPrefix + "desktop-then-chevrons"}, QStringLiteral("desktop-then-chevrons")},
        {{onlyPrefix + "desktop"}, QStringLiteral("desktop")},
        {{onlyPrefix + "shelf", onlyPrefix + "stacking"}, QStringLiteral("stacking")},
        {{onlyPrefix + "nosuchkey"}, std::nullopt},
        {{onlyPrefix + "Timer"}, std::nullopt},
        {{QStringLiteral("--floating-selftest")}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const auto key = chosenKey(c.arguments);
        EXPECT_EQ(key ? std::optional<QString>(key->key) : std::nullopt, c.key);
    }
    EXPECT_EQ(keys().size(), 28);
    EXPECT_EQ(
        chosenKey({onlyPrefix + "desktop-then-chevrons"})->steps,
        (QStringList{QStringLiteral("desktopChecks"), QStringLiteral("desktopChevronChecks")}));
    // Every step a key or the full run names is in the one table.
    QStringList named = fullRun();
    for (const Key& key : keys())
        named += key.steps;
    for (const QString& step : named) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_TRUE(std::any_of(suites().begin(), suites().end(),
                                [&step](const Suite& suite) { return suite.name == step; }));
    }
}

TEST_F(RunnerTest, AStepNotBuiltSaysSoAndTheRunGoesOn)
{
    // Any row of the table still waiting for its suite, while one is left.
    QStringList expected;
    const auto& table = suites();
    const auto unbuilt =
        std::find_if(table.begin(), table.end(), [](const Suite& s) { return !s.body; });
    if (unbuilt != table.end()) {
        runStep(unbuilt->name, noContext());
        expected << QStringLiteral("FLOATTEST INFO ") + unbuilt->name +
                        QStringLiteral(" not built yet");
    }
    runStep(QStringLiteral("nothingByThisName"), noContext());
    expected << QStringLiteral("FLOATTEST INFO nothingByThisName not built yet");
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(failures(), 0);
}

TEST_F(RunnerTest, AStuckSuiteFailsByItsLimitButItsPausesDoNotCount)
{
    static Platform::sim::SimClock* clock = nullptr;
    clock = sim.clock;
    runSuite({QStringLiteral("quick"),
              [](const SelfCheckContext&) { clock->nowValue = clock->nowValue.addSecs(120); }},
             noContext());
    runSuite({QStringLiteral("stuck"),
              [](const SelfCheckContext&) { clock->nowValue = clock->nowValue.addSecs(121); }},
             noContext());
    EXPECT_EQ(lines(), QStringList{QStringLiteral("FLOATTEST FAIL stuck finished within 120 s ")});
    EXPECT_EQ(failures(), 1);
}

TEST_F(RunnerTest, ALockedScreenPausesFirstThenAFullScreenWindow)
{
    sim.sessionEvents->lockScreen();
    sim.spaces->fullScreen = true;
    tick([this] {
        // Each condition ends once the run has said it waits for it.
        const QByteArray out = sim.process->standardOutput;
        if (out.contains("screen is locked"))
            sim.sessionEvents->unlockScreen();
        if (out.contains("full-screen Space"))
            sim.spaces->fullScreen = false;
    });
    waitForDesktopSpace();
    EXPECT_EQ(
        lines(),
        (QStringList{
            QStringLiteral(
                "FLOATTEST PAUSED the screen is locked \u2014 waiting for it to be unlocked"),
            QStringLiteral("FLOATTEST RESUMED"),
            QStringLiteral(
                "FLOATTEST PAUSED a full-screen Space is active \u2014 waiting for the Desktop"),
            QStringLiteral("FLOATTEST RESUMED")}));
    sim.process->standardOutput.clear();
    waitForDesktopSpace();
    EXPECT_TRUE(lines().isEmpty()) << "nothing to wait for, nothing said";
}

TEST_F(RunnerTest, ALockedScreenAtTheStartRunsNothing)
{
    sim.sessionEvents->lockScreen();
    QObject owner;
    SelfCheckContext context;
    context.owner = &owner;
    run(context);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines(),
              QStringList{QStringLiteral(
                  "FLOATTEST NOT RUN the screen is locked \u2014 unlock it and run again")});
    EXPECT_EQ(sim.process->exitStatus, 3);
}

TEST_F(RunnerTest, APopupCountsOnlyTheRaisedWindowsOfItsOwnProcess)
{
    using Window = Platform::WindowList::Window;
    struct Case {
        const char* name;
        QList<Window> foreign;
        int popups;
    };
    const auto window = [](qint64 pid, int layer) {
        Window w;
        w.pid = pid;
        w.layer = layer;
        w.bounds = {10, 10, 100, 80};
        return w;
    };
    const Case cases[] = {
        {"nothing on screen", {}, 0},
        {"its menu", {window(4242, 101)}, 1},
        {"its menu and a popover", {window(4242, 101), window(4242, 3)}, 2},
        {"its ordinary window", {window(4242, 0)}, 0},
        {"another program's menu", {window(777, 101)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.windowList->foreign = c.foreign;
        EXPECT_EQ(popupWindows(4242), c.popups);
    }
    sim.windowList->readable = false;
    EXPECT_EQ(popupWindows(4242), 0) << "an unreadable list counts as empty";
}

TEST_F(RunnerTest, TwoToolsOverlapOnlyWhenTheirObjectsShareMoreThanSixPoints)
{
    using Rect = Platform::ScreenRect;
    struct Case {
        const char* name;
        Rect b;
        std::optional<Platform::ScreenPoint> point;
    };
    const Rect a{0, 0, 100, 100};
    const Case cases[] = {
        {"7 pt each way", {93, 93, 50, 50}, Platform::ScreenPoint{96.5, 96.5}},
        {"6 pt wide", {94, 0, 50, 50}, std::nullopt},
        {"6 pt high", {0, 94, 50, 50}, std::nullopt},
        {"only touching", {100, 0, 50, 50}, std::nullopt},
        {"inside", {10, 20, 30, 40}, Platform::ScreenPoint{25, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto point = overlapPoint(QList<Rect>{a}, QList<Rect>{c.b});
        ASSERT_EQ(point.has_value(), c.point.has_value());
        if (point) {
            EXPECT_EQ(point->x, c.point->x);
            EXPECT_EQ(point->y, c.point->y);
        }
    }
    EXPECT_FALSE(overlapPoint(QList<Rect>{}, QList<Rect>{a}));
}

TEST_F(RunnerTest, WhatCoversAToolIsListedFrontToBackWithoutTheInvisibleOrTheMarginOnly)
{
    using Window = Platform::WindowList::Window;
    const auto window = [](double alpha, Platform::ScreenRect bounds, int layer) {
        Window w;
        w.alpha = alpha;
        w.bounds = bounds;
        w.layer = layer;
        return w;
    };
    const Platform::ScreenRect content{100, 100, 200, 150};
    const QList<Window> above{
        window(1, {150, 120, 40, 40}, 3),
        window(0.05, {150, 120, 40, 40}, 0), // not seen
        window(1, {300, 100, 20, 20}, 0),    // only the shadow margin beside it
        window(0.5, {0, 0, 1440, 900}, 20),
    };
    EXPECT_EQ(windowsAbove(content, above),
              QStringLiteral("[other app layer 3 {{150, 120}, {40, 40}}] "
                             "[other app layer 20 {{0, 0}, {1440, 900}}]"));
    EXPECT_EQ(windowsAbove(content, {}), QString());
}

TEST_F(RunnerTest, AWaitAsksAtLeastOnceAndEndsByTheClock)
{
    int asked = 0;
    EXPECT_TRUE(waitUntil(0, [&asked] { return ++asked > 0; }));
    EXPECT_EQ(asked, 1) << "a condition already true needs no sleep";
    asked = 0;
    EXPECT_FALSE(waitUntil(0, [&asked] { return ++asked < 0; }));
    EXPECT_EQ(asked, 1) << "no time given: one ask and no sleep";

    tick();
    const QDateTime start = sim.clock->nowValue;
    EXPECT_FALSE(waitUntil(5000, [] { return false; }));
    EXPECT_GE(start.msecsTo(sim.clock->nowValue), 5000);
}

TEST_F(RunnerTest, AWindowThatHoldsStillIsStableAfterThreePolls)
{
    QWidget still;
    still.setGeometry(10, 10, 50, 50);
    QWidget moving;
    moving.setGeometry(10, 10, 50, 50);
    tick([&moving] { moving.move(moving.x() + 1, 10); }, 20);
    const QDateTime start = sim.clock->nowValue;
    waitForStableFrame(still, 10'000);
    const qint64 stillTook = start.msecsTo(sim.clock->nowValue);
    EXPECT_LT(stillTook, 10'000) << "a window that never moves needs no timeout";
    const QDateTime again = sim.clock->nowValue;
    waitForStableFrame(moving, 10'000);
    EXPECT_GE(again.msecsTo(sim.clock->nowValue), 10'000) << "a moving window runs to the timeout";
}

TEST_F(RunnerTest, AViewIsSteadyOnlyOnceItIsThereAndHoldsStill)
{
    // Each case's frame as the clock goes on; the wait gives up after 10 s.
    const Platform::ScreenRect placed{10, 10, 50, 50};
    struct Case {
        const char* name;
        std::function<std::optional<Platform::ScreenRect>(qint64 elapsed)> frame;
        bool steady;
        qint64 atLeast;
    };
    const Case cases[] = {
        {"there and still from the start", [&](qint64) { return std::optional(placed); }, true, 0},
        {"appears after 2 s, then holds",
         [&](qint64 elapsed) { return elapsed < 2000 ? std::nullopt : std::optional(placed); },
         true, 2000},
        {"never appears", [](qint64) { return std::optional<Platform::ScreenRect>(); }, false,
         10'000},
        {"keeps moving",
         [&](qint64 elapsed) {
             return std::optional(Platform::ScreenRect{double(elapsed), 10, 50, 50});
         },
         false, 10'000},
    };
    tick({}, 20);
    for (const Case& c : cases) {
        const QDateTime start = sim.clock->nowValue;
        const bool steady =
            waitForSteadyFrame(10'000, [&] { return c.frame(start.msecsTo(sim.clock->nowValue)); });
        const qint64 took = start.msecsTo(sim.clock->nowValue);
        EXPECT_EQ(steady, c.steady) << c.name;
        EXPECT_GE(took, c.atLeast) << c.name;
        if (c.steady) {
            EXPECT_LT(took, 10'000) << c.name << ": no need to wait for the timeout";
        }
    }
}

TEST_F(RunnerTest, CpuIsTheProcessTimeOverThePeriodAsAShareOfOneCore)
{
    tick([this] { sim.process->cpu += 0.05; });
    const double percent = processCPU(2000);
    // 0.05 s of CPU per 0.25 s of clock: a fifth of a core.
    EXPECT_NEAR(percent, 20.0, 1.0);
}

TEST_F(RunnerTest, WindowDiagnosticsSayWhenNothingIsKey)
{
    EXPECT_EQ(windowDiagnostics(), QStringLiteral("key: none; active: false; visible: "));
}

} // namespace FloatingCalculatorSelfTest
