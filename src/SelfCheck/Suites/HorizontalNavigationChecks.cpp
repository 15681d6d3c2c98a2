// The capsule navigation in its horizontal layout, driven through its own panel: where the row
// hangs and in what order, how it goes away, what each capsule and second-row capsule opens,
// the keys, several tools opened one after another, the capsule sizes and a narrow screen.
// Clicks and keys go straight to the panel's window; choices are recorded instead of opened
// until the several-tools section, which opens them for real.

#include "Clipboard/ClipboardPanelController.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoList/KavoListPanelController.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/NavigationState.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/Spaces.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/ScriptedNavigation.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/MenuBarController.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace FloatingCalculatorSelfTest {

namespace horizontalNavigation {
namespace {

using Focus = NavigationState::Focus;

CapsuleNavigation& nav()
{
    return CapsuleNavigation::shared();
}

// Whether `outer` holds the whole of `inner`.
bool holds(const Platform::ScreenRect& outer, const Platform::ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

// "missing nav.sub, nav.main": what a check could not measure.
QString missing(const QList<std::pair<QString, bool>>& frames)
{
    QStringList names;
    for (const auto& [name, found] : frames)
        if (!found)
            names.append(name);
    return QStringLiteral("missing ") + names.join(QStringLiteral(", "));
}

bool panelShown()
{
    const FloatingPanel* panel = nav().panel();
    return panel && panel->isVisible();
}

// A press and release at the middle of the view recorded under `id`, handed to the panel's
// window; nothing without the view or the panel.
void click(const QString& id)
{
    const auto frame = navFrame(id);
    FloatingPanel* panel = nav().panel();
    if (frame && panel)
        clickAt(*panel, {frame->midX(), frame->midY()});
}

// One key-down handed to the panel, handled before this returns.
void key(int qtKey)
{
    FloatingPanel* panel = nav().panel();
    if (!panel)
        return;
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier,
                    qtKey == Qt::Key_Escape ? QString(QChar(0x1b)) : QString());
    panel->sendEvent(&event);
}

void press(int qtKey, int times = 1)
{
    for (int i = 0; i < times; ++i)
        key(qtKey);
}

void closeEveryTool()
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
}

double expectedHeight(NavCapsuleSize size)
{
    switch (size) {
    case NavCapsuleSize::small:
        return 28;
    case NavCapsuleSize::medium:
        return 34;
    case NavCapsuleSize::large:
        return 42;
    }
    return 34;
}

QString sizeWord(NavCapsuleSize size)
{
    switch (size) {
    case NavCapsuleSize::small:
        return QStringLiteral("Small");
    case NavCapsuleSize::medium:
        return QStringLiteral("Medium");
    case NavCapsuleSize::large:
        return QStringLiteral("Large");
    }
    return {};
}

// The categories the suite visits, left to right: every capsule of the row, Kavo List being a
// tab of the Clipboard's. A run may replace the order with case names of its own.
QList<NavCategory> rowOrder()
{
    QList<NavCategory> order{NavCategory::clipboard, NavCategory::desktop,
                             NavCategory::weatherCalendar, NavCategory::kavoLaunch,
                             NavCategory::utilities};
    const auto replaced =
        SuiteFixtures::value(QStringLiteral("navigationChecks"), QStringLiteral("row order"));
    if (!replaced)
        return order;
    order.clear();
    for (const QJsonValue& name : replaced->toArray())
        for (const NavCategory category : NavCategories::allCases())
            if (NavCategories::rawValue(category) == name.toString())
                order.append(category);
    return order;
}

QString capsule(NavCategory category)
{
    return QStringLiteral("nav.") + NavCategories::rawValue(category);
}

QString itemCapsule(NavItem item)
{
    return QStringLiteral("nav.item.") + NavItems::rawValue(item);
}

struct Run {
    Platform::ScreenRect visible;
    double barBottom = 0;
    QList<NavDestination> routes;
};

bool lastRouteIs(const Run& run, const std::optional<NavDestination>& expected)
{
    return expected && !run.routes.isEmpty() && run.routes.last() == *expected;
}

// ---- Sections 1 and 2: the start state and the row ------------------------------------------

// False when the row or the screen is missing: the suite cannot go on.
bool row(Run& run)
{
    closeEveryTool();
    ClipboardPanelController::shared().hide();
    KavoListPanelController::shared().hide();
    FloatingTestFrames::removeAll(QStringLiteral("nav."));

    Platform::StatusItem* icon = StatusItems::shared().item(StatusItems::Role::navigation());
    check(icon && nav().isInstalled(), QStringLiteral("the Tolvane menu bar icon is there"));
    nav().show(true);
    settle(800);

    check(panelShown(), QStringLiteral("clicking the Tolvane icon opens the capsules"));
    const auto frame = navFrame(QStringLiteral("nav.main"));
    auto screen = FloatingToolSettings::screenWithPointer();
    if (!screen) {
        const auto all = Platform::screens().screens();
        if (!all.isEmpty())
            screen = all.first();
    }
    if (!frame || !screen) {
        check(false, QStringLiteral("navigation row on screen"));
        return false;
    }
    run.visible = screen->visibleFrame;
    run.barBottom = menuBarBottom(screen->frame, run.visible);
    const Platform::ScreenRect row = *frame;
    const auto button = icon ? icon->button().frame() : std::nullopt;
    info(QStringLiteral("Tolvane icon at ") +
         (button ? CheckText::frame(*button) : QStringLiteral("-")));

    const Platform::ScreenRect& visible = run.visible;
    check(row.maxY() <= run.barBottom && row.maxY() > run.barBottom - 30,
          QStringLiteral("the capsules hang just below the menu bar"),
          [row] { return CheckText::frame(row); });
    check(std::abs(row.midX() - visible.midX()) < 1.5,
          QStringLiteral("the whole row (Settings included) is centred on the screen"),
          [row, visible] {
              return QStringLiteral("row ") + CheckText::frame(row) +
                     QStringLiteral(" screen mid ") + CheckUtilities::decimal(visible.midX());
          });
    check(holds(visible, row), QStringLiteral("all capsules within the usable screen area"),
          [row] { return CheckText::frame(row); });

    QList<double> centres;
    for (const NavCategory category : rowOrder())
        if (const auto f = navFrame(capsule(category)))
            centres.append(f->midX());
    QList<double> sorted = centres;
    std::sort(sorted.begin(), sorted.end());
    check(centres.size() == 5 && centres == sorted &&
              !navFrame(QStringLiteral("nav.kavoList")).has_value(),
          QStringLiteral("five capsules in order: Utilities, Clipboard & Kavo List, Desktop, "
                         "Weather & Calendar, Kavo Launch (no separate Kavo List)"),
          [count = centres.size()] { return QString::number(count); });
    const auto gear = navFrame(QStringLiteral("nav.settings"));
    check(gear && !centres.isEmpty() && centres.last() < gear->minX(),
          QStringLiteral("a separate Settings gear"));

    using Look = Platform::Appearance::Override;
    for (const auto& [look, word] : {std::pair{Look::dark, QStringLiteral("dark")},
                                     std::pair{Look::light, QStringLiteral("light")}}) {
        Snapshot::setLook(look);
        settle(500);
        shot(QStringLiteral("nav-main-") + word);
    }
    Snapshot::setLook(Look::none);
    return true;
}

// ---- Section 3: dismissal ---------------------------------------------------------------

void dismissal()
{
    if (panelShown())
        nav().dismiss();
    else
        nav().show(true);
    settle(400);
    check(!panelShown(), QStringLiteral("clicking the icon again dismisses them"));

    nav().show(true);
    settle(500);
    key(Qt::Key_Escape);
    settle(400);
    check(!panelShown(), QStringLiteral("Esc dismisses the capsules"));

    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    calculator.show();
    settle(800);
    nav().show(true);
    settle(500);
    if (FloatingPanel* panel = calculator.panel()) {
        const auto frame = panel->frame();
        clickAt(*panel, {frame.x + 5, frame.y + 5});
        settle(400);
    }
    check(!panelShown() && calculator.isVisible(),
          QStringLiteral("a click elsewhere dismisses the capsules; open tools stay open"));
    closeEveryTool();
    settle(400);
}

// ---- Section 4: choosing each capsule -----------------------------------------------------

void choosing(Run& run)
{
    for (const NavCategory category :
         {NavCategory::clipboard, NavCategory::desktop, NavCategory::weatherCalendar,
          NavCategory::kavoLaunch, NavCategory::utilities}) {
        const QString title = NavCategories::title(category);
        nav().show(true);
        settle(500);
        click(capsule(category));
        settle(500);
        const QList<NavItem> items = NavCategories::items(category);
        if (items.isEmpty()) {
            check(!panelShown() && lastRouteIs(run, NavCategories::destination(category)),
                  title + QStringLiteral(" opens its feature and the capsules go"), [&run] {
                      return run.routes.isEmpty() ? QStringLiteral("nothing")
                                                  : run.routes.last().description();
                  });
            continue;
        }
        check(panelShown() && nav().state().expanded() == category &&
                  navFrame(QStringLiteral("nav.sub")).has_value(),
              title + QStringLiteral(" shows its second row"));
        QStringList titles;
        bool everyItem = true;
        for (const NavItem item : items) {
            titles.append(NavItems::title(item));
            everyItem = everyItem && navFrame(itemCapsule(item)).has_value();
        }
        check(everyItem, title + QStringLiteral(": ") + titles.join(QStringLiteral(", ")));
        const auto sub = navFrame(QStringLiteral("nav.sub"));
        const auto cap = navFrame(capsule(category));
        const auto row = navFrame(QStringLiteral("nav.main"));
        const auto absent = [&] {
            return missing({{QStringLiteral("nav.sub"), sub.has_value()},
                            {capsule(category), cap.has_value()},
                            {QStringLiteral("nav.main"), row.has_value()}});
        };
        check(sub && cap && row && sub->maxY() <= cap->minY() && sub->height < cap->height + 2,
              title + QStringLiteral(": a second row of smaller capsules beneath"),
              [&] { return sub && cap && row ? QString() : absent(); });
        check(sub && cap && row &&
                  (std::abs(sub->minX() - cap->minX()) < 2 ||
                   std::abs(sub->maxX() - row->maxX()) < 2) &&
                  sub->maxX() <= row->maxX() + 1,
              title + QStringLiteral(": its row starts under it (kept within the row)"), [&] {
                  if (!sub || !cap || !row)
                      return absent();
                  return QStringLiteral("sub ") + CheckText::frame(*sub) +
                         QStringLiteral(" parent ") + CheckText::frame(*cap);
              });
        shot(QStringLiteral("nav-") + NavCategories::rawValue(category) + QStringLiteral("-open"));
        for (const NavItem item : items) {
            if (panelShown()) {
                click(itemCapsule(item));
            } else {
                nav().show(true);
                settle(400);
                click(capsule(category));
                settle(400);
                click(itemCapsule(item));
            }
            settle(400);
            check(!panelShown() && lastRouteIs(run, NavItems::destination(item)),
                  NavItems::title(item) + QStringLiteral(" opens and the capsules go"));
        }
    }

    nav().show(true);
    settle(400);
    click(QStringLiteral("nav.settings"));
    settle(400);
    check(lastRouteIs(run, NavDestination::settings()) && !panelShown(),
          QStringLiteral("the gear opens Settings"));
}

// ---- Section 6: the keyboard ---------------------------------------------------------------

void keyboard(Run& run)
{
    nav().show(true);
    settle(400);
    auto& state = nav().state();
    const int u = std::max(0, int(state.categories().indexOf(NavCategory::utilities)));
    press(Qt::Key_Right, u + 1);
    check(state.focus() == Focus::mainAt(u), QStringLiteral("→ focuses Utilities"));
    press(Qt::Key_Down);
    check(state.expanded() == NavCategory::utilities && state.focus() == Focus::subAt(0),
          QStringLiteral("↓ opens Utilities' row and moves into it"));
    press(Qt::Key_Right, 2);
    check(state.focus() == Focus::subAt(2), QStringLiteral("→ moves along the second row"));
    press(Qt::Key_Up);
    check(state.focus() == Focus::mainAt(u), QStringLiteral("↑ returns to the main row"));
    press(Qt::Key_Down);
    press(Qt::Key_Right, 2);
    press(Qt::Key_Return);
    settle(400);
    check(lastRouteIs(run, NavDestination::toTool(FloatingToolID::worldClock)) && !panelShown(),
          QStringLiteral("Return opens the focused item (World Clock)"));
    nav().show(true);
    settle(400);
    press(Qt::Key_Right, 12);
    check(state.focus() == Focus::settings(), QStringLiteral("→ reaches the Settings gear"));
    key(Qt::Key_Escape);
    settle(300);
}

// ---- Section 7: several tools at once -------------------------------------------------------

void severalTools()
{
    struct Pair {
        NavCategory category;
        std::optional<NavItem> item;
    };
    const Pair pairs[] = {
        {NavCategory::utilities, NavItem::calculator}, {NavCategory::utilities, NavItem::timer},
        {NavCategory::desktop, std::nullopt},          {NavCategory::weatherCalendar, std::nullopt},
        {NavCategory::kavoLaunch, NavItem::faveApps},  {NavCategory::utilities, NavItem::currency},
        {NavCategory::utilities, NavItem::worldClock}};
    for (const Pair& pair : pairs) {
        nav().show(true);
        settle(400);
        click(capsule(pair.category));
        settle(400);
        if (pair.item)
            click(itemCapsule(*pair.item));
        settle(1000);
    }
    QStringList open;
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        if (FloatingTools::host(tool).isVisible())
            open.append(FloatingToolIDs::rawValue(tool));
    const QSet<QString> expected{QStringLiteral("calculator"), QStringLiteral("timer"),
                                 QStringLiteral("desktop"),    QStringLiteral("weatherCalendar"),
                                 QStringLiteral("kavoLaunch"), QStringLiteral("currency"),
                                 QStringLiteral("worldClock")};
    check(QSet<QString>(open.begin(), open.end()) == expected,
          QStringLiteral("opening features one after another keeps the others open (%1 at once)")
              .arg(open.size()),
          [open] { return CheckText::quotedList(open); });
    auto& launch = FloatingLaunchState::shared();
    check(launch.section() == LaunchSection::apps,
          QStringLiteral("Kavo Launch opened on Fave Apps"));

    nav().show(true);
    settle(400);
    click(QStringLiteral("nav.kavoLaunch"));
    settle(400);
    click(QStringLiteral("nav.item.recents"));
    settle(800);
    check(launch.section() == LaunchSection::recents &&
              FloatingTools::host(FloatingToolID::kavoLaunch).isVisible(),
          QStringLiteral("Recent Documents switches the open Kavo Launch"));
    shot(QStringLiteral("nav-many-open"));

    auto& clipboard = ClipboardPanelController::shared();
    nav().show(true);
    settle(400);
    click(QStringLiteral("nav.clipboard"));
    settle(1000);
    check(clipboard.isShown(), QStringLiteral("Clipboard opens its existing panel"));
    nav().show(true);
    settle(500);
    const bool stillOpen = clipboard.isShown();
    info(QStringLiteral("Clipboard panel after the navigation opened: ") +
         (stillOpen ? QStringLiteral("still open")
                    : QStringLiteral("closed itself (it closes when it loses focus)")));
    // Only an open row can show that it offers no Clipboard capsule.
    check(panelShown() && (!stillOpen || !navFrame(QStringLiteral("nav.clipboard")).has_value()),
          QStringLiteral("while Clipboard is showing, its capsule isn't offered again"));
    nav().dismiss();
    clipboard.hide();
    nav().show(true);
    settle(400);
    check(!navFrame(QStringLiteral("nav.kavoList")).has_value() &&
              navFrame(QStringLiteral("nav.clipboard")).has_value(),
          QStringLiteral("Kavo List has no capsule of its own: it's a tab of the Clipboard & "
                         "Kavo List capsule"));
    nav().dismiss();
    closeEveryTool();
    settle(500);
}

// ---- Sections 8 to 10: sizes, a narrow screen, Spaces and the Shelf -----------------------

void sizes(const Run& run, bool shelfItemShown, bool shelfRevealed)
{
    auto& settings = FloatingToolSettings::shared();
    const NavCapsuleSize savedSize = settings.navigationCapsuleSize();
    for (const NavCapsuleSize size : NavCapsuleSizes::allCases()) {
        settings.setNavigationCapsuleSize(size);
        nav().show(true);
        settle(600);
        const auto cap = navFrame(QStringLiteral("nav.weatherCalendar"));
        const auto row = navFrame(QStringLiteral("nav.main"));
        const double expected = expectedHeight(size);
        // A missing frame fails the check instead of leaving it out.
        check(cap && row && std::abs(cap->height - expected) < 1.5 &&
                  cap->width > 2 * cap->height && holds(run.visible, *row),
              sizeWord(size) + QStringLiteral(" capsules: %1 pt tall, wider than tall, on screen")
                                   .arg(int(expected)),
              [&] {
                  return cap && row ? CheckText::frame(*cap)
                                    : missing({{QStringLiteral("nav.weatherCalendar"), bool(cap)},
                                               {QStringLiteral("nav.main"), bool(row)}});
              });
        shot(QStringLiteral("nav-size-") + NavCapsuleSizes::rawValue(size));
        nav().dismiss();
    }
    {
        auto& store = Platform::defaultsStore();
        const QString name = QStringLiteral("nav.selftest.fresh");
        store.removeSuite(name);
        const auto removeFresh = qScopeGuard([&store, name] { store.removeSuite(name); });
        const FloatingToolSettings fresh(store.suite(name));
        check(fresh.navigationCapsuleSize() == NavCapsuleSize::medium,
              QStringLiteral("factory capsule size is Medium"));
    }
    settings.setNavigationCapsuleSize(savedSize);
    nav().show(true);
    settle(400);

    nav().state().setAvailableWidth(600);
    settle(600);
    const auto row = navFrame(QStringLiteral("nav.main"));
    const auto cap = navFrame(QStringLiteral("nav.utilities"));
    const double expected = expectedHeight(settings.navigationCapsuleSize());
    check(row && cap && row->width <= 601 && row->height > 1.8 * cap->height &&
              std::abs(cap->height - expected) < 1.5,
          QStringLiteral("on a narrow screen the capsules wrap to two rows, labels full size"),
          [&] {
              return row && cap ? CheckText::frame(*row)
                                : missing({{QStringLiteral("nav.main"), bool(row)},
                                           {QStringLiteral("nav.utilities"), bool(cap)}});
          });
    shot(QStringLiteral("nav-narrow"));
    nav().dismiss();
    nav().show(true);
    settle(300);

    // Here a Space is a desktop of the window manager: the panel is moved to the active one
    // whenever it is shown.
    const FloatingPanel* panel = nav().panel();
    check(panel && panel->isVisible() && Platform::spaces().isOnActiveSpace(panel),
          QStringLiteral("the capsules open on whichever Space you're on (like a menu)"));
    nav().dismiss();
    auto& shelf = MenuBarController::shared();
    const Platform::StatusItem* reveal = shelf.revealItem();
    check((reveal && reveal->isVisible()) == shelfItemShown && shelf.isRevealed() == shelfRevealed,
          QStringLiteral("the Shelf is untouched by the navigation"));
}

} // namespace
} // namespace horizontalNavigation

