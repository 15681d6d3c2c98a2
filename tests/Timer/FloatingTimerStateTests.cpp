#include "Timer/FloatingTimerState.h"
#include "Timer/TimerModel.h"
#include "TimerFixture.h"

#include <QKeyEvent>

#include <functional>
#include <limits>

using TimerKit::TimerAlertSound;

class FloatingTimerStateTest : public TimerFixture {
protected:
    void TearDown() override
    {
        FloatingTimerState::resetSharedForTesting();
        TimerFixture::TearDown();
    }
    FloatingTimerState& state() { return FloatingTimerState::shared(); }
    bool press(TimerModel& model, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return FloatingTimerState::handleKey(event, model);
    }
};

TEST_F(FloatingTimerStateTest, SplitsADurationIntoTheWheels)
{
    struct Case {
        double seconds;
        int h, m, s;
    };
    const Case cases[] = {
        {3723, 1, 2, 3},
        {90, 0, 1, 30},
        {89.5, 0, 1, 30},
        {89.4, 0, 1, 29},
        {-5, 0, 0, 0},
        {90000, 23, 0, 0},
        {100000, 23, 46, 40},
        {1e300, 23, 46, 40},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        state().setSetupDuration(c.seconds);
        EXPECT_EQ(state().hours(), c.h);
        EXPECT_EQ(state().minutes(), c.m);
        EXPECT_EQ(state().seconds(), c.s);
    }
    state().setSetupDuration(3723);
    EXPECT_EQ(state().setupDuration(), 3723);
}

TEST_F(FloatingTimerStateTest, SpaceStartsPausesResumesAndRResets)
{
    TimerModel model;
    EXPECT_EQ(state().mode(), FloatingTimerState::Mode::timer);
    EXPECT_EQ(state().setupName(), QStringLiteral("Pomodoro (25m)"));
    EXPECT_TRUE(state().setupVisible());
    state().setSetupDuration(8);
    state().setSetupSound(TimerAlertSound::hero);
    ASSERT_TRUE(press(model, Qt::Key_Space));
    ASSERT_EQ(model.sessions().size(), 1);
    EXPECT_EQ(state().focusedID(), model.sessions()[0].id());
    EXPECT_FALSE(state().setupVisible());
    press(model, Qt::Key_Space);
    EXPECT_TRUE(model.sessions()[0].isPaused());
    press(model, Qt::Key_Space);
    EXPECT_FALSE(model.sessions()[0].isPaused());

    state().setSetupDuration(60);
    state().setSetupName(QStringLiteral("Other"));
    EXPECT_FALSE(press(model, Qt::Key_R, Qt::ControlModifier));
    EXPECT_FALSE(press(model, Qt::Key_Space, Qt::ControlModifier));
    EXPECT_TRUE(press(model, Qt::Key_R, Qt::ShiftModifier));
    EXPECT_TRUE(model.sessions().isEmpty());
    EXPECT_EQ(state().setupDuration(), 8);
    // Named by its duration, it comes back unnamed and keeps following the wheels.
    EXPECT_EQ(state().setupName(), QString());
    EXPECT_EQ(state().countdownName(), QStringLiteral("Timer (8s)"));
    EXPECT_EQ(state().setupSound(), TimerAlertSound::hero);
    EXPECT_FALSE(state().focusedID());
    EXPECT_TRUE(press(model, Qt::Key_R)); // nothing focused: handled, nothing changes
    EXPECT_FALSE(press(model, Qt::Key_A));
}

