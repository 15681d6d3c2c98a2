#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Onboarding/OnboardingRoot.h"
#include "Onboarding/OnboardingState.h"
#include "Onboarding/PermissionWalkthrough.h"
#include "Onboarding/TourView.h"
#include "Onboarding/TryItPlacement.h"
#include "Onboarding/WelcomeView.h"
#include "Platform/PanelWindows.h"
#include "Platform/UserDefaults.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

using Welcome = OnboardingState::WelcomeStatus;
using PStatus = OnboardingPermissionStatus;
using P = OnboardingPermission;

class OnboardingWindowTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        OnboardingController::resetForTesting();
        OnboardingPermissions::resetForTesting();
        FloatingTestFrames::resetForTesting();
        OnboardingScreen::install(
            std::make_shared<FixedOnboardingScreen>(Platform::ScreenRect{0, 0, 1440, 875}));
        OnboardingTryIt::install(
            std::make_shared<ScriptedOnboardingTryIt>([this](const TourTryIt& t) { tried << t; }));
    }
    void TearDown() override
    {
        OnboardingController::resetForTesting();
        OnboardingPermissions::resetForTesting();
        settle();
        SimPlatformTest::TearDown();
    }
    OnboardingController& controller() { return OnboardingController::shared(); }
    // Lets replaced parts go, so only what is on screen remains.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The shown widget of the window carrying a test identifier, none when none is shown.
    QWidget* shown(const QString& id)
    {
        settle();
        auto* panel = controller().panel();
        if (!panel)
            return nullptr;
        for (auto* widget : panel->findChildren<QWidget*>(id)) {
            if (widget->isVisibleTo(panel))
                return widget;
        }
        return nullptr;
    }
    QStringList footer()
    {
        settle();
        QStringList ids;
        auto* bar = shown(QStringLiteral("onboarding.footer"));
        if (!bar)
            return ids;
        for (auto* child : bar->findChildren<QWidget*>()) {
            if (child->isVisibleTo(bar) && child->objectName().startsWith("onboarding."))
                ids << child->objectName() + "=" +
                           (qobject_cast<QAbstractButton*>(child)
                                ? qobject_cast<QAbstractButton*>(child)->text()
                                : QString());
        }
        return ids;
    }
    void click(const QString& id)
    {
        auto* button = qobject_cast<QAbstractButton*>(shown(id));
        ASSERT_NE(button, nullptr) << id.toStdString();
        ASSERT_TRUE(button->isEnabled()) << id.toStdString();
        button->click();
    }
    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(controller().panel(), &event);
    }
    QList<TourTryIt> tried;
};

TEST_F(OnboardingWindowTest, TheWindowFitsItsScreen)
{
    struct Case {
        Platform::ScreenRect frame;
        QSize expected;
    };
    const Case cases[] = {
        {{0, 0, 1440, 875}, {880, 660}},
        {{0, 0, 912, 692}, {880, 660}},
        {{0, 0, 1000, 600}, {880, 568}},
        {{0, 0, 700, 500}, {668, 468}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.description().toStdString());
        EXPECT_EQ(OnboardingController::fitted(c.frame), c.expected);
    }
}

TEST_F(OnboardingWindowTest, WelcomeFootersFollowTheStep)
{
    struct Case {
        WelcomeStep step;
        QStringList footer;
        int dot;
    };
    const Case cases[] = {
        {WelcomeStep::welcome, {"onboarding.skip=Skip Setup", "onboarding.next=Get Started"}, 0},
        {WelcomeStep::menuBar,
         {"onboarding.skip=Skip Setup", "onboarding.back=Back", "onboarding.next=Continue"},
         1},
        {WelcomeStep::permissions,
         {"onboarding.skip=Skip Setup", "onboarding.back=Back", "onboarding.next=Continue"},
         2},
        {WelcomeStep::sync,
         {"onboarding.skip=Skip Setup", "onboarding.back=Back", "onboarding.next=Continue"},
         3},
        {WelcomeStep::getStarted,
         {"onboarding.back=Back", "onboarding.takeTour=Take the Guided Tour",
          "onboarding.start=Start Using Tolvane"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.step));
        controller().showWelcome(c.step);
        EXPECT_EQ(footer(), c.footer);
        auto* dots = shown(QStringLiteral("onboarding.dots"));
        ASSERT_NE(dots, nullptr);
        EXPECT_EQ(dots->accessibleName(), QStringLiteral("Step %1 of 5").arg(c.dot + 1));
        EXPECT_NE(shown(QStringLiteral("onboarding.step.%1").arg(int(c.step))), nullptr);
        // The permissions step has no picture, the walkthrough instead.
        EXPECT_EQ(shown(QStringLiteral("onboarding.stage")) == nullptr,
                  c.step == WelcomeStep::permissions);
        EXPECT_EQ(shown(QStringLiteral("onboarding.permissions")) != nullptr,
                  c.step == WelcomeStep::permissions);
    }
    EXPECT_EQ(sim.process->standardError.count("ONBOARDING shown: Welcome Setup\n"), 5);
}

