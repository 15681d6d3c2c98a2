#include "Floating/Pieces/HintCapsule.h"
#include "Floating/Pieces/HoverHints.h"
#include "Floating/StatusItems/StatusItemHint.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

using Platform::ScreenRect;

namespace {

// A widget of the app's own that counts what reaches it, to show that ending a hint never
// swallows the event.
class Target final : public QWidget {
public:
    int received = 0;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            ++received;
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }
};

} // namespace

class HoverHintsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        HoverHints::resetSharedForTesting();
        HoverHintPointer::install(pointer);
        sim.screens->pointer = {anchor.midX(), anchor.midY()};
    }
    void TearDown() override
    {
        HoverHints::resetSharedForTesting();
        HoverHintPointer::install(nullptr);
        SimPlatformTest::TearDown();
    }
    HoverHints& hints() { return HoverHints::shared(); }
    // The self-check's switches, off until a test sets them.
    std::shared_ptr<ScriptedHoverHintPointer> pointer =
        std::make_shared<ScriptedHoverHintPointer>();
    void advance(int ms)
    {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(ms);
        hints().tick();
    }
    void hover(const QUuid& id, const QString& text = QStringLiteral("Copy the result"),
               const std::optional<QString>& shortcut = std::nullopt)
    {
        hints().hover(id, text, shortcut,
                      [this] { return anchorShown ? std::optional(anchor) : std::nullopt; });
    }
    void showHint(const QUuid& id)
    {
        hover(id);
        advance(HoverHints::delayMilliseconds);
        ASSERT_TRUE(hints().shownText().has_value());
    }

    ScreenRect anchor{700, 400, 40, 20};
    bool anchorShown = true;
    QUuid a = QUuid::createUuid();
    QUuid b = QUuid::createUuid();
};

TEST_F(HoverHintsTest, AHintShowsOnlyAfterThePointerRestedForTheDelay)
{
    hover(a);
    EXPECT_TRUE(hints().isWaiting());
    EXPECT_TRUE(hints().hasMonitors());
    EXPECT_EQ(sim.statusBar->globalMouseDownMonitorCount(), 1);
    advance(400);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    advance(300);
    EXPECT_EQ(hints().shownText(), "Copy the result");
    ASSERT_NE(hints().panel(), nullptr);
    EXPECT_TRUE(hints().panel()->isVisible());
    EXPECT_TRUE(hints().isWatching());

    // The window sits 6 pt under the control, centred on it (y-up: its top is below).
    const auto frame = Platform::ScreenSpace::fromQt(QRectF(hints().panel()->geometry()),
                                                     sim.screens->primaryQtGeometry());
    EXPECT_EQ(frame.maxY(), anchor.minY() - HoverHints::margin);
    EXPECT_NEAR(frame.midX(), anchor.midX(), 1);

    hints().leave(a);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_FALSE(hints().panel()->isVisible());
    EXPECT_FALSE(hints().hasMonitors());
    EXPECT_EQ(sim.statusBar->globalMouseDownMonitorCount(), 0);
}

TEST_F(HoverHintsTest, LeavingBeforeTheDelayShowsNothing)
{
    hover(a);
    advance(300);
    hints().leave(a);
    advance(400);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_EQ(hints().owner(), std::nullopt);
    EXPECT_FALSE(hints().isWaiting());
    EXPECT_EQ(hints().showCount(), 0);
}

TEST_F(HoverHintsTest, MovingToTheNextControlHandsTheHintOver)
{
    showHint(a);
    hover(b, QStringLiteral("Clear"));
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_EQ(hints().owner(), b);
    hints().leave(a); // the late leave of the old owner
    EXPECT_EQ(hints().owner(), b);
    advance(699);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    advance(1);
    EXPECT_EQ(hints().shownText(), "Clear");
}

