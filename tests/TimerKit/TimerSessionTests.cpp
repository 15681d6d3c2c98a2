#include "TimerKit/ReferenceDate.h"
#include "TimerKit/TimerSession.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimerKit;

namespace {

constexpr double t0 = 750000000.0; // an instant in 2024
const QUuid fixedId = QUuid::fromString(QStringLiteral("6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B"));

} // namespace

TEST(TimerSession, FactoriesStartRunning)
{
    const auto tea = TimerSession::countdown(QStringLiteral("Tea"), 300, t0, fixedId);
    EXPECT_EQ(tea.id(), fixedId);
    EXPECT_EQ(tea.name(), QStringLiteral("Tea"));
    ASSERT_TRUE(tea.countdownKind());
    EXPECT_EQ(tea.countdownKind()->duration, 300);
    EXPECT_EQ(tea.countdownKind()->target, t0 + 300);
    EXPECT_FALSE(tea.isPaused());
    EXPECT_FALSE(tea.notifiedCompletion());
    EXPECT_FALSE(tea.alertSound());

    const auto watch = TimerSession::stopwatch(QStringLiteral("Run"), t0, fixedId);
    ASSERT_TRUE(watch.stopwatchKind());
    EXPECT_EQ(watch.stopwatchKind()->start, t0);
    EXPECT_FALSE(watch.alertSound());

    EXPECT_NE(TimerSession::countdown({}, 1, t0).id(), TimerSession::countdown({}, 1, t0).id());
}

TEST(TimerSession, QueriesFollowKindAndState)
{
    struct Case {
        const char* what;
        TimerSession session;
        double now;
        bool finished;
        double remaining;
        double elapsed;
    };
    const Case cases[] = {
        {"running countdown", TimerSession::countdown({}, 60, t0), t0 + 20, false, 40, 0},
        {"countdown at its target", TimerSession::countdown({}, 60, t0), t0 + 60, true, 0, 0},
        {"countdown after its target", TimerSession::countdown({}, 60, t0), t0 + 70, true, -10, 0},
        {"zero duration at creation", TimerSession::countdown({}, 0, t0), t0, true, 0, 0},
        {"negative duration", TimerSession::countdown({}, -5, t0), t0, true, -5, 0},
        {"paused countdown past zero",
         TimerSession(fixedId, {}, TimerSession::Countdown{60, t0}, -3.0), t0 + 100, false, -3, 0},
        {"running stopwatch", TimerSession::stopwatch({}, t0), t0 + 42, false, 0, 42},
        {"paused stopwatch", TimerSession(fixedId, {}, TimerSession::Stopwatch{t0}, 7.5), t0 + 100,
         false, 0, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.session.isFinished(c.now), c.finished);
        EXPECT_DOUBLE_EQ(c.session.remaining(c.now), c.remaining);
        EXPECT_DOUBLE_EQ(c.session.elapsed(c.now), c.elapsed);
    }
}

TEST(TimerSession, PauseAndResumeContinueTheFrozenValue)
{
    // Paused 12.4 s before its target, resumed 100 s later.
    auto countdown = TimerSession::countdown({}, 300, t0);
    const double pauseAt = t0 + 300 - 12.4;
    countdown.pause(pauseAt);
    ASSERT_TRUE(countdown.pausedValue());
    EXPECT_NEAR(*countdown.pausedValue(), 12.4, 1e-6);
    countdown.resume(pauseAt + 100);
    EXPECT_FALSE(countdown.isPaused());
    EXPECT_NEAR(countdown.countdownKind()->target, pauseAt + 100 + 12.4, 1e-6);
    EXPECT_EQ(countdown.countdownKind()->duration, 300);

    // A stopwatch that ran 42 s continues from 42.
    auto watch = TimerSession::stopwatch({}, t0);
    watch.pause(t0 + 42);
    EXPECT_EQ(watch.pausedValue(), 42.0);
    watch.resume(t0 + 500);
    EXPECT_DOUBLE_EQ(watch.elapsed(t0 + 510), 52);

    // Paused 3 s after its end: -3, never finished while paused.
    auto late = TimerSession::countdown({}, 10, t0);
    late.pause(t0 + 13);
    EXPECT_EQ(late.pausedValue(), -3.0);
    EXPECT_FALSE(late.isFinished(t0 + 1000));
    EXPECT_EQ(late.remaining(t0 + 1000), -3);
    late.resume(t0 + 2000);
    EXPECT_TRUE(late.isFinished(t0 + 2000));
}

TEST(TimerSession, PauseTwiceKeepsTheFirstValueAndResumeOfARunningSessionDoesNothing)
{
    auto countdown = TimerSession::countdown({}, 100, t0);
    countdown.pause(t0 + 10);
    countdown.pause(t0 + 50);
    EXPECT_EQ(countdown.pausedValue(), 90.0);

    auto running = TimerSession::countdown({}, 100, t0);
    const auto before = running;
    running.resume(t0 + 50);
    EXPECT_EQ(running, before);
}

