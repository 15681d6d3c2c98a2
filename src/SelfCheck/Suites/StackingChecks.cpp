// The stacking suite: the floating panels stack in fixed tiers of levels. Within a tier the
// panel opened or clicked last is in front; a higher tier stays above a lower one whatever is
// opened or activated, but a tool the user clicks comes above the tool that covered it, of
// whatever tier; nothing already open moves; the collection window switches
// tabs in place; a compact utility steps aside while a position command does not; the
// navigation, the Settings window and the dragging Kavo Dock lie where their tiers put them;
// and a tool opened on another Space leaves this Space's tools alone. Who is in front is asked
// where two panels' objects overlap; window order comes from the on-screen window list. The
// settings and hooks it changes are put back on every way out.

#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Platform/Geometry.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/MenuBarController.h"

#include <QJsonValue>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>
#include <memory>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace stacking {
namespace {

using Position = FloatingOpeningPosition;
using PositionChoice = FloatingToolSettings::PositionChoice;
using EdgeChoice = FloatingToolSettings::EdgeChoice;

FloatingToolHost& host(FloatingToolID tool)
{
    return FloatingTools::host(tool);
}

QString answer(const std::optional<QString>& front)
{
    return front.value_or(QStringLiteral("nil"));
}

// A composition recorded earlier, and whether the tool had a panel then.
struct Recorded {
    bool hadPanel = false;
    std::optional<Platform::ScreenRect> frame;
};

Recorded record(const FloatingToolHost& tool)
{
    return {tool.panel() != nullptr, tool.compositionFrame()};
}

// Unchanged: the same composition, or no panel now and none then.
bool unchanged(const FloatingToolHost& tool, const Recorded& before)
{
    if (!tool.panel())
        return !before.hadPanel;
    return before.hadPanel && tool.compositionFrame() == before.frame;
}

// The collection window is as high as its shown tab needs, and the tabs differ by a few points:
// in place is the same width at the same spot, its centre where the Center position put it.
bool inPlace(const FloatingToolHost& tool, const Recorded& before)
{
    if (!tool.panel())
        return !before.hadPanel;
    const auto now = tool.compositionFrame();
    return before.hadPanel && now && before.frame && now->x == before.frame->x &&
           now->width == before.frame->width && std::abs(now->midY() - before.frame->midY()) < 0.5;
}

int levelOf(const FloatingToolHost& tool)
{
    return tool.panel() ? tool.panel()->level() : -1;
}

QString pair(std::optional<int> a, std::optional<int> b)
{
    return QStringLiteral("(%1, %2)").arg(a.value_or(-1)).arg(b.value_or(-1));
}

void showOrForward(FloatingToolHost& tool)
{
    if (tool.isVisible())
        tool.bringForward();
    else
        tool.show();
}

// Where the Clipboard is asked to open over World Clock; a run's fixture file may move it.
Position clipboardOverClock()
{
    if (const auto value = SuiteFixtures::value(QStringLiteral("stackingChecks"),
                                                QStringLiteral("clipboard position")))
        if (const auto position = FloatingOpeningPositions::fromRawValue(value->toString()))
            return *position;
    return Position::belowMenuBar;
}

struct Run {
    Platform::Screens::Screen screen;
    double topLine = 0;
};

void clockAndWeather(const Run& run)
{
    auto& clock = host(FloatingToolID::worldClock);
    auto& weather = host(FloatingToolID::weatherCalendar);
    clock.show();
    settle(1000);
    const Recorded clockBefore = record(clock);
    weather.show();
    settle(1200);
    const auto onTop = [&run](const FloatingToolHost& tool) {
        const double maxY = tool.compositionFrame() ? tool.compositionFrame()->maxY() : 0;
        return std::abs(maxY - (run.topLine - 16)) < 1;
    };
    check(onTop(clock) && onTop(weather),
          QStringLiteral("World Clock and Weather both stay on the Top edge (no extra rows)"), [&] {
              return QStringLiteral("clock ") + text(clock.compositionFrame()) +
                     QStringLiteral(" weather ") + text(weather.compositionFrame()) +
                     QStringLiteral(" top ") + QString::number(run.topLine);
          });
    check(clockBefore.hadPanel && clock.panel() && clock.compositionFrame() == clockBefore.frame,
          QStringLiteral("opening Weather doesn't move World Clock"));
    const auto p1 = overlapPoint(clock, weather);
    if (!p1) {
        check(false, QStringLiteral("World Clock and Weather overlap at Top"));
        return;
    }
    const auto first = frontmost(*p1);
    check(first == QStringLiteral("weatherCalendar"),
          QStringLiteral("World Clock + Weather & Calendar: the one opened last is in front"),
          [first] { return answer(first); });
    shot(QStringLiteral("stack-clock-weather"));
    const auto clockZ = zIndex(clock.panel());
    const auto weatherZ = zIndex(weather.panel());
    clickObject(clock, &weather);
    settle(500);
    const auto clicked = frontmost(*p1);
    check(clicked == QStringLiteral("worldClock"),
          QStringLiteral("clicking World Clock brings it in front of Weather (same tier)"), [&] {
              return answer(clicked) + QStringLiteral("; z clock/weather before ") +
                     pair(clockZ, weatherZ) + QStringLiteral(" after ") +
                     pair(zIndex(clock.panel()), zIndex(weather.panel())) +
                     QStringLiteral("; levels ") + QString::number(levelOf(clock)) + u'/' +
                     QString::number(levelOf(weather));
          });
    check(unchanged(clock, clockBefore), QStringLiteral("\u2026 without moving it"));
}

void desktopOverWeather()
{
    auto& weather = host(FloatingToolID::weatherCalendar);
    auto& desktop = host(FloatingToolID::desktop);
    const Recorded weatherFirst = record(weather);
    desktop.show();
    settle(1200);
    const auto p2 = overlapPoint(weather, desktop);
    if (!p2) {
        check(false, QStringLiteral("Weather and Desktop overlap"));
    } else {
        check(frontmost(*p2) == QStringLiteral("desktop"),
              QStringLiteral("Weather, then Desktop: Desktop in front"));
        weather.bringForward();
        settle(500);
        check(frontmost(*p2) == QStringLiteral("desktop"),
              QStringLiteral("Weather activated again: Desktop still in front (higher tier)"));
        shot(QStringLiteral("stack-desktop-over-weather"));
    }
    desktop.close();
    weather.close();
    settle(600);
    desktop.show();
    settle(1000);
    weather.show();
    settle(1200);
    if (const auto p3 = overlapPoint(weather, desktop))
        check(frontmost(*p3) == QStringLiteral("desktop"),
              QStringLiteral("Desktop, then Weather: Desktop still in front"));
    check(unchanged(weather, weatherFirst),
          QStringLiteral("Weather's position is the same each time"));
    desktop.close();
    weather.close();
    settle(600);
}

void clipboardOverClock(const Run& run, FloatingToolSettings& settings)
{
    auto& clock = host(FloatingToolID::worldClock);
    auto& clipboard = host(FloatingToolID::clipboard);
    settings.setPositionChoice(PositionChoice::custom(clipboardOverClock()),
                               FloatingToolID::clipboard);
    const Recorded clockBefore = record(clock);
    clipboard.show();
    settle(1200);
    const auto& visible = run.screen.visibleFrame;
    if (clipboard.panel()) {
        const auto frame = clipboard.compositionFrame();
        check(frame && std::abs(frame->maxY() - (visible.maxY() - 8)) < 1.5 &&
                  std::abs(frame->midX() - visible.midX()) < 1.5,
              QStringLiteral(
                  "Clipboard opens Below Menu Bar even with World Clock there (not moved)"));
    }
    const auto p4 = overlapPoint(clock, clipboard);
    if (!p4) {
        check(false, QStringLiteral("Clipboard and World Clock overlap"));
        clock.close();
        settle(400);
        return;
    }
    check(frontmost(*p4) == QStringLiteral("clipboard"),
          QStringLiteral("Clipboard is in front of World Clock"));
    shot(QStringLiteral("stack-clipboard-over-clock"));
    // A click is the user's own act: the clicked tool comes above the one that covered it, or
    // the keyboard the click gives it would be in a window the user no longer sees.
    clickObject(clock, &clipboard);
    settle(500);
    check(frontmost(*p4) == QStringLiteral("worldClock"),
          QStringLiteral("clicking World Clock lifts it over Clipboard (a higher tier)"));
    clipboard.close();
    settle(600);
    const auto revealed = frontmost(*p4);
    check(revealed == QStringLiteral("worldClock") && clock.isVisible() && clock.panel() &&
              clockBefore.hadPanel && clock.compositionFrame() == clockBefore.frame,
          QStringLiteral("closing Clipboard reveals World Clock as it was"), [&] {
              return QStringLiteral("front ") + answer(revealed) + QStringLiteral(", frame ") +
                     text(clock.compositionFrame()) + QStringLiteral(" was ") +
                     text(clockBefore.frame) + QStringLiteral(", visible ") +
                     text(clock.isVisible());
          });
    clock.close();
    settle(400);
}

QString tabName(CollectionTab tab)
{
    return tab == CollectionTab::clipboard ? QStringLiteral("clipboard")
                                           : QStringLiteral("kavoList");
}

void collectionWindow(FloatingToolSettings& settings)
{
    auto& clipboard = host(FloatingToolID::clipboard);
    auto& state = FloatingCollectionsState::shared();
    settings.setPositionChoice(PositionChoice::custom(Position::center), FloatingToolID::clipboard);
    state.setTab(CollectionTab::clipboard);
    showOrForward(clipboard);
    settle(1000);
    const Recorded collection = record(clipboard);
    state.setTab(CollectionTab::kavoList);
    showOrForward(clipboard);
    settle(1000);
    check(clipboard.isVisible() && inPlace(clipboard, collection) &&
              state.effectiveTab() == CollectionTab::kavoList,
          QStringLiteral("Kavo List opens on the Clipboard window, in place"), [&] {
              return QStringLiteral("tab ") + tabName(state.effectiveTab()) +
                     QStringLiteral(", frame ") + text(clipboard.compositionFrame());
          });
    FloatingCollectionsState::toggleCollection(CollectionTab::clipboard);
    settle(600);
    check(clipboard.isVisible() && state.effectiveTab() == CollectionTab::clipboard &&
              inPlace(clipboard, collection),
          QStringLiteral(
              "Clipboard's own entry point switches the window to Clipboard (not hidden)"));
    shot(QStringLiteral("stack-clipboard-kavolist"));
    clipboard.bringForward();
    settle(400);
    GlobalShortcuts::shared().perform(ShortcutAction::clipboard);
    settle(600);
    check(!clipboard.isVisible(),
          QStringLiteral("\u2325\u23186 closes the Clipboard & Kavo List window when it's in "
                         "front"));
    clipboard.close();
    settle(400);
}

void compactUtilities(FloatingToolSettings& settings)
{
    auto& calculator = host(FloatingToolID::calculator);
    auto& currency = host(FloatingToolID::currency);
    auto& timer = host(FloatingToolID::timer);
    for (const FloatingToolID tool :
         {FloatingToolID::calculator, FloatingToolID::currency, FloatingToolID::timer})
        settings.setPositionChoice(PositionChoice::custom(Position::center), tool);
    calculator.show();
    settle(1000);
    timer.show();
    settle(1000);
    if (calculator.panel() && timer.panel()) {
        const auto a = calculator.compositionFrame();
        const auto b = timer.compositionFrame();
        check(a && b && !a->intersects(*b),
              QStringLiteral(
                  "a compact utility still steps aside as it opens (Timer beside Calculator)"),
              [&] { return text(a) + u' ' + text(b); });
    }
    currency.show();
    settle(1000);
    currency.applyPositionPreference();
    settle(800);
    if (const auto p5 = overlapPoint(calculator, currency)) {
        check(frontmost(*p5) == QStringLiteral("currency"),
              QStringLiteral("Calculator then Currency moved to Center: Currency in front"));
        clickObject(calculator, &currency);
        settle(500);
        check(frontmost(*p5) == QStringLiteral("calculator"),
              QStringLiteral("clicking Calculator brings it in front"));
        shot(QStringLiteral("stack-calc-currency"));
    } else {
        check(false, QStringLiteral("a Position command puts Currency at Center, over Calculator"));
    }
    const Recorded calculatorFrame = record(calculator);
    host(FloatingToolID::worldClock).show();
    settle(1000);
    check(unchanged(calculator, calculatorFrame),
          QStringLiteral("opening World Clock doesn't move Calculator"));
}

const FloatingToolID openUtilities[] = {FloatingToolID::calculator, FloatingToolID::currency,
                                        FloatingToolID::timer, FloatingToolID::worldClock};

void navigationAndSettings()
{
    auto& nav = CapsuleNavigation::shared();
    nav.show(true);
    settle(600);
    const int navigation = zIndex(nav.panel()).value_or(999);
    QList<int> tools;
    for (const FloatingToolID tool : openUtilities)
        if (const auto z = zIndex(host(tool).panel()))
            tools.append(*z);
    check(allWhere(tools, [navigation](int z) { return z > navigation; }),
          QStringLiteral("the navigation is above every open tool"), [&] {
              QStringList parts;
              for (const int z : tools)
                  parts.append(QString::number(z));
              return QStringLiteral("nav %1 tools [").arg(navigation) +
                     parts.join(QStringLiteral(", ")) + u']';
          });
    shot(QStringLiteral("stack-navigation"));
    nav.dismiss();
    settle(300);

    FloatingTools::openSettings(FloatingToolID::calculator);
    settle(1000);
    QWidget* window = firstWindowAtLevel(FloatingLayers::level(FloatingLayer::auxiliary));
    const int settingsZ = zIndex(window).value_or(999);
    check(window && allWhere(tools, [settingsZ](int z) { return settingsZ < z; }),
          QStringLiteral("Settings opens above the floating tools"));
    shot(QStringLiteral("stack-settings"));
    host(FloatingToolID::calculator).bringForward();
    settle(500);
    const auto& panels = Platform::panelWindows();
    FloatingPanel* calculator = host(FloatingToolID::calculator).panel();
    check(window && panels.level(window) == 0,
          QStringLiteral("\u2026 and becomes an ordinary window again once you go back to a tool"),
          [&] {
              return QStringLiteral("level %1").arg(window ? panels.level(window) : -1) +
                     QStringLiteral(", settings key ") + text(window && window->isActiveWindow()) +
                     QStringLiteral(", calculator key ") + text(calculator && calculator->isKey());
          });
    if (window)
        window->hide();
}

void dockWhileDragging(const std::shared_ptr<bool>& pressed)
{
    *pressed = true;
    const auto screens = Platform::screens().screens();
    const Platform::ScreenPoint pointer =
        screens.isEmpty() ? Platform::ScreenPoint{900, 760}
                          : Platform::ScreenPoint{screens.first().visibleFrame.maxX() - 100,
                                                  screens.first().visibleFrame.maxY() - 40};
    KavoDockInput::install(std::make_shared<ScriptedKavoDockInput>([pointer] { return pointer; },
                                                                   [pressed] { return *pressed; }));
    auto& controller = MenuBarController::shared();
    controller.setRevealed(!controller.isRevealed());
    settle(400);
    auto& dock = FloatingKavoDock::shared();
    dock.dragStarted();
    settle(500);
    const FloatingPanel* dockPanel = dock.panel();
    const FloatingPanel* shelfPanel = FloatingShelf::shared().panel();
    const auto dockZ = zIndex(dockPanel);
    const auto shelfZ = zIndex(shelfPanel);
    check(dockPanel && dockPanel->level() == FloatingLayers::level(FloatingLayer::dragging) &&
              dockZ.value_or(999) < shelfZ.value_or(-1),
          QStringLiteral("Kavo Dock, while dragging, sits above everything (even the Shelf)"), [&] {
              return QStringLiteral("dock level %1 z %2")
                         .arg(dockPanel ? dockPanel->level() : -1)
                         .arg(dockZ.value_or(-1)) +
                     QStringLiteral(", shelf open ") + text(shelfPanel && shelfPanel->isVisible()) +
                     QStringLiteral(" z %1").arg(shelfZ.value_or(-1)) +
                     QStringLiteral(", revealed ") + text(controller.isRevealed());
          });
    *pressed = false;
    settle(600);
    KavoDockInput::install(nullptr);
    controller.setRevealed(false);
}

void otherSpace()
{
    auto& clock = host(FloatingToolID::worldClock);
    const QPointer<QWidget> clockPanel = clock.panel();
    if (!clockPanel) {
        check(false, QStringLiteral("World Clock is open for the other-Space check"));
        return;
    }
    QList<std::optional<Platform::ScreenRect>> before;
    for (const FloatingToolID tool : openUtilities)
        before.append(host(tool).compositionFrame());
    FloatingToolSpaces::install(
        std::make_shared<ScriptedFloatingToolSpaces>([](const QWidget* window) {
            for (const FloatingToolID tool : openUtilities)
                if (window && window == host(tool).panel())
                    return false;
            return true;
        }));
    for (const FloatingToolID tool : openUtilities)
        host(tool).adoptCurrentSpace();
    host(FloatingToolID::weatherCalendar).show();
    settle(1200);
    FloatingToolSpaces::install(nullptr);
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        host(tool).adoptCurrentSpace();
    QList<std::optional<Platform::ScreenRect>> after;
    for (const FloatingToolID tool : openUtilities)
        after.append(host(tool).compositionFrame());
    check(clockPanel && clockPanel->isVisible() && after == before,
          QStringLiteral(
              "opening a tool on another Space leaves this Space's tools exactly as they were"),
          [&] {
              QStringList was;
              QStringList now;
              for (const auto& frame : before)
                  was.append(text(frame));
              for (const auto& frame : after)
                  now.append(text(frame));
              return QStringLiteral("visible ") + text(clockPanel && clockPanel->isVisible()) +
                     QStringLiteral(" was ") + was.join(u' ') + QStringLiteral(" now ") +
                     now.join(u' ');
          });
}

void closeAll()
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        host(tool).close();
}

} // namespace
} // namespace stacking

