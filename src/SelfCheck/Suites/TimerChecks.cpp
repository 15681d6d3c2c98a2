// The floating Timer driven as its controls and keys drive it: the countdown's life and end,
// the stopwatch, where it opens among the other tools, its accent colour, then the setup
// wheels, presets, a second timer and an older Timer.json. The suites clear the timer's
// sessions and presets, so they run only in a scratch store.

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Notifications.h"
#include "Platform/Platform.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerNotifier.h"
#include "Timer/TimerSounds.h"
#include "TimerKit/TimerStore.h"
#include "TimerKit/UserTimerPreset.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QScopeGuard>

#include <cmath>

namespace FloatingCalculatorSelfTest {

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;
using TimerKit::TimerAlertSound;
using TimerKit::TimerSession;
using Mode = FloatingTimerState::Mode;
using TimerPosition = FloatingOpeningPosition;
using TimerPositionChoice = FloatingToolSettings::PositionChoice;

// Seconds as a detail writes them: the shortest text that reads back.
QString seconds(double value)
{
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

void removeAllSessions(TimerModel& model)
{
    const auto sessions = model.sessions();
    for (const TimerSession& session : sessions)
        model.remove(session.id());
}

double remainingOf(const FloatingTimerState& state, const TimerModel& model)
{
    const auto session = state.focused(model);
    return session ? session->remaining(model.now()) : -1;
}

double elapsedOf(const FloatingTimerState& state, const TimerModel& model)
{
    const auto session = state.focused(model);
    return session ? session->elapsed(model.now()) : -1;
}

// A key typed into the timer's panel, straight to the panel as the keyboard would send it.
void typeInto(FloatingPanel& panel, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&panel, &press);
}

} // namespace

