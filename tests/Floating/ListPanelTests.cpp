#include "FloatingTestSupport.h"

#include "Floating/ListPanels/ListPanelController.h"
#include "Platform/PanelWindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;
using Screen = Platform::Screens::Screen;

class ListPanelTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        controller = std::make_unique<ListPanelController>(QStringLiteral("TestPanelController"),
                                                           QSize(320, 420));
        controller->makeContent = [this](QObject* model) {
            ++made;
            givenModel = model;
            return new Recorder(QSize(100, 100));
        };
        controller->configure(&appModel);
    }
    void TearDown() override
    {
        controller.reset();
        FloatingTest::TearDown();
    }
    bool isKey(QWidget* window) const { return sim.panelWindows->isKey(window); }

    QObject appModel;
    std::unique_ptr<ListPanelController> controller;
    int made = 0;
    QObject* givenModel = nullptr;
};

TEST(ListPanelPlacement, OriginsBelowAButtonAndInThePointersScreen)
{
    EXPECT_EQ(ListPanelController::originBelow({960, 870, 40, 24}, QSize(320, 420)),
              (ScreenPoint{680, 446}));

    const QList<Screen> two{
        {QStringLiteral("left"), {0, 0, 1440, 900}, {0, 0, 1440, 876}, 1},
        {QStringLiteral("right"), {1440, 100, 1000, 800}, {1440, 140, 1000, 736}, 1},
    };
    struct Case {
        const char* name;
        QList<Screen> screens;
        ScreenPoint pointer;
        std::optional<ScreenPoint> origin;
    };
    const Case cases[] = {
        {"pointer on the first", two, {100, 100}, ScreenPoint{560, 228}},
        {"pointer on the second", two, {2000, 500}, ScreenPoint{1780, 298}},
        {"pointer off every screen", two, {-50, -50}, ScreenPoint{560, 228}},
        {"no screen", {}, {100, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListPanelController::centredOrigin(c.screens, c.pointer, QSize(320, 420)),
                  c.origin);
    }
}

TEST_F(ListPanelTest, TogglesUnderTheButtonHidesAndShowsTheSamePanelAgain)
{
    const ScreenRect button{960, 870, 40, 24};
    controller->toggle(button);
    ListPanel* panel = controller->panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame(), (ScreenRect{680, 446, 320, 420}));
    EXPECT_TRUE(isKey(panel));
    EXPECT_EQ(sim.panelWindows->level(panel), 3);
    EXPECT_FALSE(sim.panelWindows->ignoresMouseEvents(panel));
    EXPECT_FALSE(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(panel->content()->size(), QSize(320, 420)); // framed to the panel's size

    controller->toggle(button);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(controller->isShown());

    controller->toggle(button);
    EXPECT_EQ(controller->panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame(), (ScreenRect{680, 446, 320, 420}));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(givenModel, &appModel);
}

TEST_F(ListPanelTest, AButtonWithoutAFrameOrNoScreenKeepsTheLastPosition)
{
    controller->toggle(ScreenRect{960, 870, 40, 24});
    controller->hide();
    controller->toggle(std::nullopt);
    EXPECT_EQ(controller->panel()->frame(), (ScreenRect{680, 446, 320, 420}));
    controller->hide();

    const QRect before = controller->panel()->geometry();
    sim.screens->list.clear();
    controller->toggleCentered();
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(controller->panel()->geometry(), before);
}

TEST_F(ListPanelTest, CentredToggleUsesTheScreenHoldingThePointer)
{
    sim.screens->list.append(
        {QStringLiteral("right"), {1440, 0, 1000, 800}, {1440, 0, 1000, 776}, 1});
    sim.screens->pointer = {2000, 300};
    controller->toggleCentered();
    EXPECT_EQ(controller->panel()->frame(), (ScreenRect{1780, 178, 320, 420}));
}

TEST_F(ListPanelTest, EscapeHidesUnlessTheKeyHandlerTakesIt)
{
    QStringList handled;
    bool takeEscape = false;
    controller->keyHandler = [&](QKeyEvent* event) {
        handled << QKeySequence(event->key()).toString();
        return takeEscape && event->key() == Qt::Key_Escape;
    };
    controller->toggleCentered();
    ListPanel* panel = controller->panel();

    takeEscape = true;
    QApplication::sendEvent(panel, key(Qt::Key_Escape).get());
    EXPECT_TRUE(panel->isVisible());

    takeEscape = false;
    QApplication::sendEvent(panel, key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")).get());
    EXPECT_TRUE(panel->isVisible());
    QApplication::sendEvent(panel, key(Qt::Key_Escape).get());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(handled,
              (QStringList{QStringLiteral("Esc"), QStringLiteral("A"), QStringLiteral("Esc")}));
}

TEST_F(ListPanelTest, AnotherWindowTakingTheKeyboardHidesThePanel)
{
    controller->toggleCentered();
    ListPanel* panel = controller->panel();
    sim.panelWindows->resignKey(); // another application
    EXPECT_FALSE(panel->isVisible());

    controller->toggleCentered();
    ASSERT_TRUE(panel->isVisible());
    QWidget other; // a panel of ours
    sim.panelWindows->prepare(&other, 4);
    other.show();
    sim.panelWindows->requestKey(&other, true);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ListPanelTest, ThePasswordPromptAndTheOwnMenusKeepThePanel)
{
    controller->toggleCentered();
    ListPanel* panel = controller->panel();

    QMenu menu(panel);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    sim.panelWindows->resignKey();
    EXPECT_TRUE(panel->isVisible());
    menu.close();
    sim.panelWindows->requestKey(panel, true);

    QWidget prompt;
    prompt.setProperty(Platform::PanelWindows::keepsKeyPanelsProperty, true);
    prompt.show();
    prompt.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == prompt.windowHandle(); }));
    sim.panelWindows->resignKey();
    EXPECT_TRUE(panel->isVisible());
}

