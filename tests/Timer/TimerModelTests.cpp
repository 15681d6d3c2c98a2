#include "Timer/TimerModel.h"
#include "TimerFixture.h"

#include <cmath>
#include <limits>

using TimerKit::TimerAlertSound;
using TimerKit::TimerSession;

class TimerModelTest : public TimerFixture {};

TEST_F(TimerModelTest, StartsWithDefaultsAndNoFile)
{
    TimerModel model;
    EXPECT_TRUE(model.isEnabled());
    EXPECT_TRUE(model.soundEnabled());
    EXPECT_EQ(model.alertSound(), TimerAlertSound::ping);
    EXPECT_TRUE(model.sessions().isEmpty());
    EXPECT_FALSE(model.isTicking()); // nothing runs, so nothing wakes up
    EXPECT_EQ(sim.defaults->standardSuite.writes, 0);
}

TEST_F(TimerModelTest, TwoEndsInOneTickPostTwoNoticesInOrderAndSaveOnce)
{
    TimerModel model;
    model.startCountdown(QStringLiteral("Tea"), 5, std::nullopt);
    model.startCountdown(QStringLiteral("Eggs"), 4, TimerAlertSound::submarine);
    model.startCountdown(QStringLiteral("Later"), 100, std::nullopt);
    advance(6);
    int changes = 0;
    QObject::connect(&model, &TimerModel::sessionsChanged, [&] { ++changes; });
    QFile::remove(timerFile());
    model.tick();
    EXPECT_EQ(postedBodies(), (QStringList{"Tea", "Eggs"}));
    for (const auto& r : sim.notifications->posted) {
        EXPECT_EQ(r.title, QStringLiteral("Timer Finished"));
        EXPECT_FALSE(r.sound); // the Timer plays its own sound
    }
    EXPECT_NE(sim.notifications->posted[0].identifier, sim.notifications->posted[1].identifier);
    EXPECT_EQ(sim.audioOutput->played(), (QStringList{"Ping", "Submarine"}));
    EXPECT_EQ(changes, 1);
    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored[0].notifiedCompletion());
    EXPECT_TRUE(stored[1].notifiedCompletion());
    EXPECT_FALSE(stored[2].notifiedCompletion());

    model.tick();
    EXPECT_EQ(sim.notifications->posted.size(), 2);
}

TEST_F(TimerModelTest, ACountdownThatEndedBeforeLaunchIsNoticedOnceAcrossRestarts)
{
    {
        TimerModel model;
        model.startCountdown(QStringLiteral("Bread"), 60, std::nullopt);
    }
    advance(3600); // the app was off for an hour
    {
        TimerModel model;
        EXPECT_TRUE(model.isTicking());
        model.tick();
        EXPECT_EQ(postedBodies(), QStringList{"Bread"});
        EXPECT_FALSE(model.isTicking()); // the only countdown has been noticed
    }
    TimerModel restarted;
    EXPECT_FALSE(restarted.isTicking());
    restarted.tick();
    EXPECT_EQ(sim.notifications->posted.size(), 1);
}

TEST_F(TimerModelTest, SwitchingTheTimerBackOnCatchesUp)
{
    TimerModel model;
    model.startCountdown(QStringLiteral("Tea"), 10, std::nullopt);
    model.setEnabled(false);
    EXPECT_FALSE(model.isTicking());
    EXPECT_EQ(sim.defaults->standardSuite.values.value("timer.enabled"), QJsonValue(false));
    advance(30);
    model.setEnabled(true);
    EXPECT_TRUE(model.isTicking());
    model.tick();
    EXPECT_EQ(postedBodies(), QStringList{"Tea"});
}

TEST_F(TimerModelTest, AClockJumpOfAnHourIsJudgedAgainstTheStoredEnd)
{
    TimerModel model;
    model.startCountdown(QStringLiteral("Roast"), 7200, std::nullopt);
    advance(3600);
    model.tick();
    EXPECT_TRUE(sim.notifications->posted.isEmpty());
    EXPECT_NEAR(model.sessions()[0].remaining(model.now()), 3600, 0.01);
    advance(3600);
    model.tick();
    EXPECT_EQ(postedBodies(), QStringList{"Roast"});
}