TEST_F(OnboardingWindowTest, TourFootersFollowTheChapter)
{
    OnboardingShortcuts::shared().activeText = [](const QString& action) {
        return action == QStringLiteral("calculator")
                   ? std::optional<QString>(QStringLiteral("Super+Alt+1"))
                   : std::nullopt;
    };
    struct Case {
        TourChapter chapter;
        QStringList footer;
        bool hint;
    };
    const Case cases[] = {
        {TourChapter::clipboard,
         {"onboarding.exit=Exit Tour", "onboarding.tryIt=Try It", "onboarding.next=Next"},
         false},
        {TourChapter::shelf,
         {"onboarding.exit=Exit Tour", "onboarding.tryIt=Show the Shelf", "onboarding.back=Back",
          "onboarding.next=Next"},
         false},
        {TourChapter::kavoDock,
         {"onboarding.exit=Exit Tour", "onboarding.tryIt=Kavo Dock Settings",
          "onboarding.back=Back", "onboarding.next=Next"},
         false},
        {TourChapter::calculator,
         {"onboarding.exit=Exit Tour", "onboarding.shortcut=", "onboarding.tryIt=Try It",
          "onboarding.back=Back", "onboarding.next=Next"},
         true},
        {TourChapter::personalize,
         {"onboarding.exit=Exit Tour", "onboarding.tryIt=Open Settings", "onboarding.back=Back",
          "onboarding.next=Finish"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TourChapters::title(c.chapter).toStdString());
        controller().showTour(c.chapter);
        EXPECT_EQ(footer(), c.footer);
        auto* counter = qobject_cast<QLabel*>(shown(QStringLiteral("onboarding.counter")));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->text(), QStringLiteral("%1 of 13").arg(int(c.chapter) + 1));
        EXPECT_NE(shown(QStringLiteral("onboarding.chapter.%1").arg(int(c.chapter))), nullptr);
    }
    // Try It opens what the chapter names and leaves the window up.
    click(QStringLiteral("onboarding.tryIt"));
    ASSERT_EQ(tried.size(), 1);
    EXPECT_EQ(tried[0], TourChapters::tryIt(TourChapter::personalize));
    EXPECT_TRUE(controller().panel()->isVisible());
    OnboardingShortcuts::shared().activeText = nullptr;
}

