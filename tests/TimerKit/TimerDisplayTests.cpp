#include "TimerKit/TimerAlertSound.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TimerKit;

namespace {

constexpr double t0 = 750000000.0;
const QString dot = QStringLiteral(" \u00B7 ");

} // namespace

TEST(TimerDisplay, ClockTextRoundsAndSwitchesToHoursAtOneHour)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00"},         {0.4, "0:00"},        {-0.5, "0:00"},    {-3, "0:00"},
        {-100000, "0:00"},   {59.4, "0:59"},       {59.5, "1:00"},    {125, "2:05"},
        {3599.4, "59:59"},   {3599.5, "1:00:00"},  {3600, "1:00:00"}, {36000, "10:00:00"},
        {90061, "25:01:01"}, {3661.49, "1:01:01"}, {600, "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimerDisplay::text(c.seconds), QString::fromUtf8(c.text));
    }
}

TEST(TimerDisplay, ClockTextOfNonFiniteOrHugeValuesIsSafe)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TimerDisplay::text(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0:00"));
    EXPECT_EQ(TimerDisplay::text(-inf), QStringLiteral("0:00"));
    // Clamped to TimerSession::safeLimit (1e11 s) before rounding.
    EXPECT_EQ(TimerDisplay::text(inf), QStringLiteral("27777777:46:40"));
    EXPECT_EQ(TimerDisplay::text(1e300), QStringLiteral("27777777:46:40"));
}

TEST(TimerDisplay, ValueFollowsStateAndKind)
{
    auto paused = TimerSession::countdown({}, 100, t0);
    paused.pause(t0 + 30);
    struct Case {
        const char* what;
        TimerSession session;
        double now;
        double value;
    };
    const Case cases[] = {
        {"running countdown", TimerSession::countdown({}, 100, t0), t0 + 40, 60},
        {"ended countdown", TimerSession::countdown({}, 100, t0), t0 + 140, -40},
        {"paused countdown", paused, t0 + 1000, 70},
        {"running stopwatch", TimerSession::stopwatch({}, t0), t0 + 12.5, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(TimerDisplay::value(c.session, c.now), c.value);
    }
}

TEST(TimerDisplay, IconTextIsNameSeparatorAndClock)
{
    struct Case {
        const char* what;
        std::optional<TimerSession> session;
        double now;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"Tea with 65 s left", TimerSession::countdown(QStringLiteral("Tea"), 300, t0), t0 + 235,
         QStringLiteral("Tea") + dot + QStringLiteral("1:05")},
        {"empty name", TimerSession::countdown({}, 5, t0), t0, dot + QStringLiteral("0:05")},
        {"ended and running", TimerSession::countdown(QStringLiteral("Eggs"), 5, t0), t0 + 60,
         QStringLiteral("Eggs") + dot + QStringLiteral("0:00")},
        {"stopwatch", TimerSession::stopwatch(QStringLiteral("Run"), t0), t0 + 3725,
         QStringLiteral("Run") + dot + QStringLiteral("1:02:05")},
        {"no session", std::nullopt, t0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TimerDisplay::iconText(c.session, c.now), c.text);
    }
}