TEST_F(TimerModelTest, SoundsFollowTheSettingsAtTheEnd)
{
    struct Case {
        const char* label;
        bool soundOn;
        std::optional<TimerAlertSound> own;
        QStringList played;
    };
    const Case cases[] = {
        {"own sound", true, TimerAlertSound::hero, {"Hero"}},
        {"default at the end", true, std::nullopt, {"Glass"}},
        {"sound off", false, TimerAlertSound::hero, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sim.audioOutput->clips.clear();
        sim.notifications->posted.clear();
        TimerModel model;
        model.setSessions({});
        model.startCountdown(QStringLiteral("Tea"), 1, c.own);
        model.setAlertSound(TimerAlertSound::glass); // changed before it ends
        model.setSoundEnabled(c.soundOn);
        advance(2);
        model.tick();
        EXPECT_EQ(sim.audioOutput->played(), c.played);
        EXPECT_EQ(sim.notifications->posted.size(), 1);
    }
}

TEST_F(TimerModelTest, WithoutNotificationsTheEndIsStillMarkedSavedAndPlayed)
{
    sim.notifications->state = Platform::Notifications::Authorization::denied;
    TimerModel model;
    model.startCountdown(QStringLiteral("Tea"), 1, std::nullopt);
    advance(1);
    model.tick();
    EXPECT_TRUE(sim.notifications->posted.isEmpty());
    EXPECT_TRUE(model.sessions()[0].notifiedCompletion());
    EXPECT_TRUE(storedSessions()[0].notifiedCompletion());
    EXPECT_EQ(sim.audioOutput->played(), QStringList{"Ping"});
}

// The panels step aside, and the app comes forward, only for a prompt that will show: while the
// user has not decided. Once they have (on Linux, always), a Start left the timer's panel at the
// ordinary level, under the window the user went back to.
TEST_F(TimerModelTest, PermissionIsAskedOnceAndNeverInAnIsolatedRun)
{
    using Authorization = Platform::Notifications::Authorization;
    struct Case {
        Authorization decided;
        int stepAsides; // by the first countdown, in an isolated run and again in a plain one
    };
    for (const Case& c : {Case{Authorization::notDetermined, 1}, Case{Authorization::authorized, 0},
                          Case{Authorization::denied, 0}}) {
        SCOPED_TRACE(int(c.decided));
        TimerNotifier::shared().resetForTesting();
        SystemPrompt::resetForTesting();
        sim.process->environment.remove(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"));
        setEnv(QStringLiteral("APP_STORE"), dataDirectory());
        sim.notifications->state = c.decided;
        sim.notifications->authorizationRequests = 0;
        {
            TimerModel model;
            model.startCountdown(QStringLiteral("A"), 10, std::nullopt);
            model.startCountdown(QStringLiteral("B"), 10, std::nullopt);
            EXPECT_EQ(sim.notifications->authorizationRequests, 0);
            EXPECT_EQ(SystemPrompt::stepAsideCount(), c.stepAsides);
        }
        TimerNotifier::shared().resetForTesting();
        useVerifyDirectory();
        const int activations = sim.application->activations;
        TimerModel model;
        model.startStopwatch(QStringLiteral("S"));
        EXPECT_EQ(sim.notifications->authorizationRequests, 0);
        model.startCountdown(QStringLiteral("A"), 10, std::nullopt);
        model.startCountdown(QStringLiteral("B"), 10, std::nullopt);
        EXPECT_EQ(sim.notifications->authorizationRequests, 1);
        EXPECT_EQ(sim.application->activations, activations + c.stepAsides);
        EXPECT_EQ(SystemPrompt::stepAsideCount(), 2 * c.stepAsides);
        for (const auto& session : model.sessions())
            model.remove(session.id());
    }
}

TEST_F(TimerModelTest, RefusesDurationsThatAreNotNumbers)
{
    TimerModel model;
    for (const double d :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(model.startCountdown(QStringLiteral("Bad"), d, std::nullopt));
    }
    EXPECT_TRUE(model.sessions().isEmpty());
    EXPECT_FALSE(QFile::exists(timerFile()));
    EXPECT_EQ(sim.notifications->authorizationRequests, 0);
}

TEST_F(TimerModelTest, TicksOnlyWhileSomethingRunsThatNeedsIt)
{
    const double t = now();
    TimerSession notified(QUuid::createUuid(), "done", TimerSession::Countdown{5, t - 1}, {}, true);
    TimerSession pausedStopwatch = TimerSession::stopwatch("p", t);
    pausedStopwatch.pause(t);
    struct Case {
        const char* label;
        QList<TimerSession> sessions;
        bool enabled;
        bool ticking;
    };
    const Case cases[] = {
        {"nothing", {}, true, false},
        {"a running stopwatch", {TimerSession::stopwatch("s", t)}, true, true},
        {"a paused stopwatch", {pausedStopwatch}, true, false},
        {"a running countdown", {TimerSession::countdown("c", 60, t)}, true, true},
        {"a noticed countdown", {notified}, true, false},
        {"the Timer off", {TimerSession::stopwatch("s", t)}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TimerModel model;
        model.setEnabled(c.enabled);
        model.setSessions(c.sessions);
        EXPECT_EQ(model.isTicking(), c.ticking);
    }
}

TEST_F(TimerModelTest, EditsAddressSessionsByIdAndSave)
{
    TimerModel model;
    model.startStopwatch(QStringLiteral("Run"));
    const QUuid id = model.sessions()[0].id();
    advance(42);
    model.pause(id);
    EXPECT_EQ(storedSessions()[0].pausedValue(), 42);
    model.pause(QUuid::createUuid()); // nothing
    advance(10);
    model.resume(id);
    EXPECT_NEAR(model.sessions()[0].elapsed(model.now()), 42, 0.001);
    model.remove(id);
    EXPECT_TRUE(storedSessions().isEmpty());
    EXPECT_TRUE(QFile::exists(timerFile()));
}

TEST_F(TimerModelTest, ReadsTheSoundSettingsAndKeepsAnUnknownSoundString)
{
    sim.defaults->standardSuite.values.insert("timer.alertSound", "ping");
    sim.defaults->standardSuite.values.insert("timer.soundEnabled", false);
    TimerModel model;
    EXPECT_EQ(model.alertSound(), TimerAlertSound::ping);
    EXPECT_FALSE(model.soundEnabled());
    EXPECT_EQ(sim.defaults->standardSuite.values.value("timer.alertSound"), QJsonValue("ping"));
    model.setSoundEnabled(false);
    EXPECT_EQ(sim.defaults->standardSuite.writes, 1); // written even when unchanged
}

// The wall clock set under running timers, by hand or by a time service, moves neither a
// countdown's real end nor a stopwatch's count: the monotonic clock tells the setting from the
// time that passed, and the file keeps the moved instants for a restart.
TEST_F(TimerModelTest, ACountdownEndsAtItsRealInstantHoweverTheWallClockIsSet)
{
    const struct {
        const char* name;
        double setBy;
    } settings[] = {
        {"a year ahead", 365.0 * 86400},
        {"a day back", -86400},
        {"an hour ahead", 3600},
        {"ten minutes back", -600},
    };
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.name);
        QFile::remove(timerFile());
        sim.notifications->posted.clear();
        sim.clock->monotonicValue = 5'000'000;
        const auto pass = [&](double seconds) { // real time: both clocks go on
            advance(seconds);
            *sim.clock->monotonicValue += qint64(seconds * 1000);
        };
        {
            TimerModel model;
            model.startCountdown(QStringLiteral("Tea"), 600, std::nullopt);
            model.startStopwatch(QStringLiteral("Run"));
            pass(100);
            model.tick();
            advance(setting.setBy); // the setting: the wall clock alone jumps
            pass(1);
            model.tick();
            EXPECT_TRUE(sim.notifications->posted.isEmpty());
            EXPECT_NEAR(model.sessions()[0].remaining(model.now()), 499, 0.01);
            EXPECT_NEAR(model.sessions()[1].elapsed(model.now()), 101, 0.01);
            pass(497);
            model.tick();
            EXPECT_TRUE(sim.notifications->posted.isEmpty()) << "it rang early";
        }
        // A restart reads the moved end against the wall clock as it now is.
        TimerModel restarted;
        EXPECT_NEAR(restarted.sessions()[0].remaining(restarted.now()), 2, 0.01);
        pass(2);
        restarted.tick();
        EXPECT_EQ(postedBodies(), QStringList{"Tea"});
    }
}

// A small correction (a time service's step, a late tick) is taken as it comes: the timers
// follow the wall clock and nothing is saved for it.
TEST_F(TimerModelTest, ASmallCorrectionOfTheWallClockMovesNothing)
{
    sim.clock->monotonicValue = 1'000;
    TimerModel model;
    model.startCountdown(QStringLiteral("Tea"), 60, std::nullopt);
    const double target = model.sessions()[0].countdownKind()->target;
    advance(1.5);
    model.tick();
    EXPECT_EQ(model.sessions()[0].countdownKind()->target, target);
    EXPECT_EQ(storedSessions()[0].countdownKind()->target, target);
}