TEST_F(FloatingTimerStateTest, ACountdownIsNamedByItsDurationUnlessANamedPresetOrTheUserNamedIt)
{
    struct Case {
        const char* how;
        std::function<void(FloatingTimerState&)> setUp;
        const char* name;
    };
    const Case cases[] = {
        {"the wheels from the first setup",
         [](FloatingTimerState& s) {
             s.setSeconds(10);
             s.setMinutes(0);
         },
         "Timer (10s)"},
        {"the first setup untouched", [](FloatingTimerState&) {}, "Pomodoro (25m)"},
        {"a built-in preset",
         [](FloatingTimerState& s) { s.applyPreset(QStringLiteral("Short Break (5m)"), 300, {}); },
         "Short Break (5m)"},
        {"a built-in preset, then the wheels",
         [](FloatingTimerState& s) {
             s.applyPreset(QStringLiteral("Short Break (5m)"), 300, {});
             s.setHours(1);
         },
         "Timer (1h 5m)"},
        {"a saved preset",
         [](FloatingTimerState& s) { s.applyPreset(QStringLiteral("Tea"), 185, {}); }, "Tea"},
        {"a typed name, then the wheels",
         [](FloatingTimerState& s) {
             s.setSetupName(QStringLiteral("Oven"));
             s.setMinutes(2);
             s.setSeconds(5);
         },
         "Oven"},
        {"a name typed away",
         [](FloatingTimerState& s) {
             s.setSetupName(QString());
             s.setMinutes(1);
             s.setSeconds(30);
         },
         "Timer (1m 30s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FloatingTimerState::resetSharedForTesting();
        TimerModel model;
        c.setUp(state());
        state().startFromSetup(model);
        ASSERT_EQ(model.sessions().size(), 1);
        EXPECT_EQ(model.sessions().first().name(), QString::fromUtf8(c.name));
        // The dial previews the same name before the start.
        state().reset(model);
        EXPECT_EQ(state().countdownName(), QString::fromUtf8(c.name));
    }
}

TEST_F(FloatingTimerStateTest, ThePrimaryActionFollowsTheFocusedSession)
{
    TimerModel model;
    state().setSetupDuration(0);
    state().primaryAction(model, model.now());
    EXPECT_TRUE(model.sessions().isEmpty()); // nothing to count down

    state().setSetupDuration(5);
    state().setSetupName(QString());
    state().primaryAction(model, model.now());
    EXPECT_EQ(model.sessions()[0].name(), QStringLiteral("Timer (5s)"));
    advance(6);
    state().primaryAction(model, model.now()); // finished: reset
    EXPECT_TRUE(model.sessions().isEmpty());
    EXPECT_EQ(state().setupName(), QString());
    EXPECT_EQ(state().setupDuration(), 5);

    state().startStopwatch(model);
    EXPECT_EQ(model.sessions()[0].name(), QStringLiteral("Stopwatch"));
    state().reset(model);
    EXPECT_EQ(state().mode(), FloatingTimerState::Mode::stopwatch);
    EXPECT_TRUE(model.sessions().isEmpty());
}

TEST_F(FloatingTimerStateTest, SavesPresetsTrimmedReplacingByNameAndRefusesBlanks)
{
    TimerModel model;
    ASSERT_TRUE(state().savePreset(QStringLiteral("  Focus\t"), 1500, std::nullopt));
    ASSERT_TRUE(state().savePreset(QStringLiteral("Tea"), 180, TimerAlertSound::glass));
    const auto later = state().savePreset(QStringLiteral("focus"), 900, std::nullopt);
    ASSERT_TRUE(later);
    ASSERT_EQ(state().userPresets().size(), 2);
    EXPECT_EQ(state().userPresets()[0].name, QStringLiteral("Tea"));
    EXPECT_EQ(state().userPresets()[1], *later);
    for (const auto& [name, duration] : QList<std::pair<QString, double>>{
             {QStringLiteral(" \u00A0 "), 60},
             {QStringLiteral("Zero"), 0},
             {QStringLiteral("Inf"), std::numeric_limits<double>::infinity()},
             {QStringLiteral("NaN"), std::numeric_limits<double>::quiet_NaN()}}) {
        EXPECT_FALSE(state().savePreset(name, duration, std::nullopt)) << name.toStdString();
    }
    EXPECT_EQ(TimerKit::TimerPresetStore::load(state().presetsPath()).presets,
              state().userPresets());

    // Saved from a focused countdown: its own length and sound, whatever the setup holds.
    state().applyPreset(QStringLiteral("Egg"), 30, TimerAlertSound::hero);
    state().startFromSetup(model);
    state().applyPreset(QStringLiteral("X"), 99, std::nullopt);
    EXPECT_EQ(state().durationAndSoundToSave(model),
              std::make_pair(30.0, std::optional(TimerAlertSound::hero)));
}

TEST_F(FloatingTimerStateTest, AnUnreadablePresetsFileStartsEmptyAndIsMovedAsideAtTheFirstSave)
{
    const QString path = TimerKit::TimerPresetStore::url(dataDirectory());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[{\"id\":\"6F1C2B9A-3D4E-4F50-8A6B-7C8D9E0F1A2B\",\"name\":\"T\","
                   "\"duration\":1e400}]");
    }
    EXPECT_TRUE(state().userPresets().isEmpty());
    state().savePreset(QStringLiteral("New"), 60, std::nullopt);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".unreadable")));
    EXPECT_EQ(TimerKit::TimerPresetStore::load(path).presets.size(), 1);
}