// The shortcuts tell of a change at every press of one and whenever their grabs settle: a
// footer made anew each time would take Try It away from under a click.
TEST_F(OnboardingWindowTest, TheTourFooterIsMadeAnewOnlyWhenItsShortcutChanges)
{
    QString calculator = QStringLiteral("Super+Alt+1");
    OnboardingShortcuts::shared().activeText = [&calculator](const QString& action) {
        return action == QStringLiteral("calculator") && !calculator.isEmpty()
                   ? std::optional<QString>(calculator)
                   : std::nullopt;
    };
    controller().showTour(TourChapter::calculator);
    const QPointer<QWidget> tryIt = shown(QStringLiteral("onboarding.tryIt"));
    ASSERT_TRUE(tryIt);
    OnboardingShortcuts::shared().notifyChanged();
    EXPECT_EQ(shown(QStringLiteral("onboarding.tryIt")), tryIt.data()) << "the same button";

    struct Case {
        const char* name;
        QString text;
        bool hint;
    };
    const Case cases[] = {{"another key", QStringLiteral("Super+Alt+9"), true},
                          {"no longer active", QString(), false},
                          {"active again", QStringLiteral("Super+Alt+1"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointer<QWidget> before = shown(QStringLiteral("onboarding.tryIt"));
        calculator = c.text;
        OnboardingShortcuts::shared().notifyChanged();
        EXPECT_NE(shown(QStringLiteral("onboarding.tryIt")), before.data()) << "made anew";
        EXPECT_EQ(footer().contains(QStringLiteral("onboarding.shortcut=")), c.hint);
    }
    OnboardingShortcuts::shared().activeText = nullptr;
}

TEST_F(OnboardingWindowTest, EveryTourPageFitsTheFullWindowWithoutScrolling)
{
    for (const TourChapter chapter : TourChapters::allCases()) {
        SCOPED_TRACE(TourChapters::title(chapter).toStdString());
        controller().showTour(chapter);
        auto* page = qobject_cast<QScrollArea*>(
            shown(QStringLiteral("onboarding.chapter.%1").arg(int(chapter))));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->widget(), nullptr);
        page->widget()->adjustSize();
        const int needed = page->widget()->heightForWidth(page->viewport()->width());
        EXPECT_LE(std::max(needed, page->widget()->minimumSizeHint().height()),
                  page->viewport()->height());
    }
}

TEST_F(OnboardingWindowTest, TheLayoutIsWideFrom760AndCompactBelow600)
{
    struct Case {
        Platform::ScreenRect frame;
        bool wide;
        bool compact;
    };
    const Case cases[] = {
        {{0, 0, 792, 692}, true, false},  // 760 × 660
        {{0, 0, 791, 692}, false, false}, // 759 wide
        {{0, 0, 912, 632}, true, false},  // 880 × 600
        {{0, 0, 912, 631}, true, true},   // 599 high
        {{0, 0, 732, 692}, false, false}, // 700 × 660
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.description().toStdString());
        OnboardingScreen::install(std::make_shared<FixedOnboardingScreen>(c.frame));
        controller().showTour(TourChapter::timer);
        EXPECT_EQ(shown(QStringLiteral("onboarding.list.0")) != nullptr, c.wide);
        EXPECT_EQ(shown(QStringLiteral("onboarding.picker")) == nullptr, c.wide);
        auto* stage = shown(QStringLiteral("onboarding.stage"));
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->height(), TourView::stageHeight(c.compact));
        controller().showWelcome(WelcomeStep::sync);
        stage = shown(QStringLiteral("onboarding.stage"));
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->height(), WelcomeView::stageHeight(c.compact, 3));
    }
    EXPECT_EQ(WelcomeView::stageHeight(false, 2), 360);
    EXPECT_EQ(WelcomeView::stageHeight(true, 2), 220);
}