// Ctrl+Comma is every list panel's settings shortcut, with one rule, before the panel's own
// handler: the panel steps out for its page. A panel without a page leaves the key to its
// handler.
TEST_F(ListPanelTest, CtrlCommaOpensThePanelsPageWhateverItsOwnKeys)
{
    QList<SettingsTab> opened;
    FloatingSettingsOpener::install(std::make_shared<ScriptedFloatingSettingsOpener>(
        [&opened](SettingsTab tab, auto) { opened.append(tab); }));
    ListPanelController timer(QStringLiteral("TimerPanelController"), QSize(320, 420), std::nullopt,
                              SettingsTab::timer);
    timer.makeContent = [](QObject*) { return new Recorder(QSize(100, 100)); };
    QList<int> handed;
    const auto record = [&handed](QKeyEvent* event) {
        handed.append(event->key());
        return true;
    };
    timer.keyHandler = record;
    controller->keyHandler = record;
    timer.configure(&appModel);

    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {"Ctrl", Qt::ControlModifier, true},
        {"Ctrl on the keypad", Qt::ControlModifier | Qt::KeypadModifier, true},
        {"no modifier", Qt::NoModifier, false},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, false},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Alt", Qt::AltModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened = {};
        handed = {};
        if (!timer.isShown())
            timer.toggleCentered();
        ASSERT_TRUE(timer.isShown());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Comma, c.modifiers, QStringLiteral(","));
        QApplication::sendEvent(timer.panel(), &key);
        EXPECT_EQ(opened, c.opens ? QList<SettingsTab>{SettingsTab::timer} : QList<SettingsTab>{});
        EXPECT_EQ(timer.isShown(), !c.opens) << "the panel steps out for the settings";
        EXPECT_EQ(handed.isEmpty(), c.opens) << "the panel's own handler sees what is left";
    }

    controller->toggleCentered();
    opened = {};
    handed = {};
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Comma, Qt::ControlModifier, QStringLiteral(","));
    QApplication::sendEvent(controller->panel(), &key);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(handed, QList<int>{Qt::Key_Comma});
    FloatingSettingsOpener::install(nullptr);
}

TEST_F(ListPanelTest, UsedBeforeConfigureStopsWithTheControllersName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ListPanelController unconfigured(QStringLiteral("TestPanelController"), QSize(320, 420));
    EXPECT_DEATH(unconfigured.toggleCentered(),
                 "TestPanelController used before configure\\(appModel:\\)");
}

TEST_F(ListPanelTest, TheShippingAppTogglesTheFloatingToolInstead)
{
    setIdentity(QStringLiteral("com.varnoli.tolvane"));
    FloatingTools::configure(
        {{FloatingToolID::clipboard, [] { return new Recorder; }, {}, {}, {}}});
    ListPanelController clipboard(QStringLiteral("ClipboardPanelController"), QSize(320, 420),
                                  FloatingToolID::clipboard);
    clipboard.configure(&appModel);

    clipboard.toggleCentered();
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::clipboard);
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(clipboard.panel());

    clipboard.toggle(ScreenRect{960, 870, 40, 24}); // in front: closes
    EXPECT_FALSE(host.isVisible());

    clipboard.toggle(std::nullopt);
    EXPECT_TRUE(host.isVisible());
    clipboard.hide();
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(clipboard.panel());
}

} // namespace