void stackingChecks(const SelfCheckContext&)
{
    using namespace stacking;
    auto& settings = FloatingToolSettings::shared();
    closeAll();
    settle(500);
    const auto pressed = std::make_shared<bool>(false);
    const auto putBack = qScopeGuard([&settings] {
        KavoDockInput::install(nullptr);
        FloatingToolSpaces::install(nullptr);
        if (MenuBarController::shared().isRevealed())
            MenuBarController::shared().setRevealed(false);
        CapsuleNavigation::shared().dismiss();
        for (const FloatingToolID tool :
             {FloatingToolID::clipboard, FloatingToolID::kavoList, FloatingToolID::calculator,
              FloatingToolID::currency, FloatingToolID::timer})
            settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool);
        for (const FloatingToolID tool :
             {FloatingToolID::worldClock, FloatingToolID::weatherCalendar, FloatingToolID::desktop})
            settings.setEdgeChoice(EdgeChoice::tolvaneDefault(), tool);
    });
    for (const FloatingToolID tool :
         {FloatingToolID::worldClock, FloatingToolID::weatherCalendar, FloatingToolID::desktop})
        settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::top), tool);
    const auto screen = FloatingToolSettings::screenWithPointer();
    if (!screen) {
        check(false, QStringLiteral("the stacking suite has a screen under the pointer"));
        return;
    }
    const Run run{*screen, screen->visibleFrame.maxY()};
    clockAndWeather(run);
    desktopOverWeather();
    clipboardOverClock(run, settings);
    collectionWindow(settings);
    compactUtilities(settings);
    navigationAndSettings();
    dockWhileDragging(pressed);
    otherSpace();
    host(FloatingToolID::weatherCalendar).close();
    closeAll();
    settle(500);
}

} // namespace FloatingCalculatorSelfTest