TEST_F(OnboardingWindowTest, WalkingTheWelcomeRecordsHowTheUserLeaves)
{
    auto& state = OnboardingState::shared();
    struct Case {
        const char* label;
        std::function<void()> leave;
        Welcome expected;
        bool showsTour;
    };
    const Case cases[] = {
        {"Skip Setup", [this] { click(QStringLiteral("onboarding.skip")); }, Welcome::skipped,
         false},
        {"Escape", [this] { press(Qt::Key_Escape); }, Welcome::skipped, false},
        {"the close control", [this] { click(QStringLiteral("onboarding.close")); },
         Welcome::skipped, false},
        {"right arrow past the last step",
         [this] {
             for (int i = 0; i < 5; ++i)
                 press(Qt::Key_Right);
         },
         Welcome::completed, false},
        {"Start Using Tolvane",
         [this] {
             for (int i = 0; i < 4; ++i)
                 click(QStringLiteral("onboarding.next"));
             click(QStringLiteral("onboarding.start"));
         },
         Welcome::completed, false},
        {"Take the Guided Tour",
         [this] {
             controller().showWelcome(WelcomeStep::getStarted);
             click(QStringLiteral("onboarding.takeTour"));
         },
         Welcome::completed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        state.set(Welcome::notSeen);
        controller().showWelcome(WelcomeStep::welcome);
        c.leave();
        EXPECT_EQ(state.welcomeStatus(), c.expected);
        EXPECT_EQ(controller().panel()->isVisible(), c.showsTour);
        if (c.showsTour) {
            EXPECT_EQ(controller().flow().mode(), OnboardingFlow::Mode::tour);
            EXPECT_EQ(controller().flow().chapter(), TourChapter::clipboard);
        }
    }
    // Skipping after finishing keeps the welcome finished.
    state.set(Welcome::completed);
    controller().showWelcome(WelcomeStep::menuBar);
    press(Qt::Key_Escape);
    EXPECT_EQ(state.welcomeStatus(), Welcome::completed);
    // Back on the first step does nothing; Return presses the blue button.
    controller().showWelcome(WelcomeStep::welcome);
    press(Qt::Key_Left);
    EXPECT_EQ(controller().flow().step(), WelcomeStep::welcome);
    press(Qt::Key_Return);
    EXPECT_EQ(controller().flow().step(), WelcomeStep::menuBar);
}

TEST_F(OnboardingWindowTest, TheTourResumesWhereTheUserLeftAndStartsOverAfterFinishing)
{
    auto& state = OnboardingState::shared();
    struct Case {
        int stored;
        TourChapter opens;
    };
    for (const Case c : {Case{7, TourChapter::currency}, Case{13, TourChapter::clipboard},
                         Case{-1, TourChapter::clipboard}}) {
        SCOPED_TRACE(c.stored);
        state.setLastTourChapter(c.stored);
        controller().showTour(std::nullopt);
        EXPECT_EQ(controller().flow().chapter(), c.opens);
        EXPECT_EQ(state.lastTourChapter(), c.stored) << "opening writes nothing";
    }
    controller().showTour(TourChapter::calculator);
    click(QStringLiteral("onboarding.next"));
    EXPECT_EQ(controller().flow().chapter(), TourChapter::currency);
    EXPECT_EQ(state.lastTourChapter(), 7);
    click(QStringLiteral("onboarding.list.2"));
    EXPECT_EQ(controller().flow().chapter(), TourChapter::shelf);
    EXPECT_EQ(state.lastTourChapter(), 2);
    press(Qt::Key_Escape);
    EXPECT_FALSE(controller().panel()->isVisible());
    EXPECT_EQ(state.lastTourChapter(), 2) << "leaving keeps the chapter";

    controller().showTour(TourChapter::personalize);
    click(QStringLiteral("onboarding.next"));
    EXPECT_FALSE(controller().panel()->isVisible());
    EXPECT_EQ(controller().flow().chapter(), TourChapter::personalize);
    EXPECT_EQ(state.lastTourChapter(), 0);

    // A narrow window picks chapters from its picker.
    OnboardingScreen::install(
        std::make_shared<FixedOnboardingScreen>(Platform::ScreenRect{0, 0, 700, 692}));
    controller().showTour(TourChapter::clipboard);
    auto* picker = qobject_cast<QComboBox*>(shown(QStringLiteral("onboarding.picker")));
    ASSERT_NE(picker, nullptr);
    picker->setCurrentIndex(int(TourChapter::timer));
    emit picker->activated(int(TourChapter::timer));
    settle();
    EXPECT_EQ(controller().flow().chapter(), TourChapter::timer);
    EXPECT_EQ(state.lastTourChapter(), int(TourChapter::timer));
}

TEST_F(OnboardingWindowTest, TheWalkthroughOffersTheControlThatFitsEachStatus)
{
    // This desktop has the location page and no notification page.
    sim.settingsPanes->openable = {*OnboardingPermissionFacts::settingsURL(P::location)};
    const auto given =
        std::make_shared<FixedOnboardingPermissionStatuses>(OnboardingPermissions::Statuses{
            {P::accessibility, PStatus::granted},
            {P::fullDiskAccess, PStatus::notGranted},
            {P::screenRecording, PStatus::granted},
            {P::calendars, PStatus::notDetermined},
            {P::location, PStatus::notGranted},
            {P::notifications, PStatus::notDetermined},
            {P::inputMonitoring, PStatus::notDetermined},
        });
    OnboardingPermissionProbes::install(given);
    QList<std::pair<P, QString>> acted;
    OnboardingPermissionActions::install(
        std::make_shared<ScriptedOnboardingPermissionActions>([&](P p, const QString& what) {
            acted.append({p, what});
        }));
    controller().showWelcome(WelcomeStep::permissions);
    // What the desktop grants by itself is said once, not walked through.
    EXPECT_NE(shown(QStringLiteral("onboarding.permissions.note")), nullptr);
    struct Case {
        P permission;
        const char* control; // the suffix of the only control
        const char* title;
    };
    const Case cases[] = {
        {P::location, "button", "Open Settings"},
        {P::notifications, "button", "Allow…"},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        const QString base = QStringLiteral("onboarding.permission.") +
                             OnboardingPermissionFacts::rawValue(c.permission);
        SCOPED_TRACE(base.toStdString());
        auto* previous = shown(QStringLiteral("onboarding.permission.previous"));
        auto* next = shown(QStringLiteral("onboarding.permission.next"));
        ASSERT_TRUE(previous && next);
        EXPECT_EQ(previous->isEnabled(), i > 0);
        EXPECT_EQ(next->isEnabled(), i + 1 < int(std::size(cases)));
        const QString other =
            QString::fromLatin1(QByteArray(c.control) == "granted" ? "button" : "granted");
        EXPECT_NE(shown(base + "." + c.control), nullptr);
        EXPECT_EQ(shown(base + "." + other), nullptr);
        if (auto* button = qobject_cast<QPushButton*>(shown(base + ".button"))) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.title));
            button->click();
            ASSERT_FALSE(acted.isEmpty());
            EXPECT_EQ(acted.last().first, c.permission);
        }
        if (next->isEnabled())
            click(QStringLiteral("onboarding.permission.next"));
    }
    EXPECT_EQ(acted.size(), 2);
    for (const P silent : {P::accessibility, P::fullDiskAccess, P::screenRecording, P::calendars,
                           P::inputMonitoring}) {
        const QString base =
            QStringLiteral("onboarding.permission.") + OnboardingPermissionFacts::rawValue(silent);
        EXPECT_FALSE(shown(base + ".button") || shown(base + ".granted")) << base.toStdString();
    }

    // Leaving the step and coming back starts at the first permission again.
    click(QStringLiteral("onboarding.next"));
    click(QStringLiteral("onboarding.back"));
    EXPECT_NE(shown(QStringLiteral("onboarding.permission.location.button")), nullptr);

    // A permission granted meanwhile shows so at the next tick, without moving on.
    click(QStringLiteral("onboarding.permission.next"));
    ASSERT_NE(shown(QStringLiteral("onboarding.permission.notifications.button")), nullptr);
    given->statuses[P::notifications] = PStatus::granted;
    auto* walk =
        qobject_cast<PermissionWalkthrough*>(shown(QStringLiteral("onboarding.permissions")));
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->isRefreshing());
    walk->tick();
    EXPECT_NE(shown(QStringLiteral("onboarding.permission.notifications.granted")), nullptr);
    EXPECT_EQ(walk->index(), 1);
    controller().orderOut();
    EXPECT_FALSE(walk->isRefreshing()) << "nothing runs while hidden";
}