TEST(TimerSession, MarkNotifiedReturnsTrueExactlyOnce)
{
    struct Step {
        const char* what;
        enum { mark, pause, resume } action;
        double at;
        bool expected;
    };
    const Step steps[] = {
        {"0.001 s before the target", Step::mark, t0 + 59.999, false},
        {"at the target", Step::mark, t0 + 60, true},
        {"later", Step::mark, t0 + 61, false},
        {"pause", Step::pause, t0 + 62, false},
        {"while paused", Step::mark, t0 + 63, false},
        {"resume", Step::resume, t0 + 64, false},
        {"after resuming", Step::mark, t0 + 65, false},
    };
    auto session = TimerSession::countdown({}, 60, t0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.action) {
        case Step::mark:
            EXPECT_EQ(session.markNotifiedIfJustFinished(step.at), step.expected);
            break;
        case Step::pause:
            session.pause(step.at);
            break;
        case Step::resume:
            session.resume(step.at);
            break;
        }
    }
    EXPECT_TRUE(session.notifiedCompletion());

    auto watch = TimerSession::stopwatch({}, t0);
    EXPECT_FALSE(watch.markNotifiedIfJustFinished(t0 + 1e6));
    auto paused = TimerSession::countdown({}, 1, t0);
    paused.pause(t0 + 5);
    EXPECT_FALSE(paused.markNotifiedIfJustFinished(t0 + 10));
    auto zero = TimerSession::countdown({}, 0, t0);
    EXPECT_TRUE(zero.markNotifiedIfJustFinished(t0));
}

TEST(TimerSession, EqualityComparesEveryField)
{
    const auto base = TimerSession(fixedId, QStringLiteral("A"), TimerSession::Countdown{10, t0});
    struct Case {
        const char* what;
        TimerSession other;
        bool equal;
    };
    const Case cases[] = {
        {"same", TimerSession(fixedId, QStringLiteral("A"), TimerSession::Countdown{10, t0}), true},
        {"name", TimerSession(fixedId, QStringLiteral("B"), TimerSession::Countdown{10, t0}),
         false},
        {"id",
         TimerSession(QUuid::createUuid(), QStringLiteral("A"), TimerSession::Countdown{10, t0}),
         false},
        {"duration", TimerSession(fixedId, QStringLiteral("A"), TimerSession::Countdown{11, t0}),
         false},
        {"kind", TimerSession(fixedId, QStringLiteral("A"), TimerSession::Stopwatch{t0}), false},
        {"paused", TimerSession(fixedId, QStringLiteral("A"), TimerSession::Countdown{10, t0}, 1.0),
         false},
        {"notified",
         TimerSession(fixedId, QStringLiteral("A"), TimerSession::Countdown{10, t0}, {}, true),
         false},
        {"sound",
         TimerSession(fixedId, QStringLiteral("A"), TimerSession::Countdown{10, t0}, {}, false,
                      TimerAlertSound::ping),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base == c.other, c.equal);
    }
}

TEST(TimerSession, NonFiniteNumbersNeverEnterASession)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double limit = TimerSession::safeLimit;
    struct Case {
        const char* what;
        double duration;
        double start;
        double expectedDuration;
        double expectedTarget;
    };
    const Case cases[] = {
        {"infinite duration", inf, t0, limit, limit},
        {"negative infinite duration", -inf, t0, -limit, -limit + t0},
        {"NaN duration", nan, t0, 0, t0},
        {"NaN start", 60, nan, 60, 60},
        {"huge duration", 1e300, t0, limit, limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto session = TimerSession::countdown({}, c.duration, c.start);
        EXPECT_EQ(session.countdownKind()->duration, c.expectedDuration);
        EXPECT_EQ(session.countdownKind()->target, c.expectedTarget);
    }

    auto paused = TimerSession::countdown({}, 60, t0);
    paused.pause(nan);
    ASSERT_TRUE(paused.pausedValue());
    EXPECT_TRUE(std::isfinite(*paused.pausedValue()));
    paused.resume(inf);
    EXPECT_TRUE(std::isfinite(paused.countdownKind()->target));

    auto watch = TimerSession::stopwatch({}, t0);
    watch.pause(inf);
    EXPECT_EQ(watch.pausedValue(), limit);

    const TimerSession made(fixedId, {}, TimerSession::Countdown{nan, inf}, -inf);
    EXPECT_EQ(made.countdownKind()->duration, 0);
    EXPECT_EQ(made.countdownKind()->target, limit);
    EXPECT_EQ(made.pausedValue(), -limit);

    auto notYet = TimerSession::countdown({}, 60, t0);
    EXPECT_FALSE(notYet.isFinished(nan));
    EXPECT_FALSE(notYet.markNotifiedIfJustFinished(nan));
}

TEST(ReferenceDate, ConvertsBothWays)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(ReferenceDate::seconds(reference), 0);
    const QDateTime later(QDate(2024, 3, 31), QTime(12, 0, 0, 500), QTimeZone::utc());
    EXPECT_DOUBLE_EQ(ReferenceDate::seconds(later), 733579200.5);
    EXPECT_EQ(ReferenceDate::dateTime(733579200.5), later);
    EXPECT_FALSE(ReferenceDate::dateTime(std::numeric_limits<double>::infinity()).isValid());
}
