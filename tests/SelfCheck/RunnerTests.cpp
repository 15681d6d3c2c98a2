#include "Platform/sim/SimPrivacyServices.h"
#include "Platform/sim/SimWindowing.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "Support/SimPlatform.h"

#include <QTimer>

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
    void tick(std::function<void()> each = {})
    {
        QObject::connect(&ticking, &QTimer::timeout, [this, each] {
            sim.clock->nowValue = sim.clock->nowValue.addMSecs(250);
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
    runStep(QStringLiteral("timerChecks"), noContext());
    runStep(QStringLiteral("nothingByThisName"), noContext());
    EXPECT_EQ(lines(),
              (QStringList{QStringLiteral("FLOATTEST INFO timerChecks not built yet"),
                           QStringLiteral("FLOATTEST INFO nothingByThisName not built yet")}));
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

} // namespace FloatingCalculatorSelfTest