TEST_F(OnboardingWindowTest, OpenSettingsOnlyWhereTheDesktopHasThePageAndTheWindowStaysPut)
{
    const QUrl page = *OnboardingPermissionFacts::settingsURL(P::location);
    OnboardingPermissionProbes::install(std::make_shared<FixedOnboardingPermissionStatuses>(
        OnboardingPermissions::Statuses{{P::location, PStatus::notGranted}}));
    for (const bool hasPage : {false, true}) {
        SCOPED_TRACE(hasPage ? "with the desktop's page" : "without");
        sim.settingsPanes->openable = hasPage ? QList<QUrl>{page} : QList<QUrl>{};
        sim.settingsPanes->opened.clear();
        controller().showWelcome(WelcomeStep::permissions);
        const QPoint before = controller().panel()->pos();
        auto* button = qobject_cast<QPushButton*>(
            shown(QStringLiteral("onboarding.permission.location.button")));
        EXPECT_EQ(button != nullptr, hasPage);
        EXPECT_EQ(shown(QStringLiteral("onboarding.permission.location.instead")) != nullptr,
                  !hasPage);
        if (button)
            button->click();
        settle();
        EXPECT_EQ(sim.settingsPanes->opened, hasPage ? QList<QUrl>{page} : QList<QUrl>{});
        EXPECT_EQ(controller().panel()->pos(), before);
        EXPECT_TRUE(controller().panel()->isVisible());
    }
}

TEST_F(OnboardingWindowTest, AReopenedWindowShowsAndRecordsOnlyItsNewPage)
{
    // Reopened from within a running step (a nested loop that never deletes later), as the
    // General pane's buttons and the self-checks do: only processEvents, no deferred delete.
    controller().showTour(TourChapter::timer);
    QCoreApplication::processEvents();
    auto* panel = controller().panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FloatingTestFrames::frame(QStringLiteral("onboarding.list.0")).has_value());
    OnboardingScreen::install(
        std::make_shared<FixedOnboardingScreen>(Platform::ScreenRect{20, 20, 620, 470}));
    controller().showTour(TourChapter::worldClock);
    QCoreApplication::processEvents();
    int shownRoots = 0;
    for (auto* root : panel->findChildren<OnboardingRoot*>(Qt::FindDirectChildrenOnly))
        shownRoots += root->isVisibleTo(panel) ? 1 : 0;
    EXPECT_EQ(shownRoots, 1);
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("onboarding.list.0")).has_value())
        << "the wide page's chapter list is gone with it";
}

