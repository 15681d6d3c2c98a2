// The floating timer's pieces: the dial's values, the main button, the menus, the wheels, the
// save card and the view's cards, each against a fixed clock and a scratch store.
#include "Timer/AlertSoundMenu.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/FloatingTimerView.h"
#include "Timer/LabeledTimerButton.h"
#include "Timer/SavePresetCard.h"
#include "Timer/TimerCapsuleMenu.h"
#include "Timer/TimerDial.h"
#include "Timer/TimerMenuBar.h"
#include "Timer/TimerMenuEntry.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerPresetsMenu.h"
#include "Timer/TimerSetupCard.h"
#include "Timer/TimersMenu.h"
#include "TimerFixture.h"

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolThemed.h"
#include "FloatingLookPanels/TextContrast.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using TimerKit::TimerAlertSound;
using TimerKit::TimerSession;
using Mode = FloatingTimerState::Mode;

namespace {
const double t0 = 800000000;

TimerSession countdown(double duration, double startedAt, const QString& name = "Tea")
{
    return TimerSession::countdown(name, duration, startedAt);
}
TimerSession paused(TimerSession session, double at)
{
    session.pause(at);
    return session;
}
} // namespace

TEST(TimerDialValues, FollowTheSessionOrTheSetup)
{
    const TimerDial::Setup pomodoro{Mode::timer, 1500, "Pomodoro (25m)", false};
    const TimerDial::Setup elapsed{Mode::timer, 1500, "Pomodoro (25m)", true};
    const TimerDial::Setup stopwatchSetup{Mode::stopwatch, 1500, "x", false};
    struct Case {
        const char* label;
        std::optional<TimerSession> session;
        double now;
        TimerDial::Setup setup;
        TimerDial::Shown expected;
    };
    const Case cases[] = {
        {"setup preview",
         std::nullopt,
         t0,
         pomodoro,
         {"25:00", 0, "Ready", "Pomodoro (25m)", false, true}},
        {"stopwatch preview",
         std::nullopt,
         t0,
         stopwatchSetup,
         {"0:00", 0, "Stopwatch", "Ready", false, true}},
        {"just started",
         countdown(1500, t0),
         t0,
         pomodoro,
         {"25:00", 0, "Time Remaining", "Tea", true, false}},
        {"just started, elapsed",
         countdown(1500, t0),
         t0,
         elapsed,
         {"0:00", 0, "Time Elapsed", "Tea", true, false}},
        {"paused with 600 s left",
         paused(countdown(1500, t0), t0 + 900),
         t0 + 5000,
         pomodoro,
         {"10:00", 0.6, "Paused · Remaining", "Tea", true, false}},
        {"paused, elapsed",
         paused(countdown(1500, t0), t0 + 900),
         t0 + 5000,
         elapsed,
         {"15:00", 0.6, "Paused · Elapsed", "Tea", true, false}},
        {"time's up",
         countdown(60, t0),
         t0 + 61,
         pomodoro,
         {"0:00", 1, "Time's Up", "Tea", false, false}},
        {"time's up, elapsed",
         countdown(60, t0),
         t0 + 61,
         elapsed,
         {"1:00", 1, "Time's Up", "Tea", false, false}},
        {"clock set back",
         countdown(60, t0),
         t0 - 100,
         elapsed,
         {"0:00", 0, "Time Elapsed", "Tea", true, false}},
        {"stopwatch at 90 s",
         TimerSession::stopwatch("Run", t0),
         t0 + 90,
         pomodoro,
         {"1:30", 0.5, "Time Elapsed", "Run", false, false}},
        {"stopwatch at 120 s",
         TimerSession::stopwatch("Run", t0),
         t0 + 120,
         elapsed,
         {"2:00", 0, "Time Elapsed", "Run", false, false}},
        {"paused stopwatch",
         paused(TimerSession::stopwatch("Run", t0), t0 + 75),
         t0 + 500,
         pomodoro,
         {"1:15", 0.25, "Paused · Elapsed", "Run", false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TimerDial::Shown shown = TimerDial::values(c.session, c.now, c.setup);
        EXPECT_EQ(shown.time, c.expected.time);
        EXPECT_NEAR(shown.fraction, c.expected.fraction, 1e-9);
        EXPECT_EQ(shown.caption, c.expected.caption);
        EXPECT_EQ(shown.name, c.expected.name);
        EXPECT_EQ(shown.canToggle, c.expected.canToggle);
        EXPECT_EQ(shown.isReady, c.expected.isReady);
    }
    // A paused countdown past its end is never "finished".
    EXPECT_FALSE(TimerDial::isFinished(paused(countdown(10, t0), t0 + 20), t0 + 30));
    EXPECT_TRUE(TimerDial::isFinished(countdown(10, t0), t0 + 10));
}

TEST(TimerDialValues, SizeBlinkAndTexts)
{
    EXPECT_EQ(TimerDial::timeFontPixelSize("59:59"), 54);
    EXPECT_EQ(TimerDial::timeFontPixelSize("1:00:00"), 44);
    // Bright for the half second after an odd half, dim for the next.
    EXPECT_EQ(TimerDial::finishedTimeOpacity(t0 + 0.5), 1.0);
    EXPECT_EQ(TimerDial::finishedTimeOpacity(t0 + 0.75), 1.0);
    EXPECT_EQ(TimerDial::finishedTimeOpacity(t0 + 1.0), 0.35);
    EXPECT_EQ(TimerDial::help(false), "Drag to move");
    EXPECT_EQ(TimerDial::help(true),
              "Click to switch Time Remaining / Time Elapsed · Drag to move");
    EXPECT_EQ(TimerDial::accessibleLabel({"25:00", 0, "Ready", "Tea", false, true}),
              "Tea, Ready, 25:00");
}

TEST(TimerMainButton, FollowsTheFocusedSession)
{
    using Button = FloatingTimerView::MainButton;
    struct Case {
        const char* label;
        std::optional<TimerSession> session;
        bool stopwatchMode;
        double setup;
        Button expected;
    };
    const Case cases[] = {
        {"start", std::nullopt, false, 1500, {"Start", "play.fill", "Start (Space)", true}},
        {"nothing to start",
         std::nullopt,
         false,
         0,
         {"Start", "play.fill", "Start (Space)", false}},
        {"stopwatch at zero", std::nullopt, true, 0, {"Start", "play.fill", "Start (Space)", true}},
        {"running", countdown(60, t0), false, 0, {"Pause", "pause.fill", "Pause (Space)", true}},
        {"paused",
         paused(countdown(60, t0), t0 + 1),
         false,
         0,
         {"Resume", "play.fill", "Resume (Space)", true}},
        {"finished",
         countdown(1, t0),
         false,
         0,
         {"Reset", "arrow.counterclockwise", "Reset (Space)", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FloatingTimerView::mainButton(c.session, t0 + 5, c.stopwatchMode, c.setup),
                  c.expected);
    }
}

TEST(TimerMenuTexts, PresetsStatusesAndTheTimersMenuRule)
{
    EXPECT_EQ(TimerPresetsMenu::userPresetTitle({QUuid::createUuid(), "Tea", 180, std::nullopt}),
              "Tea (3:00)");
    EXPECT_EQ(TimerPresetsMenu::userPresetTitle(
                  {QUuid::createUuid(), "Tea", 180, TimerAlertSound::glass}),
              "Tea (3:00, Glass)");

    struct Status {
        TimerSession session;
        QString expected;
    };
    const Status statuses[] = {
        {countdown(200, t0), "2:41 left"},
        {countdown(10, t0), "finished"},
        {paused(countdown(10, t0), t0 + 20), "0:00, paused"},
        {TimerSession::stopwatch("Run", t0 - 36), "1:15 elapsed"},
        {paused(TimerSession::stopwatch("Run", t0 - 36), t0 + 39), "1:15, paused"},
    };
    for (const Status& s : statuses)
        EXPECT_EQ(TimersMenu::status(s.session, t0 + 39), s.expected);

    EXPECT_FALSE(TimerMenuBar::showsTimersMenu(0, false));
    EXPECT_FALSE(TimerMenuBar::showsTimersMenu(1, true));
    EXPECT_TRUE(TimerMenuBar::showsTimersMenu(1, false));
    EXPECT_TRUE(TimerMenuBar::showsTimersMenu(2, true));
    EXPECT_EQ(TimersMenu::label(2), "Timers (2)");
}

TEST(TimerMenuTexts, TheSoundMenuMarksTheSelectionOrTheDefault)
{
    const auto titles = [](std::optional<TimerAlertSound> selection) {
        QStringList checked;
        for (const TimerMenuEntry& e :
             AlertSoundMenu::entries(selection, TimerAlertSound::ping, [](auto) {}))
            if (e.checked)
                checked << e.title;
        return checked;
    };
    EXPECT_EQ(titles(std::nullopt), QStringList{"Default (Ping)"});
    EXPECT_EQ(titles(TimerAlertSound::glass), QStringList{"Glass"});
    EXPECT_EQ(AlertSoundMenu::label(std::nullopt, TimerAlertSound::ping), "Sound: Ping");
    EXPECT_EQ(AlertSoundMenu::entries(std::nullopt, TimerAlertSound::ping, [](auto) {}).size(), 16);
}

class TimerViewTest : public TimerFixture {
protected:
    void SetUp() override
    {
        TimerFixture::SetUp();
        model = std::make_unique<TimerModel>();
    }
    void TearDown() override
    {
        view.reset();
        FloatingTimerState::resetSharedForTesting();
        model.reset();
        TimerFixture::TearDown();
    }
    FloatingTimerState& state() { return FloatingTimerState::shared(); }
    FloatingTimerView& makeView()
    {
        view = std::make_unique<FloatingTimerView>(*model, state());
        view->show();
        return *view;
    }
    QStringList playedSounds() const { return sim.audioOutput->played(); }

    std::unique_ptr<TimerModel> model;
    std::unique_ptr<FloatingTimerView> view;
};

TEST_F(TimerViewTest, ShowsTheCardsAndButtonsOfEachState)
{
    FloatingTimerView& v = makeView();
    // Nothing focused: the setup card, Start enabled for 25:00, Reset disabled.
    EXPECT_EQ(v.card(), FloatingTimerView::Card::setup);
    EXPECT_EQ(v.mainButton().text(), "Start");
    EXPECT_TRUE(v.mainButton().isEnabled());
    EXPECT_FALSE(v.resetButton().isEnabled());
    EXPECT_EQ(v.dial().shown().time, "25:00");

    state().setSetupDuration(0);
    EXPECT_FALSE(v.mainButton().isEnabled());
    EXPECT_EQ(v.mainButton().opacity(), 0.4);
    state().setMode(Mode::stopwatch);
    EXPECT_TRUE(v.mainButton().isEnabled());
    state().setMode(Mode::timer);
    state().setSetupDuration(30);

    // Started: the collapsed bar and Pause; the bar brings the setup back, the timer runs on.
    QTest::mouseClick(&v.mainButton(), Qt::LeftButton);
    ASSERT_EQ(model->sessions().size(), 1);
    EXPECT_EQ(v.card(), FloatingTimerView::Card::collapsedBar);
    EXPECT_EQ(v.mainButton().text(), "Pause");
    EXPECT_TRUE(v.resetButton().isEnabled());
    QTest::mouseClick(v.collapsedBar(), Qt::LeftButton);
    EXPECT_EQ(v.card(), FloatingTimerView::Card::setup);
    ASSERT_NE(v.setupCard(), nullptr);
    EXPECT_TRUE(v.setupCard()->startAlongside().isVisible());
    EXPECT_FALSE(model->sessions().first().isPaused());

    QTest::mouseClick(&v.mainButton(), Qt::LeftButton);
    EXPECT_EQ(v.mainButton().text(), "Resume");
    QTest::mouseClick(&v.mainButton(), Qt::LeftButton);
    advance(31);
    v.refresh();
    EXPECT_EQ(v.mainButton().text(), "Reset");
    EXPECT_EQ(v.mainButton().toolTip(), "Reset (Space)");
    EXPECT_EQ(v.dial().shown().caption, "Time's Up");
    EXPECT_FALSE(v.resetButton().isVisible()); // one Reset: the main button

    // Reset ends it and shows the setup with its length again.
    QTest::mouseClick(&v.mainButton(), Qt::LeftButton);
    EXPECT_TRUE(model->sessions().isEmpty());
    EXPECT_EQ(v.card(), FloatingTimerView::Card::setup);
    EXPECT_EQ(state().setupDuration(), 30);
    EXPECT_TRUE(v.resetButton().isVisible());

    state().setSavingPreset(true);
    EXPECT_EQ(v.card(), FloatingTimerView::Card::savePreset);
}

// A panel whose content changes size is placed again by its host; starting a timer swaps the
// setup card for the one-line bar, so without a steady height the dial and the buttons moved
// away from the pointer that had just clicked Start.
TEST_F(TimerViewTest, StartingKeepsThePanelsSizeAndTheDialInPlace)
{
    FloatingTimerView& v = makeView();
    const auto settled = [&v] {
        QCoreApplication::processEvents();
        v.adjustSize();
        return std::pair{v.sizeHint().height(), v.dial().mapTo(&v, QPoint(0, 0))};
    };
    const auto setup = settled();
    QTest::mouseClick(&v.mainButton(), Qt::LeftButton);
    ASSERT_EQ(v.card(), FloatingTimerView::Card::collapsedBar);
    const auto started = settled();
    EXPECT_GE(started.first, setup.first);
    EXPECT_EQ(started.second, setup.second);
    // Back to the setup and a second timer started from it: the panel does not shrink either.
    QTest::mouseClick(v.collapsedBar(), Qt::LeftButton);
    ASSERT_EQ(v.card(), FloatingTimerView::Card::setup);
    const auto expanded = settled();
    QTest::mouseClick(&v.setupCard()->startAlongside(), Qt::LeftButton);
    ASSERT_EQ(v.card(), FloatingTimerView::Card::collapsedBar);
    const auto again = settled();
    EXPECT_GE(again.first, expanded.first);
    EXPECT_EQ(again.second, setup.second);
}

TEST_F(TimerViewTest, AStillPanelRunsNoTimerAndRepaintsNothing)
{
    FloatingTimerView& v = makeView();
    QApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    v.dial().installEventFilter(&counter);
    const auto paintsAfterRefresh = [&] {
        counter.paints = 0;
        v.refresh();
        QApplication::processEvents();
        return counter.paints;
    };

    EXPECT_FALSE(v.timeline().isActive());
    EXPECT_EQ(paintsAfterRefresh(), 0);

    state().startFromSetup(*model);
    EXPECT_TRUE(v.timeline().isActive());
    advance(1);
    EXPECT_GT(paintsAfterRefresh(), 0); // a running countdown moves on
    state().primaryAction(*model, model->now());
    ASSERT_TRUE(model->sessions().first().isPaused());
    EXPECT_FALSE(v.timeline().isActive());
    advance(1);
    paintsAfterRefresh();
    EXPECT_EQ(paintsAfterRefresh(), 0);

    state().primaryAction(*model, model->now());
    EXPECT_TRUE(v.timeline().isActive());
    state().reset(*model);
    EXPECT_FALSE(v.timeline().isActive());
    v.hide();
    state().startFromSetup(*model);
    EXPECT_FALSE(v.timeline().isActive()); // hidden, nothing runs
}

TEST_F(TimerViewTest, ShowingFocusesTheMostUrgentRunningSession)
{
    model->startStopwatch("Run");
    model->startCountdown("Tea", 300, std::nullopt);
    model->startCountdown("Eggs", 60, std::nullopt);
    model->pause(model->sessions().last().id());
    makeView();
    ASSERT_TRUE(state().focusedID());
    EXPECT_EQ(*state().focusedID(), model->sessions().at(1).id());

    // With only paused sessions nothing is focused.
    view.reset();
    state().setFocusedID(std::nullopt);
    model->remove(model->sessions().at(0).id());
    model->remove(model->sessions().at(0).id());
    makeView();
    EXPECT_FALSE(state().focusedID());
    EXPECT_EQ(view->card(), FloatingTimerView::Card::setup);
}

TEST_F(TimerViewTest, TheDialTogglesOnlyARunningOrPausedCountdown)
{
    FloatingTimerView& v = makeView();
    QTest::mouseClick(&v.dial(), Qt::LeftButton);
    EXPECT_FALSE(state().showsElapsed());
    state().startFromSetup(*model);
    v.refresh();
    QTest::mouseClick(&v.dial(), Qt::LeftButton);
    EXPECT_TRUE(state().showsElapsed());
    EXPECT_EQ(v.dial().shown().caption, "Time Elapsed");
    EXPECT_FALSE(model->sessions().first().isPaused());
}

TEST_F(TimerViewTest, WheelsClampTakeKeysAtTheBoundsAndTellTheirValue)
{
    FloatingTimerView& v = makeView();
    TimerSetupCard* card = v.setupCard();
    ASSERT_NE(card, nullptr);
    struct Case {
        TimeWheel* wheel;
        int start;
        Qt::Key key;
        int expected;
    };
    const Case cases[] = {
        {&card->hoursWheel(), 0, Qt::Key_Up, 0},       {&card->hoursWheel(), 23, Qt::Key_Down, 23},
        {&card->minutesWheel(), 59, Qt::Key_Down, 59}, {&card->minutesWheel(), 10, Qt::Key_Up, 9},
        {&card->secondsWheel(), 0, Qt::Key_Down, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheel->label().toStdString());
        c.wheel->setValue(c.start);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(c.wheel, &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(c.wheel->value(), c.expected);
    }
    // Minutes at 59 plus one carries nothing into the hours.
    EXPECT_EQ(state().hours(), 23);
    card->minutesWheel().setValue(99);
    EXPECT_EQ(card->minutesWheel().value(), 59);

    state().setSetupDuration(3723);
    EXPECT_EQ(card->hoursWheel().value(), 1);
    EXPECT_EQ(card->minutesWheel().value(), 2);
    EXPECT_EQ(card->secondsWheel().value(), 3);

    card->secondsWheel().setValue(5);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&card->secondsWheel());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Seconds");
    EXPECT_EQ(a->text(QAccessible::Value), "5");
}

TEST_F(TimerViewTest, TheSaveCardSavesTheRunningTimerAndLeavesItRunning)
{
    model->startCountdown("Tea", 30, TimerAlertSound::hero);
    state().setFocusedID(model->sessions().first().id());
    FloatingTimerView& v = makeView();
    state().setSavingPreset(true);
    SavePresetCard* card = v.savePresetCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->captionLabel().text(), "0:30 — from the running timer, which keeps going");
    EXPECT_EQ(card->nameField().text(), "Tea");
    EXPECT_EQ(card->sound(), TimerAlertSound::hero);

    card->nameField().setText(" \t ");
    EXPECT_FALSE(card->saveButton().isEnabled());
    card->nameField().setText("Tea");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(v.handleKey(enter));
    ASSERT_EQ(state().userPresets().size(), 1);
    EXPECT_EQ(state().userPresets().first().duration, 30);
    EXPECT_EQ(state().userPresets().first().alertSound, TimerAlertSound::hero);
    EXPECT_FALSE(state().isSavingPreset());
    EXPECT_TRUE(QFile::exists(state().presetsPath()));
    ASSERT_EQ(model->sessions().size(), 1);
    EXPECT_FALSE(model->sessions().first().isPaused());

    // Escape cancels; a new opening fills in again.
    state().setSavingPreset(true);
    QCoreApplication::processEvents();
    v.savePresetCard()->nameField().setText("Other");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(v.handleKey(escape));
    EXPECT_FALSE(state().isSavingPreset());
    EXPECT_EQ(state().userPresets().size(), 1);
}

TEST_F(TimerViewTest, WithNothingFocusedTheSaveCardTakesTheSetup)
{
    FloatingTimerView& v = makeView();
    state().setSavingPreset(true);
    EXPECT_EQ(v.savePresetCard()->captionLabel().text(), "25:00");
    EXPECT_EQ(v.savePresetCard()->nameField().text(), "Pomodoro (25m)");
    state().setSetupDuration(0);
    v.refresh();
    EXPECT_FALSE(v.savePresetCard()->saveButton().isEnabled());
}

TEST_F(TimerViewTest, MenusApplyPresetsSwitchSessionsAndPlaySounds)
{
    FloatingTimerView& v = makeView();
    const auto choose = [](const QList<TimerMenuEntry>& entries, const QString& title) {
        for (const TimerMenuEntry& e : entries)
            if (e.title == title && e.action) {
                e.action();
                return true;
            }
        return false;
    };
    state().setSetupSound(TimerAlertSound::tink);
    ASSERT_TRUE(choose(v.menuBar().presets().entries(), "Short Break (5m)"));
    EXPECT_EQ(state().setupDuration(), 300);
    EXPECT_EQ(state().setupName(), "Short Break (5m)");
    EXPECT_FALSE(state().setupSound());
    EXPECT_FALSE(state().setupExpanded());

    ASSERT_TRUE(choose(v.menuBar().sound().menu().entries(), "Glass"));
    EXPECT_EQ(state().setupSound(), TimerAlertSound::glass);
    EXPECT_EQ(playedSounds(), QStringList{"Glass"});
    EXPECT_EQ(v.menuBar().sound().menu().text(), "Sound: Glass");

    // No sessions: no timers menu; one focused: none either; cleared focus: shown.
    EXPECT_FALSE(v.menuBar().timers().isVisibleTo(&v));
    state().startFromSetup(*model);
    EXPECT_FALSE(v.menuBar().timers().isVisibleTo(&v));
    ASSERT_TRUE(choose(v.menuBar().timers().entries(), "Set Up New Timer"));
    EXPECT_FALSE(state().focusedID());
    EXPECT_TRUE(v.menuBar().timers().isVisibleTo(&v));
    ASSERT_TRUE(choose(v.menuBar().timers().entries(), "Short Break (5m) — 5:00 left"));
    EXPECT_EQ(state().focusedID(), model->sessions().first().id());

    // A built-in preset under a shown session opens the setup.
    ASSERT_TRUE(choose(v.menuBar().presets().entries(), "Pomodoro (25m)"));
    EXPECT_TRUE(state().setupExpanded());
    EXPECT_EQ(model->sessions().size(), 1);
}

TEST_F(TimerViewTest, ChipsKeepTheirWholeLabelsOnAsManyRowsAsTheyNeed)
{
    FloatingTimerView& v = makeView();
    // Sessions only ever added: each case has at least as many as the one before.
    struct Case {
        int sessions;
        bool focused;
        TimerAlertSound sound;
    };
    const Case cases[] = {
        {0, false, TimerAlertSound::ping},     {0, false, TimerAlertSound::submarine},
        {1, true, TimerAlertSound::submarine}, {1, false, TimerAlertSound::ping},
        {2, true, TimerAlertSound::submarine}, {12, false, TimerAlertSound::submarine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 sessions, focused %2, sound %3")
                         .arg(c.sessions)
                         .arg(c.focused)
                         .arg(TimerKit::TimerAlertSounds::displayName(c.sound))
                         .toStdString());
        while (model->sessions().size() < c.sessions)
            model->startCountdown(QStringLiteral("Tea"), 300, std::nullopt);
        state().setFocusedID(c.focused ? std::optional(model->sessions().first().id())
                                       : std::nullopt);
        state().setSetupSound(c.sound);
        v.refresh();
        QApplication::processEvents();
        v.layout()->activate();

        TimerMenuBar& bar = v.menuBar();
        QList<QRect> taken;
        for (QWidget* chip :
             {static_cast<QWidget*>(&bar.presets()), static_cast<QWidget*>(&bar.sound()),
              static_cast<QWidget*>(&bar.timers())}) {
            if (!chip->isVisibleTo(&v))
                continue;
            const QRect place = chip->geometry();
            EXPECT_GE(place.width(), chip->sizeHint().width()) << chip->metaObject()->className();
            EXPECT_TRUE(bar.rect().contains(place)) << chip->metaObject()->className();
            for (const QRect& other : taken)
                EXPECT_FALSE(place.intersects(other));
            taken.append(place);
        }
        const TimerCapsuleMenu& sound = bar.sound().menu();
        EXPECT_GE(sound.width(), sound.sizeHint().width()) << sound.text().toStdString();
        // The bar itself is whole inside the panel.
        const QRect onView(bar.mapTo(&v, QPoint(0, 0)), bar.size());
        EXPECT_TRUE(v.rect().contains(onView));
    }
}

TEST_F(TimerViewTest, RendersIntoTheDocs)
{
    model->startCountdown("Tea", 300, std::nullopt);
    state().setFocusedID(model->sessions().first().id());
    advance(75);
    FloatingTimerView& v = makeView();
    state().setSetupExpanded(true);
    v.resize(v.sizeHint());
    const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                               ? QStringLiteral(TOLVANE_DOCS_DIR)
                               : scratch.path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QPixmap picture = v.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("floating-timer.png"))));
    EXPECT_EQ(v.dial().shown().time, "3:45");
}