void timerChecks(const SelfCheckContext& context)
{
    if (!context.timer || !inScratchStore(QStringLiteral("timer sessions")))
        return;
    TimerModel& model = *context.timer;
    auto& host = FloatingTools::host(FloatingToolID::timer);
    auto& state = FloatingTimerState::shared();
    auto& settings = FloatingToolSettings::shared();
    const auto now = [&model] { return model.now(); };
    const auto restore = qScopeGuard([&] {
        settings.setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(),
                                 FloatingToolID::timer);
        state.setSetupDuration(1500);
        state.setSetupName(QStringLiteral("Pomodoro (25m)"));
    });

    removeAllSessions(model);
    state.setFocusedID(std::nullopt);
    settings.setGlobalPosition(TimerPosition::center);
    settings.setPositionChoice(TimerPositionChoice::tolvaneDefault(), FloatingToolID::timer);
    host.show();
    settle(600);

    check(host.isVisible() && !state.focused(model), QStringLiteral("Timer opens in setup state"));
    shot(QStringLiteral("timer-setup"));

    const double setupSeconds =
        SuiteFixtures::value(QStringLiteral("timerChecks"), QStringLiteral("setup seconds"))
            .value_or(QJsonValue(8))
            .toDouble();
    state.setSetupDuration(setupSeconds);
    state.setSetupName(QStringLiteral("Test"));
    // An 8 s countdown is held to the time that really passed (the broken fixture's other
    // length must still fail): on a busy machine the settle below can run long, and a countdown
    // that kept to the clock is right to show less left then.
    const qint64 startedAt = Platform::clock().monotonicMilliseconds();
    state.primaryAction(model, now());
    const auto started = state.focused(model);
    if (!started) {
        check(false, QStringLiteral("Start creates a countdown"));
        return;
    }
    const QUuid startedID = started->id();
    check(started->name() == QStringLiteral("Test"), QStringLiteral("Start creates the countdown"));

    settle(1200);
    const double running = remainingOf(state, model);
    const double passed = double(Platform::clock().monotonicMilliseconds() - startedAt) / 1000.0;
    check(std::fabs(running - (8.0 - passed)) < 0.3,
          QStringLiteral("counts down accurately (\u22486.8 s left after 1.2 s)"),
          [running, passed] {
              return seconds(running) + QStringLiteral(" after ") + seconds(passed);
          });
    shot(QStringLiteral("timer-running"));

    state.primaryAction(model, now());
    const double paused = remainingOf(state, model);
    {
        const auto session = state.focused(model);
        check(session && session->isPaused(), QStringLiteral("Pause pauses it"));
    }
    settle(1000);
    check(std::fabs(remainingOf(state, model) - paused) < 0.01,
          QStringLiteral("paused time doesn't move"));
    shot(QStringLiteral("timer-paused"));

    state.primaryAction(model, now());
    {
        const auto session = state.focused(model);
        check(session && !session->isPaused(), QStringLiteral("Resume resumes it"));
    }
    settle(1000);
    const double resumed = remainingOf(state, model);
    check(std::fabs(resumed - (paused - 1)) < 0.3, QStringLiteral("resumed from where it paused"),
          [&] { return seconds(resumed) + QStringLiteral(" vs ") + seconds(paused - 1); });

    host.close();
    settle(1500);
    host.show();
    settle(400);
    {
        const auto session = model.session(startedID);
        const double value = session ? session->remaining(now()) : -1;
        check(std::fabs(value - (resumed - 1.9)) < 0.4 && state.focusedID() == startedID,
              QStringLiteral("still exact after being hidden 1.5 s"),
              [value] { return seconds(value); });
    }

    if (FloatingPanel* panel = host.panel()) {
        typeInto(*panel, Qt::Key_Space, QStringLiteral(" "));
        const auto session = model.session(startedID);
        check(session && session->isPaused(), QStringLiteral("Space key pauses"));
        typeInto(*panel, Qt::Key_R, QStringLiteral("r"));
    }
    check(!model.session(startedID) && !state.focusedID() && state.setupDuration() == 8,
          QStringLiteral("R key resets: timer stopped, back to setup with the same 8 s"));

    state.setSetupDuration(2);
    state.setSetupName(QStringLiteral("Done Test"));
    state.primaryAction(model, now());
    settle(3500);
    {
        const auto session = state.focused(model);
        check(session && session->isFinished(now()), QStringLiteral("countdown reaches zero"));
        check(session && session->notifiedCompletion(),
              QStringLiteral("completion notification fired (once, by the existing 1 Hz check)"));
    }
    shot(QStringLiteral("timer-finished"));
    // The notice goes to the desktop's notification server; what the run can tell is whether
    // posting is allowed and how many notices of this title it posted.
    info(QStringLiteral("notifications authorization=%1 delivered=%2")
             .arg(int(Platform::notifications().authorization()))
             .arg(TimerNotifier::shared().posted()));

    state.primaryAction(model, now());
    check(!state.focusedID() && state.setupDuration() == 2,
          QStringLiteral("finished timer's main button resets it"));

    state.startStopwatch(model);
    settle(1200);
    const double counted = elapsedOf(state, model);
    check(std::fabs(counted - 1.2) < 0.3, QStringLiteral("stopwatch counts up"),
          [counted] { return seconds(counted); });
    state.reset(model);
    host.close();
    settle(400);

    // Where it opens.
    for (const TimerPosition position :
         {TimerPosition::center, TimerPosition::topLeft, TimerPosition::topRight,
          TimerPosition::bottomLeft, TimerPosition::bottomRight}) {
        settings.setPositionChoice(TimerPositionChoice::custom(position), FloatingToolID::timer);
        host.show();
        settle(500);
        const auto composition = host.compositionFrame();
        const auto screen = FloatingToolSettings::screenWithPointer();
        const QString name =
            QStringLiteral("Timer opens at ") + FloatingOpeningPositions::title(position);
        if (!composition || !screen) {
            check(false, name, [] { return QStringLiteral("no panel or screen"); });
        } else {
            const ScreenPoint expected = FloatingOpeningPositions::origin(
                position, {composition->width, composition->height}, screen->visibleFrame, 16);
            check(std::hypot(composition->x - expected.x, composition->y - expected.y) < 1.5, name,
                  [&] { return CheckText::frame(*composition); });
        }
        host.close();
        settle(400);
    }

    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    auto& currency = FloatingTools::host(FloatingToolID::currency);
    for (const auto tool :
         {FloatingToolID::timer, FloatingToolID::calculator, FloatingToolID::currency})
        settings.setPositionChoice(TimerPositionChoice::tolvaneDefault(), tool);
    calculator.show();
    settle(500);
    currency.show();
    settle(500);
    const auto calculatorBefore = calculator.compositionFrame();
    const auto currencyBefore = currency.compositionFrame();
    host.show();
    settle(500);
    const auto placed = host.compositionFrame();
    check(!placed || !((calculatorBefore && placed->intersects(*calculatorBefore)) ||
                       (currencyBefore && placed->intersects(*currencyBefore))),
          QStringLiteral("Timer opens beside Calculator and Currency, no overlap"),
          [&] { return CheckText::frame(*placed); });
    check(calculator.compositionFrame() == calculatorBefore &&
              currency.compositionFrame() == currencyBefore,
          QStringLiteral("Calculator and Currency not moved"));
    {
        const auto screen = FloatingToolSettings::screenWithPointer();
        if (!screen || !placed) {
            check(false, QStringLiteral("Timer fully on screen"),
                  [] { return QStringLiteral("no panel or screen"); });
        } else {
            const ScreenRect grown = screen->visibleFrame.insetBy(-0.5, -0.5);
            check(placed->minX() >= grown.minX() && placed->maxX() <= grown.maxX() &&
                      placed->minY() >= grown.minY() && placed->maxY() <= grown.maxY(),
                  QStringLiteral("Timer fully on screen"));
        }
    }
    shot(QStringLiteral("timer-with-calculator-currency"));
    calculator.close();
    currency.close();
    host.close();
    settle(500);

    // The highlight colour.
    auto& themes = ThemeStore::shared();
    const QString savedTheme = themes.themeID();
    const auto themeBack = qScopeGuard([&themes, savedTheme] { themes.setThemeID(savedTheme); });
    settings.setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(),
                             FloatingToolID::timer);
    themes.setThemeID(QStringLiteral("teal"));
    check(settings.theme(FloatingToolID::timer).id == QStringLiteral("teal"),
          QStringLiteral("Timer follows the global accent"));
    settings.setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("pink")),
                             FloatingToolID::timer);
    check(settings.theme(FloatingToolID::timer).id == QStringLiteral("pink") &&
              themes.theme().id == QStringLiteral("teal"),
          QStringLiteral("Timer custom accent (Pink) while global is Teal"));
    state.setMode(Mode::timer);
    state.setSetupDuration(300);
    state.setSetupName(QStringLiteral("Accent"));
    host.show();
    state.primaryAction(model, now());
    settle(800);
    shot(QStringLiteral("timer-accent-pink"));
    state.reset(model);
    host.close();
    settle(400);
}