TEST(ActiveTimerSelection, MostUrgentPrefersTheNearestRunningCountdown)
{
    const auto longOne = TimerSession::countdown(QStringLiteral("long"), 600, t0);
    const auto shortOne = TimerSession::countdown(QStringLiteral("short"), 60, t0);
    auto shortPaused = shortOne;
    shortPaused.pause(t0 + 1);
    const auto twin = TimerSession::countdown(QStringLiteral("twin"), 60, t0);
    const auto watch = TimerSession::stopwatch(QStringLiteral("watch"), t0);
    const auto watch2 = TimerSession::stopwatch(QStringLiteral("watch2"), t0);
    auto watchPaused = watch;
    watchPaused.pause(t0 + 1);
    const auto ended = TimerSession::countdown(QStringLiteral("ended"), 1, t0);
    const auto atZero = TimerSession::countdown(QStringLiteral("atZero"), 10, t0);

    struct Case {
        const char* what;
        QList<TimerSession> sessions;
        double now;
        std::optional<QString> chosen;
    };
    const Case cases[] = {
        {"600 s and 60 s left", {longOne, shortOne}, t0, QStringLiteral("short")},
        {"the nearer one paused", {longOne, shortPaused}, t0 + 5, QStringLiteral("long")},
        {"equal targets", {shortOne, twin}, t0, QStringLiteral("short")},
        {"stopwatch listed first", {watch, longOne}, t0, QStringLiteral("long")},
        {"two stopwatches", {watch, watch2}, t0, QStringLiteral("watch")},
        {"paused stopwatch skipped", {watchPaused, watch2}, t0, QStringLiteral("watch2")},
        {"ended countdown gives way to a stopwatch",
         {ended, watch2},
         t0 + 5,
         QStringLiteral("watch2")},
        {"only paused and ended", {watchPaused, shortPaused, ended, atZero}, t0 + 10, std::nullopt},
        {"empty", {}, t0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chosen = ActiveTimerSelection::mostUrgent(c.sessions, c.now);
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->name(), *c.chosen);
        }
    }
    // The menu bar shows no text when nothing is chosen.
    EXPECT_FALSE(TimerDisplay::iconText(ActiveTimerSelection::mostUrgent({ended}, t0 + 5), t0 + 5));
}

TEST(TimerAlertSound, RawValuesMatchExactly)
{
    struct Case {
        const char* raw;
        std::optional<TimerAlertSound> sound;
    };
    const Case cases[] = {
        {"Ping", TimerAlertSound::ping},
        {"Basso", TimerAlertSound::basso},
        {"Tink", TimerAlertSound::tink},
        {"ping", std::nullopt},
        {"", std::nullopt},
        {"Ping ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(TimerAlertSounds::fromRawValue(QString::fromUtf8(c.raw)), c.sound);
    }
    EXPECT_EQ(TimerAlertSounds::defaultSound, TimerAlertSound::ping);

    const char* const order[] = {"Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
                                 "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"};
    const auto& all = TimerAlertSounds::all();
    ASSERT_EQ(all.size(), std::size(order));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(TimerAlertSounds::rawValue(all[i]), QString::fromUtf8(order[i]));
        EXPECT_EQ(TimerAlertSounds::displayName(all[i]), QString::fromUtf8(order[i]));
        EXPECT_EQ(TimerAlertSounds::fromRawValue(QString::fromUtf8(order[i])), all[i]);
    }
}

TEST(TimerPreset, BuiltInPresets)
{
    struct Case {
        TimerPreset preset;
        const char* id;
        const char* title;
        double duration;
    };
    const Case cases[] = {
        {TimerPreset::pomodoro, "pomodoro", "Pomodoro (25m)", 1500},
        {TimerPreset::shortBreak, "shortBreak", "Short Break (5m)", 300},
        {TimerPreset::longSession, "longSession", "Long Session (50m)", 3000},
        {TimerPreset::longBreak, "longBreak", "Long Break (10m)", 600},
    };
    const auto& all = TimerPresets::all();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(all[i], c.preset);
        EXPECT_EQ(TimerPresets::id(c.preset), QString::fromUtf8(c.id));
        EXPECT_EQ(TimerPresets::rawValue(c.preset), QString::fromUtf8(c.id));
        EXPECT_EQ(TimerPresets::title(c.preset), QString::fromUtf8(c.title));
        EXPECT_EQ(TimerPresets::duration(c.preset), c.duration);
        EXPECT_EQ(TimerPresets::fromRawValue(QString::fromUtf8(c.id)), c.preset);
    }
    EXPECT_FALSE(TimerPresets::fromRawValue(QStringLiteral("Pomodoro (25m)")));
    EXPECT_FALSE(TimerPresets::fromRawValue(QStringLiteral("Pomodoro")));
}