double menuBarBottom(const Platform::ScreenRect& screenFrame,
                     const Platform::ScreenRect& visibleFrame)
{
    double bottom = visibleFrame.maxY();
    if (const auto* icon = StatusItems::shared().item(StatusItems::Role::navigation()))
        if (const auto button = icon->button().frame();
            button && screenFrame.insetBy(-1, -1).contains({button->midX(), button->midY()}))
            bottom = std::min(bottom, button->minY());
    return bottom;
}

void navigationChecks(const SelfCheckContext&)
{
    using namespace horizontalNavigation;
    auto& shelf = MenuBarController::shared();
    const Platform::StatusItem* reveal = shelf.revealItem();
    const bool shelfItemShown = reveal && reveal->isVisible();
    const bool shelfRevealed = shelf.isRevealed();
    const NavCapsuleSize savedSize = FloatingToolSettings::shared().navigationCapsuleSize();
    // Whatever stops the suite, the hook goes and the look and capsule size are put back.
    const auto restore = qScopeGuard([savedSize] {
        CapsuleNavigationHost::install(nullptr);
        Snapshot::setLook(Platform::Appearance::Override::none);
        FloatingToolSettings::shared().setNavigationCapsuleSize(savedSize);
    });

    Run run;
    if (!row(run))
        return;
    dismissal();
    run.routes.clear();
    ScriptedNavigation::navigation().routeOverride = [&run](const NavDestination& destination) {
        run.routes.append(destination);
    };
    choosing(run);
    keyboard(run);
    ScriptedNavigation::navigation().routeOverride = nullptr;
    closeEveryTool();
    settle(400);
    severalTools();
    sizes(run, shelfItemShown, shelfRevealed);
}

} // namespace FloatingCalculatorSelfTest