void timerRedesignChecks(const SelfCheckContext& context)
{
    if (!context.timer || !inScratchStore(QStringLiteral("timer presets")))
        return;
    TimerModel& model = *context.timer;
    auto& host = FloatingTools::host(FloatingToolID::timer);
    auto& state = FloatingTimerState::shared();
    auto& settings = FloatingToolSettings::shared();
    const auto now = [&model] { return model.now(); };
    const QString pomodoro = QStringLiteral("Pomodoro (25m)");

    removeAllSessions(model);
    QFile::remove(state.presetsPath());
    state.setUserPresets(TimerKit::TimerPresetStore::load(state.presetsPath()).presets);
    state.setFocusedID(std::nullopt);
    state.setMode(Mode::timer);
    state.setSetupExpanded(false);
    state.setSavingPreset(false);
    state.setShowsElapsed(false);
    settings.setPositionChoice(TimerPositionChoice::custom(TimerPosition::center),
                               FloatingToolID::timer);
    host.show();
    settle(600);
    const auto restore = qScopeGuard([&] {
        removeAllSessions(model);
        state.setFocusedID(std::nullopt);
        state.setMode(Mode::timer);
        host.close();
        settle(400);
        settings.setPositionChoice(TimerPositionChoice::tolvaneDefault(), FloatingToolID::timer);
        state.applyPreset(pomodoro, 1500, std::nullopt);
    });

    state.setHours(1);
    state.setMinutes(2);
    state.setSeconds(3);
    check(state.setupDuration() == 3723, QStringLiteral("wheels 01:02:03 = 3,723 s"));
    state.setSetupDuration(90);
    check(state.hours() == 0 && state.minutes() == 1 && state.seconds() == 30,
          QStringLiteral("1:30 sets the wheels to 00:01:30"));
    settle(400);
    shot(QStringLiteral("timer2-setup-wheels"));
    state.applyPreset(pomodoro, 1500, std::nullopt);
    check(state.setupDuration() == 1500 && state.setupName() == pomodoro && !state.setupSound(),
          QStringLiteral("Presets \u2192 Pomodoro sets 25:00"));
    const auto glass = TimerSounds::clip(TimerAlertSound::glass);
    const bool plays = !glass.isEmpty() && Platform::audioOutput().hasOutputDevice();
    if (plays)
        TimerSounds::play(TimerAlertSound::glass);
    check(plays, QStringLiteral("alert sound preview plays (Glass)"));

    state.setSetupDuration(30);
    state.setSetupName(QStringLiteral("Focus"));
    state.setSetupSound(TimerAlertSound::hero);
    state.primaryAction(model, now());
    if (!state.focusedID()) {
        check(false, QStringLiteral("started for save test"));
        return;
    }
    const QUuid first = *state.focusedID();
    {
        const auto session = model.session(first);
        check(session && session->alertSound() == TimerAlertSound::hero,
              QStringLiteral("a timer started with a chosen sound keeps it (Hero)"));
    }
    check(!state.setupVisible(), QStringLiteral("setup collapses once the timer starts"));
    settle(1000);

    const auto beforeSaving = model.session(first);
    state.setSavingPreset(true);
    settle(400);
    shot(QStringLiteral("timer2-save-while-running"));
    const auto [duration, sound] = state.durationAndSoundToSave(model);
    const auto preset = state.savePreset(QStringLiteral("Deep Work"), duration, sound);
    state.setSavingPreset(false);
    check(preset && preset->duration == 30 && preset->alertSound == TimerAlertSound::hero,
          QStringLiteral("Save Timer As saves the running timer's 30 s and its sound"));
    {
        const auto session = model.session(first);
        check(
            session && session == beforeSaving && !session->pausedValue(),
            QStringLiteral("saving didn't touch the running timer (same session, still running)"));
    }
    {
        const auto saved = TimerKit::TimerPresetStore::load(state.presetsPath()).presets;
        check(std::any_of(saved.begin(), saved.end(),
                          [](const TimerKit::UserTimerPreset& p) {
                              return p.name == QStringLiteral("Deep Work") && p.duration == 30 &&
                                     p.alertSound == TimerAlertSound::hero;
                          }),
              QStringLiteral("preset saved to TimerPresets.json"));
    }

    const auto beforeElapsed = model.session(first);
    state.setShowsElapsed(true);
    settle(500);
    shot(QStringLiteral("timer2-elapsed"));
    check(model.session(first) == beforeElapsed,
          QStringLiteral("Time Elapsed toggle doesn't change the countdown"));
    state.setShowsElapsed(false);
    state.setSetupExpanded(true);
    check(state.setupVisible(), QStringLiteral("setup can be brought back while running"));
    if (preset)
        state.applyPreset(preset->name, preset->duration, preset->alertSound);
    else
        state.applyPreset(QStringLiteral("Deep Work"), 30, std::nullopt);
    check(state.setupSound() == TimerAlertSound::hero,
          QStringLiteral("applying a saved preset brings its sound"));
    state.setSetupDuration(45);
    state.setSetupName(QStringLiteral("Second"));
    state.startFromSetup(model);
    {
        const auto focused = state.focused(model);
        check(model.sessions().size() == 2 && focused &&
                  focused->name() == QStringLiteral("Second"),
              QStringLiteral("Start as New Timer runs a second timer alongside"));
        const auto session = model.session(first);
        check(session && !session->pausedValue(), QStringLiteral("the first timer kept running"));
    }
    settle(400);
    shot(QStringLiteral("timer2-two-timers"));

    state.setFocusedID(first);
    {
        const auto focused = state.focused(model);
        check(focused && focused->name() == QStringLiteral("Focus"),
              QStringLiteral("Timers menu: switching to the first timer"));
    }
    state.reset(model);
    check(state.setupDuration() == 30 && state.setupSound() == TimerAlertSound::hero &&
              !state.focusedID(),
          QStringLiteral("Reset restores its duration and sound to setup"));

    state.setFocusedID(std::nullopt);
    state.setMode(Mode::stopwatch);
    state.primaryAction(model, now());
    settle(1100);
    {
        const auto focused = state.focused(model);
        const double elapsed = focused ? focused->elapsed(now()) : -1;
        check(focused && std::fabs(elapsed - 1.1) < 0.3,
              QStringLiteral("Stopwatch mode counts up"));
    }
    shot(QStringLiteral("timer2-stopwatch"));
    state.reset(model);
    check(state.mode() == Mode::stopwatch,
          QStringLiteral("resetting a stopwatch keeps Stopwatch mode"));
    state.setMode(Mode::timer);

    const QByteArray legacy =
        SuiteFixtures::value(QStringLiteral("timerRedesignChecks"),
                             QStringLiteral("legacy sessions"))
            .value_or(QJsonValue(
                QStringLiteral(R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Old",)"
                               R"("kind":{"countdown":{"duration":300,"target":800000000}},)"
                               R"("notifiedCompletion":false}])")))
            .toString()
            .toUtf8();
    const auto decoded = TimerKit::TimerStore::decode(legacy);
    check(decoded && !decoded->isEmpty() && decoded->first().name() == QStringLiteral("Old") &&
              !decoded->first().alertSound(),
          QStringLiteral("Timer.json from before this change still loads"));
}

} // namespace FloatingCalculatorSelfTest