TEST_F(TimerViewTest, TheMainRowsWordsReadInEveryStateOverAnyWindowBehind)
{
    // The timer's own accent (a mid pink that white reads on at 3.4:1), in both appearances,
    // enabled and disabled, over a white and a black window: under a compositor the panel is
    // clear around its pieces.
    const QSize size(320, 80);
    const QList<QImage> behind{TextContrast::plainBackdrop(size, Qt::white),
                               TextContrast::plainBackdrop(size, Qt::black)};
    struct Case {
        bool prominent;
        bool enabled;
        const char* title;
    };
    const Case cases[] = {
        {true, true, "Start"},
        {true, false, "Start"},
        {false, true, "Reset"},
        {false, false, "Reset"},
    };
    for (const bool dark : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2, %3")
                    .arg(dark ? "dark" : "light", c.title, c.enabled ? "enabled" : "disabled")
                    .toStdString());
            QWidget row;
            row.setAttribute(Qt::WA_TranslucentBackground);
            row.resize(size);
            floatingToolThemed(&row, FloatingToolID::timer, FloatingToolSettings::shared(),
                               ThemeStore::shared());
            FloatingEnvironment::of(&row).setDark(dark);
            auto* button = new LabeledTimerButton(c.prominent, {}, &row);
            button->setContent(QStringLiteral("play.fill"), QString::fromLatin1(c.title), QString(),
                               c.enabled);
            button->resize(button->sizeHint());
            button->move(20, 16);
            row.show();
            QApplication::processEvents();
            const auto readings = TextContrast::lowestReadings(&row, behind);
            ASSERT_EQ(readings.size(), 1);
            EXPECT_GE(readings.first().contrast, 4.5);
        }
    }
}