TEST_F(OnboardingWindowTest, OnePanelServesEveryPresentationAndReturnsFromAStepAside)
{
    controller().showWelcome(WelcomeStep::welcome);
    auto* panel = controller().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Tolvane Onboarding"));
    EXPECT_EQ(panel->size(), QSize(880, 660));
    auto& windows = Platform::panelWindows();
    EXPECT_EQ(windows.level(panel), 3);
    SystemPrompt::stepAside();
    EXPECT_EQ(windows.level(panel), 0);
    emit windows.becameKey(panel);
    EXPECT_EQ(windows.level(panel), 3);
    SystemPrompt::stepAside();
    controller().showTour(std::nullopt);
    EXPECT_EQ(controller().panel(), panel);
    EXPECT_EQ(windows.level(panel), 3);
    EXPECT_TRUE(sim.process->standardError.endsWith("ONBOARDING shown: Guided Tour\n"));
    // Other keys are the window's ordinary business; the three named ones never are.
    EXPECT_TRUE(panel->handleKeyCode(OnboardingPanel::escapeKeyCode));
    EXPECT_FALSE(panel->handleKeyCode(0));
}

TEST_F(OnboardingWindowTest, APageChangeCrossFadesUnlessMotionIsReduced)
{
    const auto fading = [this] {
        return controller()
            .panel()
            ->findChildren<QWidget*>(QStringLiteral("onboarding.fadingPage"))
            .size();
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        OnboardingMotion::setReduceMotionOverride(reduced);
        controller().showWelcome(WelcomeStep::welcome);
        settle();
        click(QStringLiteral("onboarding.next"));
        EXPECT_EQ(fading(), reduced ? 0 : 1) << "the old page lies over the new one, fading";
        if (!reduced) {
            EXPECT_TRUE(waitFor([&] {
                settle();
                return fading() == 0;
            })) << "and goes once faded";
        }
    }
    OnboardingMotion::setReduceMotionOverride(std::nullopt);
}

// A tool the tour opens stands beside the tour's window, never over its text; a tool already
// clear of it keeps its frame, and where no spot is free the tool stays where it opened.
TEST(OnboardingTryItPlacement, TheToolStandsBesideTheTour)
{
    const Platform::ScreenRect visible{0, 0, 1440, 876};
    const Platform::ScreenRect tour{280, 108, 880, 660};
    const Platform::ScreenRect clear{1180, 500, 240, 300};
    EXPECT_EQ(TryItPlacement::besideTour(clear, tour, visible), clear);

    const Platform::ScreenRect over{600, 300, 240, 300};
    const auto moved = TryItPlacement::besideTour(over, tour, visible);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->intersects(tour));
    EXPECT_EQ(moved->width, over.width);
    EXPECT_EQ(moved->height, over.height);
    EXPECT_GE(moved->minX(), visible.minX());
    EXPECT_LE(moved->maxX(), visible.maxX());

    // A tool too large for any free spot (the calculator with its tape) goes to an edge and
    // leaves the middle of the tour's page clear.
    const Platform::ScreenRect large{438, 186, 508, 472};
    const auto edge = TryItPlacement::besideTour(large, tour, visible);
    ASSERT_TRUE(edge);
    EXPECT_FALSE(edge->contains({tour.midX(), tour.midY()}));
    EXPECT_TRUE(edge->minX() <= visible.minX() + 16 || edge->maxX() >= visible.maxX() - 16);

    const Platform::ScreenRect huge{0, 0, 1400, 860};
    EXPECT_FALSE(TryItPlacement::besideTour(huge, tour, visible));
}

// The tour's own window on most of the screen: the calculator and then the currency the tour
// opens keep clear of its chapter list and of each other.
TEST(OnboardingTryItPlacement, ToolsKeepClearOfTheChapterListAndOfEachOther)
{
    const Platform::ScreenRect visible{0, 0, 1440, 876};
    const Platform::ScreenRect tour{80, 38, 1280, 800};
    const Platform::ScreenRect chapters{100, 58, 196, 760};
    const Platform::ScreenRect calculator{466, 250, 508, 472};
    const auto first = TryItPlacement::besideTour(calculator, tour, visible, {chapters});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->intersects(chapters));
    EXPECT_FALSE(first->contains({tour.midX(), tour.midY()}));

    const Platform::ScreenRect currency{560, 200, 360, 420};
    const auto second = TryItPlacement::besideTour(currency, tour, visible, {chapters, *first});
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->intersects(chapters));
    EXPECT_FALSE(second->intersects(*first));
}