TEST_F(HoverHintsTest, AClickAKeyOrAScrollEndsTheHintAndStillReachesItsTarget)
{
    Target target;
    target.resize(50, 50);
    target.show();
    const QPointF at(10, 10);
    const auto localClick = [&] {
        QMouseEvent e(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &e);
    };
    const auto key = [&] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&target, &e);
    };
    const auto scroll = [&] {
        QWheelEvent e(at, target.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&target, &e);
    };
    const auto clickInAnotherApp = [&] {
        sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::right);
    };
    struct Case {
        const char* name;
        std::function<void()> event;
        bool reachesTarget;
    };
    const Case cases[] = {{"click", localClick, true},
                          {"key", key, true},
                          {"scroll", scroll, true},
                          {"click in another app", clickInAnotherApp, false}};
    for (const auto& c : cases) {
        for (const bool whileShown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (whileShown ? " while shown" : " during the delay"));
            hover(a);
            if (whileShown)
                advance(HoverHints::delayMilliseconds);
            const int before = target.received;
            c.event();
            EXPECT_EQ(hints().owner(), std::nullopt);
            EXPECT_FALSE(hints().hasMonitors());
            advance(HoverHints::delayMilliseconds);
            EXPECT_EQ(hints().shownText(), std::nullopt);
            EXPECT_EQ(target.received, before + (c.reachesTarget ? 1 : 0));
        }
    }
}

TEST_F(HoverHintsTest, AButtonHeldWhenTheDelayEndsHoldsTheHintBack)
{
    sim.pointer->buttons = Qt::LeftButton; // a drag
    hover(a);
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_EQ(hints().owner(), a);
    EXPECT_TRUE(hints().hasMonitors());

    // Releasing the button does not bring it back while the pointer stays.
    sim.pointer->buttons = Qt::NoButton;
    advance(2000);
    EXPECT_EQ(hints().shownText(), std::nullopt);

    // The self-check's switch replaces the question.
    hints().leave(a);
    pointer->buttonsDown = true;
    hover(a);
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    pointer->buttonsDown = false;
    sim.pointer->buttons = Qt::LeftButton;
    hover(a);
    advance(HoverHints::delayMilliseconds);
    EXPECT_TRUE(hints().shownText().has_value());
}

