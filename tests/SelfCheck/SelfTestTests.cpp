#include "AppSupport/CheckWaits.h"
#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "Currency/CurrencyModel.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "Privacy/PrivacyLockModel.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/SelfTest.h"
#include "Support/SimPlatform.h"
#include "Timer/TimerModel.h"
#include "WorldClock/WorldClockModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Inside the namespace, so its names win over those of the other suites built alongside.
namespace SelfTest {

namespace {

class SelfTestTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(store.isValid());
        setEnv(QStringLiteral("APP_STORE"), store.path());
    }
    QStringList lines() const
    {
        return QString::fromUtf8(sim.process->standardOutput).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList failures() const
    {
        return lines().filter(QRegularExpression(QStringLiteral("^FAIL ")));
    }
    void writeStoreFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(store.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir store;
};

} // namespace

TEST_F(SelfTestTest, CheckLinesCarryTheirDetailOnlyWhenTheyFail)
{
    struct Case {
        bool ok;
        QString detail;
        QString line;
    };
    const Case cases[] = {
        {true, QStringLiteral("unused"), QStringLiteral("PASS name")},
        {false, QString(), QStringLiteral("FAIL name")},
        {false, QStringLiteral("why"), QStringLiteral("FAIL name: why")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        sim.process->standardOutput.clear();
        Report report;
        int asked = 0;
        report.check(QStringLiteral("name"), c.ok, std::function<QString()>([&] {
                         ++asked;
                         return c.detail;
                     }));
        EXPECT_EQ(lines(), QStringList{c.line});
        EXPECT_EQ(asked, c.ok ? 0 : 1) << "a passing check never builds its detail";
        EXPECT_EQ(report.count(), 1);
        EXPECT_EQ(report.failures(), c.ok ? 0 : 1);
    }
}

TEST_F(SelfTestTest, TheSummaryCountsEveryCheckAndNamesTheFailures)
{
    Report report;
    EXPECT_EQ(report.summary(), QStringLiteral("SELFTEST PASS 0 checks"));
    for (int i = 0; i < 1200; ++i)
        report.check(QStringLiteral("c"), true);
    EXPECT_EQ(report.summary(), QStringLiteral("SELFTEST PASS 1200 checks")) << "no grouping";
    report.check(QStringLiteral("c"), false);
    EXPECT_EQ(report.summary(), QStringLiteral("SELFTEST FAIL 1 of 1201 checks"));
}

TEST_F(SelfTestTest, OnlyTheWholeArgumentStartsTheModeAndAnEmptyStoreIsRefused)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> store;
        QByteArray output;
        std::optional<int> status;
    };
    const Case cases[] = {
        {{}, std::nullopt, {}, std::nullopt},
        {{QStringLiteral("--selftestx")}, std::nullopt, {}, std::nullopt},
        {{QStringLiteral("--selftest")}, std::nullopt, refusal, 1},
        {{QStringLiteral("--selftest")}, QString(), refusal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        sim = Platform::sim::installSimulations();
        setArguments(c.arguments);
        if (c.store)
            setEnv(QStringLiteral("APP_STORE"), *c.store);
        QObject owner;
        SelfCheckContext context;
        context.owner = &owner;
        runIfRequested(context);
        QCoreApplication::processEvents();
        EXPECT_EQ(sim.process->standardOutput, c.output);
        EXPECT_EQ(sim.process->exitStatus, c.status);
        // Nothing ran to the end, so nothing may read as success.
        EXPECT_EQ(exitCode(), 1);
    }
}

TEST_F(SelfTestTest, AGroupThatOutrunsItsLimitFailsByName)
{
    Report report;
    runGroup(report, QStringLiteral("testQuick"),
             [this] { sim.clock->nowValue = sim.clock->nowValue.addSecs(120); });
    runGroup(report, QStringLiteral("testStuck"),
             [this] { sim.clock->nowValue = sim.clock->nowValue.addSecs(121); });
    EXPECT_EQ(lines(), QStringList{QStringLiteral("FAIL testStuck finished within 120 s")});
    EXPECT_EQ(report.count(), 1);
}

TEST_F(SelfTestTest, WaitsEndByTheClockNotByTheWall)
{
    QTimer advance;
    QObject::connect(&advance, &QTimer::timeout,
                     [this] { sim.clock->nowValue = sim.clock->nowValue.addSecs(30); });
    advance.start(1);
    int asked = 0;
    EXPECT_FALSE(CheckWaits::until([&asked] { return ++asked < 0; }, 120'000));
    EXPECT_GE(asked, 2);
    const QDateTime start = sim.clock->nowValue;
    CheckWaits::sleep(90'000);
    EXPECT_GE(start.secsTo(sim.clock->nowValue), 90);
    int left = 3;
    EXPECT_TRUE(CheckWaits::until([&left] { return --left == 0; }, 120'000));
}

TEST_F(SelfTestTest, FramesAndListsHaveOneWrittenForm)
{
    EXPECT_EQ(CheckText::frame(Platform::ScreenRect{10, 20, 30.5, 40}),
              QStringLiteral("{{10, 20}, {30.5, 40}}"));
    EXPECT_EQ(CheckText::frame(QRectF(-0.0, 4, 2.25, 0)), QStringLiteral("{{0, 4}, {2.25, 0}}"));
    EXPECT_EQ(CheckText::quotedList({QStringLiteral("a")}), QStringLiteral("[\"a\"]"));
    EXPECT_EQ(CheckText::quotedList({QStringLiteral("public.png"), QStringLiteral("x\"y")}),
              QStringLiteral("[\"public.png\", \"x\\\"y\"]"));
    EXPECT_EQ(CheckText::quotedList({}), QStringLiteral("[]"));
    EXPECT_EQ(CheckText::point({300, -12.5}), QStringLiteral("{300, -12.5}"));
}

// Each model test on a model of its own in the scratch store: its number of checks and the
// checks that fail.
TEST_F(SelfTestTest, EveryModelTestPassesOnAFreshModelAndCountsItsChecks)
{
    struct Case {
        const char* name;
        int checks;
        std::function<void(Report&)> run;
    };
    const QByteArray fourClocks =
        R"({"zones":[{"timeZoneIdentifier":"Europe/Paris","label":"Paris"},)"
        R"({"timeZoneIdentifier":"America/New_York","label":"New York"},)"
        R"({"timeZoneIdentifier":"Europe/London","label":"London"},)"
        R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}]})";
    const Case cases[] = {
        {"clipboard", 34,
         [this](Report& r) {
             ClipboardModel model(ClipboardStore::inMemory(), sim.pasteboard->general());
             testClipboard(r, model);
         }},
        {"kavoList", 8,
         [this](Report& r) {
             auto kavoStore = KavoListStore::inMemory();
             ClipboardModel clipboard(ClipboardStore::inMemory(), sim.pasteboard->general());
             KavoListModel model(kavoStore.get(), &clipboard);
             testKavoList(r, model);
         }},
        {"calendar", 14,
         [](Report& r) {
             CalendarModel model;
             testCalendar(r, model);
         }},
        {"timer", 9,
         [](Report& r) {
             TimerModel model;
             testTimer(r, model);
         }},
        {"currency", 12,
         [](Report& r) {
             CurrencyModel model;
             testCurrency(r, model);
         }},
        {"calculator", 10,
         [](Report& r) {
             CalculatorModel model;
             testCalculator(r, model);
         }},
        {"privacy", 9,
         [](Report& r) {
             PrivacyLockModel model;
             testPrivacy(r, model);
         }},
        {"backgroundCallbacks", 4,
         [](Report& r) { testBackgroundCallbacks(r, [] { return 16 | 8 | 2; }); }},
        {"kavoDock", 11,
         [](Report& r) {
             KavoDockModel model;
             testKavoDock(r, model);
         }},
        {"worldClock", 17,
         [&](Report& r) {
             writeStoreFile(QStringLiteral("WorldClock.json"), fourClocks);
             WorldClockModel model;
             testWorldClock(r, model);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->standardOutput.clear();
        Report report;
        c.run(report);
        EXPECT_EQ(failures(), QStringList());
        EXPECT_EQ(report.count(), c.checks);
        EXPECT_EQ(lines().size(), c.checks);
    }
}

// The fixtures are relative to now: the calendar's checks hold at any time of the day, the
// last half hour before midnight included, when "soon" would start tomorrow.
TEST_F(SelfTestTest, TheCalendarChecksHoldLateInTheEvening)
{
    CalendarModel model;
    sim.clock->nowValue = QDateTime(QDate(2026, 12, 16), QTime(23, 45), model.timeZone());
    Report report;
    testCalendar(report, model);
    EXPECT_EQ(failures(), QStringList());
}

TEST_F(SelfTestTest, AFailedCheckNeverStopsTheTestsThatFollowIt)
{
    struct Case {
        const char* name;
        int checks;
        QStringList failing;
        std::function<void(Report&)> run;
    };
    const Case cases[] = {
        {"a lock already on",
         9,
         {QStringLiteral("FAIL locking is off by default for both modules"),
          QStringLiteral("FAIL an unlocked module reports unlocked with no prior authentication")},
         [](Report& r) {
             {
                 PrivacyLockModel earlier;
                 earlier.setClipboardLockEnabled(true);
             }
             PrivacyLockModel model;
             testPrivacy(r, model);
         }},
        // A single clock: the two reorder checks are not printed at all.
        {"one clock",
         15,
         {QStringLiteral("FAIL the default clocks are four, with no duplicates")},
         [this](Report& r) {
             writeStoreFile(QStringLiteral("WorldClock.json"),
                            R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}]})");
             WorldClockModel model;
             testWorldClock(r, model);
         }},
        {"a converter switched off",
         12,
         {QStringLiteral("FAIL Currency defaults to enabled")},
         [](Report& r) {
             CurrencyModel model;
             model.setEnabled(false);
             testCurrency(r, model);
         }},
        // Switching off a dock that is already off changes nothing, so the kept item stays.
        {"a dock already off",
         11,
         {QStringLiteral("FAIL turning Kavo Dock off empties it")},
         [](Report& r) {
             KavoDockModel model;
             model.setEnabled(false);
             testKavoDock(r, model);
             EXPECT_FALSE(model.isEnabled());
             EXPECT_EQ(model.count(), 1);
         }},
        {"no presentation answer",
         4,
         {QStringLiteral("FAIL a notification's presentation is answered off the main thread "
                         "(Timer alert while in front)")},
         [](Report& r) { testBackgroundCallbacks(r, [] { return 0; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->standardOutput.clear();
        Report report;
        c.run(report);
        EXPECT_EQ(failures(), c.failing);
        EXPECT_EQ(report.count(), c.checks);
    }
}

// The dock's test leaves the dock empty and switched as it found it, the switch saved, and no
// trace of the retired store it planted; a store left behind fails its check.
TEST_F(SelfTestTest, TheDockTestCleansUpAfterItselfAndCatchesAStoreLeftBehind)
{
    {
        KavoDockModel model;
        Report report;
        testKavoDock(report, model);
        EXPECT_EQ(report.failures(), 0);
        EXPECT_TRUE(model.items().isEmpty());
        EXPECT_TRUE(model.isEnabled());
        EXPECT_FALSE(QFile::exists(store.filePath(QStringLiteral("KavoDockRetired"))));
    }
    EXPECT_TRUE(KavoDockModel().isEnabled()) << "the switch is saved back on";

    // Something at the store's path that a file removal cannot delete stays, and is reported.
    ASSERT_TRUE(
        QDir().mkpath(store.filePath(QStringLiteral("KavoDockRetired/KavoDockSynced.store"))));
    sim.process->standardOutput.clear();
    KavoDockModel model;
    Report report;
    testKavoDockStaysLocal(report, model);
    EXPECT_EQ(report.count(), 2);
    EXPECT_EQ(failures(),
              QStringList{QStringLiteral("FAIL the retired Kavo Dock sync store is removed")});
    EXPECT_FALSE(QFile::exists(store.filePath(QStringLiteral("KavoDockRetired"))));
}

} // namespace SelfTest