TEST_F(HoverHintsTest, ThePointerMayDriftThreePointsOffTheControlButNotFour)
{
    struct Case {
        const char* name;
        Platform::ScreenPoint pointer;
        bool kept;
    };
    const Case cases[] = {
        {"3 pt left", {anchor.minX() - 3, anchor.midY()}, true},
        {"4 pt left", {anchor.minX() - 4, anchor.midY()}, false},
        {"3 pt right", {anchor.maxX() + 3, anchor.midY()}, true},
        {"4 pt right", {anchor.maxX() + 4, anchor.midY()}, false},
        {"3 pt above", {anchor.midX(), anchor.maxY() + 3}, true},
        {"4 pt below", {anchor.midX(), anchor.minY() - 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.screens->pointer = {anchor.midX(), anchor.midY()};
        showHint(a);
        sim.screens->pointer = c.pointer;
        advance(HoverHints::watchdogMilliseconds - 1);
        EXPECT_TRUE(hints().shownText().has_value()); // nothing is checked between passes
        advance(1);
        EXPECT_EQ(hints().shownText().has_value(), c.kept);
        hints().cancel();
    }

    // With the self-check's pointer switch only the anchor counts.
    pointer->resting = true;
    showHint(a);
    sim.screens->pointer = {0, 0};
    advance(HoverHints::watchdogMilliseconds);
    EXPECT_TRUE(hints().shownText().has_value());
    pointer->resting = false;
}

TEST_F(HoverHintsTest, AControlThatLeavesTheScreenTakesItsHintAlong)
{
    showHint(a);
    anchorShown = false;
    advance(HoverHints::watchdogMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_FALSE(hints().isWatching());

    // Gone already when the delay ends: no hint at all.
    hover(a);
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_EQ(hints().showCount(), 1);
}

TEST_F(HoverHintsTest, TheUserSwitchDecidesWhetherAnyHintShows)
{
    // Before the app model hands its switch over, the stored value decides.
    sim.defaults->standardSuite.setBool(QStringLiteral("ui.showUsageHints"), false);
    hover(a);
    EXPECT_FALSE(hints().isWaiting());
    EXPECT_FALSE(hints().hasMonitors());

    bool on = true;
    hints().setUsageHintsSwitch([&on] { return on; });
    showHint(a);
    // Turned off with a hint on screen: that hint stays until something ends it ...
    on = false;
    advance(HoverHints::watchdogMilliseconds);
    EXPECT_TRUE(hints().shownText().has_value());
    // ... and a new request ends it and shows nothing.
    hover(b);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);

    // Off when the delay ends: held back.
    on = true;
    hover(a);
    on = false;
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
}

TEST_F(HoverHintsTest, PlacementKeepsTheHintBesideItsControlAndInsideTheScreenArea)
{
    const ScreenRect visible{0, 0, 1440, 876};
    const ScreenRect full{0, 0, 1440, 900};
    struct Case {
        const char* name;
        Platform::ScreenSize size;
        ScreenRect anchor;
        ScreenRect screen;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"below, centred", {100, 30}, {700, 400, 40, 20}, visible, {670, 364, 100, 30}},
        {"above near the bottom", {100, 30}, {700, 20, 40, 20}, visible, {670, 46, 100, 30}},
        {"6 pt from the left edge", {100, 30}, {0, 400, 20, 20}, visible, {6, 364, 100, 30}},
        {"6 pt from the right edge", {100, 30}, {1420, 400, 20, 20}, visible, {1334, 364, 100, 30}},
        {"wider than the screen keeps the right margin",
         {1500, 30},
         {700, 400, 40, 20},
         visible,
         {-66, 364, 1500, 30}},
        {"under a menu-bar button", {100, 30}, {1380, 876, 28, 24}, full, {1334, 840, 100, 30}},
        {"never above the screen's top", {100, 30}, {700, 950, 40, 20}, full, {670, 864, 100, 30}},
        {"whole points", {100, 30}, {700.5, 400.25, 41, 20}, visible, {671, 364, 100, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HoverHints::placement(c.size, c.anchor, c.screen), c.expected);
    }
}

TEST_F(HoverHintsTest, TheScreenAreaIsTheVisibleFrameUnlessTheAnchorLiesOutsideIt)
{
    sim.screens->list.append(
        {QStringLiteral("second"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}, 1.0});
    struct Case {
        const char* name;
        ScreenRect anchor;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"a control on the primary screen", {700, 400, 40, 20}, {0, 0, 1440, 876}},
        {"a menu-bar button", {1380, 876, 28, 24}, {0, 0, 1440, 900}},
        {"a control on the second screen", {2000, 500, 40, 20}, {1440, 0, 1920, 1040}},
        {"off every screen: the main one, whole", {5000, 500, 40, 20}, {0, 0, 1440, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HoverHints::screen(c.anchor), c.expected);
    }
    sim.screens->list.clear();
    EXPECT_EQ(HoverHints::screen({5, 6, 7, 8}), (ScreenRect{5, 6, 7, 8}));
}

TEST_F(HoverHintsTest, TheCapsuleHoldsTheShortcutPillAndCutsLongTextsToTwoLines)
{
    hover(a, QStringLiteral("Paste"), QStringLiteral("Super+Alt+V"));
    advance(HoverHints::delayMilliseconds);
    const auto capsules = hints().panel()->findChildren<HintCapsule*>();
    ASSERT_EQ(capsules.size(), 1); // one window, one capsule, the pill inside it
    EXPECT_EQ(capsules.first()->shortcut(), "Super+Alt+V");
    const auto withPill = capsules.first()->sizeHint();

    HintCapsule plain(QStringLiteral("Paste"), std::nullopt);
    EXPECT_GT(withPill.width(), plain.sizeHint().width());
    EXPECT_EQ(plain.lines(), QStringList{"Paste"});

    const QString longText = QStringLiteral("Shows every item you copied, newest first, and "
                                            "pastes the one you pick into the app you were "
                                            "working in before you opened the list, "
                                            "keeping what you copied last in its place.");
    HintCapsule cut(longText, std::nullopt);
    ASSERT_EQ(cut.lines().size(), HintCapsule::maxLines);
    EXPECT_TRUE(cut.lines().last().endsWith(QChar(0x2026)));
    const double widest = HintCapsule::maxTextWidth + 2 * HintCapsule::horizontalPadding +
                          2 * HintCapsule::outerMargin;
    EXPECT_LE(cut.sizeHint().width(), widest + 1);
}

TEST_F(HoverHintsTest, AStatusItemHintShowsUnderItsButtonAndYieldsToTheToolTipWhenOff)
{
    auto item = sim.statusBar->makeItem(Platform::StatusBar::squareLength);
    auto& button = item->button();
    sim.statusBar->place(*item, {1380, 876, 28, 24});
    sim.screens->pointer = {1394, 888};
    int shortcutAsked = 0;
    StatusItemHint hint(
        button, QStringLiteral("Open Tolvane"),
        [&shortcutAsked]() -> std::optional<QString> {
            ++shortcutAsked;
            return QStringLiteral("Super+Alt+Space");
        },
        QStringLiteral("Tolvane"));
    EXPECT_EQ(button.accessibilityHelp(), "Open Tolvane");
    EXPECT_EQ(button.toolTip(), QString());

    button.sendPointerEntered();
    EXPECT_EQ(shortcutAsked, 1);
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), "Open Tolvane");
    // The button's midpoint is in the menu bar, so the hint sits just under it.
    const auto frame = Platform::ScreenSpace::fromQt(QRectF(hints().panel()->geometry()),
                                                     sim.screens->primaryQtGeometry());
    EXPECT_EQ(frame.maxY(), 876 - HoverHints::margin);

    button.sendPointerExited();
    EXPECT_EQ(hints().shownText(), std::nullopt);

    // Clicking while the hint waits ends it; the click still reaches the button's owner.
    int clicks = 0;
    QObject::connect(&button, &Platform::StatusBarButton::clicked, [&clicks] { ++clicks; });
    button.sendPointerEntered();
    EXPECT_EQ(shortcutAsked, 2);
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    button.sendClick(Platform::MouseButton::left);
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_EQ(clicks, 1);

    // Hints off: the plain tool tip at the next entry, and no capsule.
    bool on = false;
    hints().setUsageHintsSwitch([&on] { return on; });
    button.sendPointerEntered();
    EXPECT_EQ(button.toolTip(), "Tolvane");
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), std::nullopt);
    hint.setFallbackToolTip(QStringLiteral("Tolvane tools"));
    EXPECT_EQ(button.toolTip(), "Tolvane tools");
    on = true;
    hint.refreshToolTip();
    EXPECT_EQ(button.toolTip(), QString());
    EXPECT_EQ(button.accessibilityHelp(), "Open Tolvane");
}

TEST_F(HoverHintsTest, AHintedWidgetAsksOnEntryAndEndsItsHintWhenItGoes)
{
    auto window = std::make_unique<QWidget>();
    window->resize(200, 100);
    auto* control = new QWidget(window.get());
    control->setGeometry(20, 20, 60, 30);
    hoverHint(control, QStringLiteral("Swap the currencies"));
    window->show();
    EXPECT_EQ(control->accessibleDescription(), "Swap the currencies");

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(control, &enter);
    EXPECT_TRUE(hints().isWaiting());
    const auto rect = hintAnchor(control)();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->width, 60);
    sim.screens->pointer = {rect->midX(), rect->midY()};
    advance(HoverHints::delayMilliseconds);
    EXPECT_EQ(hints().shownText(), "Swap the currencies");

    // Its window hidden: the hint goes at once.
    window->hide();
    EXPECT_EQ(hints().shownText(), std::nullopt);
    EXPECT_EQ(hintAnchor(control)(), std::nullopt);

    // Destroyed while waiting: the hint never comes.
    window->show();
    QApplication::sendEvent(control, &enter);
    window.reset();
    EXPECT_EQ(hints().owner(), std::nullopt);
}
