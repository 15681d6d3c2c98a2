// The capsule navigation in its vertical layout: the stack under a pretended icon, the
// submenus beside it, the hover rules (with the real pointer when its moves arrive, else
// through the capsules' own hover callbacks), the sound submenus of Keyboard and Mouse, the
// keys, dismissal and the screen edges, then the horizontal row once more. Clicks and keys go
// straight to the panel's window; the pointer is moved only for hovers and put back at the end.

#include "AppSupport/SettingsTab.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Files/FileEntry.h"
#include "Files/FloatingDesktopState.h"
#include "Files/FolderIndex.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/SoundUtility.h"
#include "KavoList/KavoListPanelController.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/NavigationState.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/ScriptedNavigation.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace FloatingCalculatorSelfTest {

namespace verticalNavigation {
namespace {

using Focus = NavigationState::Focus;
using Rect = std::optional<Platform::ScreenRect>;

CapsuleNavigation& nav()
{
    return CapsuleNavigation::shared();
}

NavigationState& state()
{
    return CapsuleNavigation::shared().state();
}

bool panelShown()
{
    const FloatingPanel* panel = nav().panel();
    return panel && panel->isVisible();
}

bool holds(const Platform::ScreenRect& outer, const Platform::ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

QString frameOrDash(const Rect& frame)
{
    return frame ? CheckText::frame(*frame) : QStringLiteral("-");
}

void click(const QString& id)
{
    const auto frame = navFrame(id);
    FloatingPanel* panel = nav().panel();
    if (frame && panel)
        clickAt(*panel, {frame->midX(), frame->midY()});
}

void key(int qtKey, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        FloatingPanel* panel = nav().panel();
        if (!panel)
            return;
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier,
                        qtKey == Qt::Key_Escape ? QString(QChar(0x1b)) : QString());
        panel->sendEvent(&event);
    }
}

void closeEveryTool()
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
}

QString capsule(NavCategory category)
{
    return QStringLiteral("nav.") + NavCategories::rawValue(category);
}

QString itemCapsule(NavItem item)
{
    return QStringLiteral("nav.item.") + NavItems::rawValue(item);
}

QString titles(const QList<NavItem>& items)
{
    QStringList names;
    for (const NavItem item : items)
        names.append(NavItems::title(item));
    return names.join(QStringLiteral(", "));
}

QString routesText(const QList<NavDestination>& routes)
{
    QStringList texts;
    for (const NavDestination& route : routes)
        texts.append(route.description());
    return u'[' + texts.join(QStringLiteral(", ")) + u']';
}

// The share of the visible width at which the suite pretends the menu-bar icon stands; a run
// may move it.
double iconShare()
{
    const auto replaced = SuiteFixtures::value(QStringLiteral("verticalNavigationChecks"),
                                               QStringLiteral("icon share"));
    return replaced ? replaced->toDouble(0.66) : 0.66;
}

struct SoundValues {
    bool keyboardEnabled = false;
    bool keyboardOn = false;
    bool mouseEnabled = false;
    bool mouseOn = false;
};

struct Run {
    Platform::ScreenRect visible;
    double barBottom = 0;
    double iconX = 0;
    Platform::ScreenRect stack;
    bool expectLeft = false;
    QList<NavDestination> routes;
    bool realPointer = true;
    // Nothing, or the parent last entered through the callbacks: a category or the gear (none).
    std::optional<std::optional<NavCategory>> hovered;
    std::optional<VerticalEntry> hoveredEntry;
    Platform::ScreenPoint savedPointer;
    std::optional<SoundValues> sounds;
    QList<NavItem> utilities;
};

void record(Run& run)
{
    ScriptedNavigation::navigation().routeOverride = [&run](const NavDestination& destination) {
        run.routes.append(destination);
    };
}

bool stackUnmoved(const Run& run)
{
    const auto now = navFrame(QStringLiteral("nav.vertical"));
    return now && std::abs(now->minX() - run.stack.minX()) <= 1 &&
           std::abs(now->maxY() - run.stack.maxY()) <= 1;
}

bool level(const Rect& frame, NavCategory category)
{
    const auto parent = navFrame(capsule(category));
    return frame && parent && std::abs(frame->maxY() - parent->maxY()) < 2;
}

bool beside(const Run& run, const Rect& a, const Rect& b)
{
    if (!a || !b)
        return false;
    if (run.expectLeft)
        return a->maxX() < b->minX() && b->minX() - a->maxX() < 16;
    return a->minX() > b->maxX() && a->minX() - b->maxX() < 16;
}

void leaveHovered(Run& run)
{
    if (run.hovered) {
        nav().verticalHover(*run.hovered, false);
        run.hovered.reset();
    }
    if (run.hoveredEntry) {
        nav().verticalItemHover(*run.hoveredEntry, false);
        run.hoveredEntry.reset();
    }
}

// Makes the view under `id` the hovered one: the real pointer when its moves arrive, else the
// panel's own hover callbacks, as the pointer would call them.
void hover(Run& run, const QString& id)
{
    const auto frame = navFrame(id);
    if (!frame)
        return;
    const Platform::ScreenPoint target{frame->midX(), frame->midY()};
    if (run.realPointer && Platform::pointer().moveTo(target)) {
        const auto at = Platform::screens().pointerLocation();
        if (std::hypot(at.x - target.x, at.y - target.y) <= 2)
            return;
    }
    run.realPointer = false;
    leaveHovered(run);
    if (id.startsWith(QStringLiteral("nav.sound"))) {
        nav().cancelHover();
        nav().cancelSoundHover();
        return;
    }
    if (id.startsWith(QStringLiteral("nav.item.")) && state().expanded()) {
        const QString entryId = id.mid(9);
        for (const VerticalEntry& entry : state().verticalEntries(*state().expanded())) {
            if (entry.id != entryId)
                continue;
            nav().verticalSubmenuHovered();
            nav().verticalItemHover(entry, true);
            run.hoveredEntry = entry;
            return;
        }
    }
    std::optional<NavCategory> parent;
    if (id != QStringLiteral("nav.settings")) {
        const QString name = id.mid(4);
        for (const NavCategory category : NavCategories::allCases())
            if (NavCategories::rawValue(category) == name)
                parent = category;
        if (!parent)
            return;
    }
    nav().verticalHover(parent, true);
    run.hovered = parent;
}

void pointAway(Run& run, Platform::ScreenPoint point)
{
    Platform::pointer().moveTo(point);
    if (!run.realPointer && run.hovered) {
        nav().verticalHover(*run.hovered, false);
        run.hovered.reset();
    }
}

int utilitiesIndex()
{
    return std::max(0, int(state().categories().indexOf(NavCategory::utilities)));
}

// ---- Set-up and the stack --------------------------------------------------------------

// False when the suite cannot go on.
bool setUp(Run& run)
{
    closeEveryTool();
    ClipboardPanelController::shared().hide();
    KavoListPanelController::shared().hide();
    auto screen = FloatingToolSettings::screenWithPointer();
    if (!screen) {
        const auto all = Platform::screens().screens();
        if (!all.isEmpty())
            screen = all.first();
    }
    if (!screen) {
        check(false, QStringLiteral("a screen"));
        return false;
    }
    run.visible = screen->visibleFrame;
    run.barBottom = menuBarBottom(screen->frame, run.visible);
    run.iconX = run.visible.minX() + iconShare() * run.visible.width;

    {
        const NavigationState fresh;
        check(fresh.layout() == NavLayout::vertical,
              QStringLiteral("Vertical is the prototype's default layout"));
    }
    if (panelShown())
        nav().dismiss();
    nav().setLayout(NavLayout::vertical);
    check(Platform::userDefaults().string(NavigationState::layoutKey) == QStringLiteral("vertical"),
          QStringLiteral("the testing choice is remembered"));

    ScriptedNavigation::navigation().iconMidXOverride = [x = run.iconX]() -> std::optional<double> {
        return x;
    };
    FloatingTestFrames::removeAll(QStringLiteral("nav."));
    nav().show(true);
    settle(800);
    const auto stack = navFrame(QStringLiteral("nav.vertical"));
    if (!stack) {
        check(false, QStringLiteral("the vertical stack is shown"));
        nav().dismiss();
        if (panelShown())
            nav().dismiss();
        nav().setLayout(NavLayout::horizontal);
        return false;
    }
    run.stack = *stack;
    const auto& s = run.stack;
    check(std::abs(s.midX() - run.iconX) < 1.5,
          QStringLiteral("the stack hangs centred under the Tolvane icon"), [&run] {
              return QStringLiteral("stack mid ") + CheckUtilities::decimal(run.stack.midX()) +
                     QStringLiteral(" icon ") + CheckUtilities::decimal(run.iconX);
          });
    check(s.maxY() <= run.barBottom && s.maxY() > run.barBottom - 30,
          QStringLiteral("… just below the menu bar"), [s] { return CheckText::frame(s); });
    check(holds(run.visible, s), QStringLiteral("… inside the screen"),
          [s] { return CheckText::frame(s); });

    const auto categories = state().categories();
    QList<Platform::ScreenRect> capsules;
    for (const NavCategory category : categories)
        if (const auto frame = navFrame(capsule(category)))
            capsules.append(*frame);
    QList<double> centres;
    for (const auto& frame : capsules)
        centres.append(frame.midY());
    check(capsules.size() == categories.size() &&
              std::is_sorted(centres.begin(), centres.end(), std::greater<>()),
          QStringLiteral("the capsules stack top to bottom in their usual order"));
    QSet<long> widths;
    QSet<long> lefts;
    QList<int> cut;
    for (const auto& frame : capsules) {
        widths.insert(std::lround(frame.width));
        lefts.insert(std::lround(frame.minX()));
        cut.append(int(frame.width));
    }
    check(widths.size() <= 1 && lefts.size() <= 1,
          QStringLiteral("all one width, left edges aligned"),
          [cut] { return CheckUtilities::listForm(cut); });
    const auto gear = navFrame(QStringLiteral("nav.settings"));
    check(gear && !capsules.isEmpty() && gear->minY() < capsules.last().minY(),
          QStringLiteral("the Settings gear under the stack"));
    shot(QStringLiteral("nav-vertical-main"));

    // The side the submenus need: two more columns as wide as the stack.
    const FloatingPanel* panel = nav().panel();
    const auto panelScreen = nav().screen();
    if (panel && panelScreen) {
        const auto vf = panelScreen->visibleFrame;
        const auto content = panel->frame().insetBy(28, 28);
        const auto size = FloatingToolSettings::shared().navigationCapsuleSize();
        const double gap = size == NavCapsuleSize::small   ? 7
                           : size == NavCapsuleSize::large ? 11
                                                           : 9;
        const double right = vf.maxX() - 16 - content.maxX();
        const double left = content.minX() - (vf.minX() + 16);
        const double needed = 2 * (content.width + gap);
        run.expectLeft = right < needed && right < left;
    }
    run.routes.clear();
    record(run);
    return true;
}

// ---- Submenus ---------------------------------------------------------------------------

void submenus(Run& run)
{
    click(QStringLiteral("nav.utilities"));
    settle(500);
    const QList<NavItem> items = state().items(NavCategory::utilities);
    run.utilities = items;
    QList<Platform::ScreenRect> subFrames;
    for (const NavItem item : items)
        if (const auto frame = navFrame(itemCapsule(item)))
            subFrames.append(*frame);
    check(state().expanded() == NavCategory::utilities && subFrames.size() == items.size(),
          QStringLiteral("click Utilities: its submenu opens (") + titles(items) + u')');
    QList<NavItem> enabled;
    for (const NavItem item : NavCategories::items(NavCategory::utilities))
        if (NavItems::isEnabled(item))
            enabled.append(item);
    check(items == enabled,
          QStringLiteral("… the app's own Utilities entries, unrenamed, nothing added"));
    bool everyCapsule = true;
    for (const NavCategory category : state().categories())
        everyCapsule = everyCapsule && navFrame(capsule(category)).has_value();
    check(everyCapsule && stackUnmoved(run),
          QStringLiteral("… the main stack stays visible, unmoved"));
    const auto sub = navFrame(QStringLiteral("nav.sub"));
    const Rect main = navFrame(QStringLiteral("nav.vertical")).value_or(run.stack);
    check(state().submenuOnLeft() == run.expectLeft && beside(run, sub, main),
          QStringLiteral("… beside the stack, on the side with room for the deeper menus (") +
              (run.expectLeft ? QStringLiteral("left") : QStringLiteral("right")) +
              QStringLiteral(" here)"),
          [&] {
              const FloatingPanel* panel = nav().panel();
              return QStringLiteral("sub ") + frameOrDash(sub) + QStringLiteral(" main ") +
                     CheckText::frame(run.stack) + QStringLiteral(" onLeft ") +
                     (state().submenuOnLeft() ? QStringLiteral("true") : QStringLiteral("false")) +
                     QStringLiteral(" | nav decided from: ") + nav().sideDecision() +
                     QStringLiteral(" | test from window ") +
                     CheckText::frame(panel ? panel->frame() : Platform::ScreenRect{});
          });
    check(level(sub, NavCategory::utilities), QStringLiteral("… level with Utilities"));
    QList<double> centres;
    QSet<long> widths;
    for (const auto& frame : subFrames) {
        centres.append(frame.midY());
        widths.insert(std::lround(frame.width));
    }
    check(!subFrames.isEmpty() &&
              std::is_sorted(centres.begin(), centres.end(), std::greater<>()) &&
              widths.size() == 1,
          QStringLiteral("… its capsules stacked in order, one width"));
    shot(QStringLiteral("nav-vertical-utilities"));
    click(QStringLiteral("nav.item.calculator"));
    settle(400);
    check(run.routes == QList{NavDestination::toTool(FloatingToolID::calculator)} && !panelShown(),
          QStringLiteral("choosing a utility opens it and dismisses the menu"),
          [&run] { return routesText(run.routes); });
    run.routes.clear();
    nav().show(true);
    settle(600);

    click(QStringLiteral("nav.kavoLaunch"));
    settle(500);
    const QList<NavItem> launch = state().items(NavCategory::kavoLaunch);
    bool everyLaunch = !launch.isEmpty();
    for (const NavItem item : launch)
        everyLaunch = everyLaunch && navFrame(itemCapsule(item)).has_value();
    check(state().expanded() == NavCategory::kavoLaunch && everyLaunch,
          QStringLiteral("click Kavo Launch: its submenu opens (") + titles(launch) + u')');
    QList<NavItem> launchEnabled;
    for (const NavItem item : {NavItem::faveApps, NavItem::myFF, NavItem::recents})
        if (NavItems::isEnabled(item))
            launchEnabled.append(item);
    check(launch == launchEnabled, QStringLiteral("… the app's own Kavo Launch entries"));
    check(level(navFrame(QStringLiteral("nav.sub")), NavCategory::kavoLaunch) && stackUnmoved(run),
          QStringLiteral("… level with Kavo Launch; the stack unmoved"));
    if (launch.isEmpty()) {
        run.routes.clear();
        nav().show(true);
    } else {
        const NavItem first = launch.first();
        click(itemCapsule(first));
        settle(400);
        check(run.routes == QList{NavItems::destination(first)} && !panelShown(),
              QStringLiteral("choosing ") + NavItems::title(first) +
                  QStringLiteral(" opens that Kavo Launch section"),
              [&run] { return routesText(run.routes); });
        run.routes.clear();
        nav().show(true);
    }
    settle(600);

    check(navFrame(QStringLiteral("nav.desktop")).has_value() &&
              state().categories().contains(NavCategory::desktop),
          QStringLiteral("Desktop is in the vertical stack"));
    click(QStringLiteral("nav.desktop"));
    settle(500);
    auto& desktop = FloatingDesktopState::shared();
    const QList<VerticalEntry> entries = state().verticalEntries(NavCategory::desktop);
    const QList<FileCategory> categories = desktop.index().source().categories;
    bool same = entries.size() == categories.size();
    QStringList entryTitles;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        entryTitles.append(entries[i].title);
        same = same && i < categories.size() &&
               entries[i].destination ==
                   NavDestination::desktop(FileCategories::rawValue(categories[i])) &&
               navFrame(QStringLiteral("nav.item.") + entries[i].id).has_value();
    }
    check(state().expanded() == NavCategory::desktop && run.routes.isEmpty() && same,
          QStringLiteral("click Desktop: its submenu is the Desktop tool's own categories (") +
              entryTitles.join(QStringLiteral(", ")) + u')');
    const QList<FileCategory> five{FileCategory::pdfs, FileCategory::images, FileCategory::movies,
                                   FileCategory::screenshots, FileCategory::documents};
    check(
        categories == FileSource::desktopCategories() &&
            QSet<FileCategory>(categories.begin(), categories.end()) ==
                QSet<FileCategory>(five.begin(), five.end()),
        QStringLiteral("… exactly PDFs, Images, Movies, Screenshots and Documents, nothing added"));
    const auto desktopSub = navFrame(QStringLiteral("nav.sub"));
    // Beside the stack on the side the submenus open: a narrower screen than the stack was
    // drawn for puts every submenu on the left.
    const auto besideStack = [&run](const Platform::ScreenRect& frame) {
        return run.expectLeft ? frame.maxX() < run.stack.minX() : frame.minX() > run.stack.maxX();
    };
    check(level(desktopSub, NavCategory::desktop) && stackUnmoved(run) && desktopSub &&
              besideStack(*desktopSub) && holds(run.visible, *desktopSub),
          QStringLiteral("… beside the stack, level with Desktop, on screen"));
    shot(QStringLiteral("nav-vertical-desktop"));
    click(QStringLiteral("nav.item.desktop.pdfs"));
    settle(400);
    check(run.routes == QList{NavDestination::desktop(QStringLiteral("pdfs"))} && !panelShown(),
          QStringLiteral("choosing PDFs opens Desktop on PDFs"),
          [&run] { return routesText(run.routes); });

    // From here the choices really route, until the hovers.
    ScriptedNavigation::navigation().routeOverride = nullptr;
    const auto savedCategory = desktop.selectedCategory();
    auto& tool = FloatingTools::host(FloatingToolID::desktop);
    nav().show(true);
    settle(500);
    click(QStringLiteral("nav.desktop"));
    settle(400);
    click(QStringLiteral("nav.item.desktop.images"));
    settle(1000);
    check(tool.isVisible() && desktop.selectedCategory() == FileCategory::images && !panelShown(),
          QStringLiteral("… for real: the Desktop tool opens showing Images"));
    nav().show(true);
    settle(500);
    click(QStringLiteral("nav.desktop"));
    settle(400);
    click(QStringLiteral("nav.item.desktop.images"));
    settle(500);
    check(tool.isVisible() && desktop.selectedCategory() == FileCategory::images,
          QStringLiteral("… choosing the category already shown keeps it (no fold-away)"));
    nav().show(true);
    settle(500);
    check(navFrame(QStringLiteral("nav.desktop")).has_value() &&
              state().categories().contains(NavCategory::desktop),
          QStringLiteral("… Desktop stays in the stack while its tool is open"));
    click(QStringLiteral("nav.desktop"));
    settle(400);
    click(QStringLiteral("nav.item.desktop.screenshots"));
    settle(500);
    check(desktop.selectedCategory() == FileCategory::screenshots && tool.isVisible(),
          QStringLiteral("… and switches the open Desktop to Screenshots"));
    tool.close();
    settle(400);
    // Selecting the open category closes it, so only a different one is selected.
    if (desktop.selectedCategory() != savedCategory)
        desktop.select(savedCategory);
    record(run);
}

// ---- Hovers ---------------------------------------------------------------------------

void hovers(Run& run)
{
    run.savedPointer = Platform::screens().pointerLocation();
    run.hoveredEntry.reset();
    run.realPointer = true;
    run.hovered.reset();
    nav().show(true);
    settle(600);

    hover(run, QStringLiteral("nav.utilities"));
    settle(600);
    if (run.realPointer)
        note(QStringLiteral("hovers below use the real pointer"));
    else
        note(QStringLiteral("real pointer moves can't be posted from this run: hovers below "
                            "drive the capsules' own hover callbacks"));
    const auto expandedText = [] {
        const auto expanded = state().expanded();
        return QStringLiteral("expanded ") +
               (expanded ? NavCategories::rawValue(*expanded) : QStringLiteral("nil"));
    };
    check(state().expanded() == NavCategory::utilities,
          QStringLiteral("hover Utilities: its submenu opens"), expandedText);
    hover(run, QStringLiteral("nav.kavoLaunch"));
    settle(80);
    check(state().expanded() == NavCategory::utilities,
          QStringLiteral("hover another parent: not switched instantly (forgiving)"));
    settle(600);
    check(state().expanded() == NavCategory::kavoLaunch &&
              level(navFrame(QStringLiteral("nav.sub")), NavCategory::kavoLaunch),
          QStringLiteral("… then it switches to Kavo Launch's, level with it"));

    hover(run, QStringLiteral("nav.utilities"));
    settle(700);
    // On the way into the submenu the pointer rests a moment on Kavo Launch, a parent of its
    // own: the open submenu must not give way to it.
    hover(run, QStringLiteral("nav.kavoLaunch"));
    settle(80);
    const auto items = state().items(NavCategory::utilities);
    if (!items.isEmpty())
        hover(run, itemCapsule(items.last()));
    settle(700);
    check(state().expanded() == NavCategory::utilities,
          QStringLiteral("crossing another capsule into the submenu keeps it open"));
    hover(run, QStringLiteral("nav.item.calculator"));
    settle(600);
    check(state().expanded() == NavCategory::utilities,
          QStringLiteral("moving within the submenu keeps it open"));
    pointAway(run, {run.stack.minX() - 60, run.stack.minY() - 60});
    settle(600);
    check(panelShown() && state().expanded() == NavCategory::utilities,
          QStringLiteral("pointing away from the menu leaves it open (like a Mac menu)"));
    hover(run, QStringLiteral("nav.clipboard"));
    settle(120);
    check(state().expanded() == NavCategory::utilities,
          QStringLiteral("hover Clipboard: the submenu doesn't vanish at once"));
    settle(600);
    check(!state().expanded() && navFrame(QStringLiteral("nav.vertical")).has_value() &&
              stackUnmoved(run),
          QStringLiteral("… then closes; the stack stays"));
    hover(run, QStringLiteral("nav.utilities"));
    settle(600);
    hover(run, QStringLiteral("nav.settings"));
    settle(700);
    check(!state().expanded(), QStringLiteral("hover the gear: the submenu closes"));
    // A pass without stopping leaves the parent before its opening delay is up. On a busy
    // machine the moves themselves can take longer than that, and then the pointer did stop
    // there: such a pass is made again, once the submenu it rightly opened has closed, and
    // only a quick one (or the last) is judged.
    const qint64 opening = qint64(std::lround(CapsuleNavigation::expandDelay * 1000));
    for (int attempt = 1;; ++attempt) {
        hover(run, QStringLiteral("nav.utilities"));
        QElapsedTimer over;
        over.start();
        settle(40);
        hover(run, QStringLiteral("nav.clipboard"));
        const qint64 stayed = over.elapsed();
        settle(500);
        if (stayed < opening || attempt == 5) {
            check(!state().expanded(),
                  QStringLiteral("passing over a parent without stopping doesn't open it"), [&] {
                      return QStringLiteral("over it for at most ") + QString::number(stayed) +
                             QStringLiteral(" ms, attempt ") + QString::number(attempt);
                  });
            break;
        }
        waitUntil(2000, [] { return !state().expanded(); });
    }
    click(QStringLiteral("nav.utilities"));
    settle(400);
}

// ---- Sound submenus -------------------------------------------------------------------

bool isOn(SoundUtility utility)
{
    return SoundUtilities::isOn(utility, InputSoundSettings::shared());
}

bool masterOf(SoundUtility utility)
{
    const auto& sounds = InputSoundSettings::shared();
    return utility == SoundUtility::keyboard ? sounds.keyboardEnabled() : sounds.mouseEnabled();
}

QString entryOf(SoundUtility utility)
{
    return utility == SoundUtility::keyboard ? QStringLiteral("nav.item.keyboard")
                                             : QStringLiteral("nav.item.mouse");
}

void soundSubmenus(Run& run)
{
    hover(run, QStringLiteral("nav.item.keyboard"));
    settle(500);
    check(state().expandedSound() == SoundUtility::keyboard &&
              navFrame(QStringLiteral("nav.sound.toggle")).has_value(),
          QStringLiteral("hover Keyboard: its submenu opens"));
    hover(run, QStringLiteral("nav.item.mouse"));
    settle(80);
    check(state().expandedSound() == SoundUtility::keyboard,
          QStringLiteral("… hover Mouse: not switched instantly"));
    settle(600);
    check(state().expandedSound() == SoundUtility::mouse, QStringLiteral("… then Mouse's submenu"));
    hover(run, QStringLiteral("nav.item.timer"));
    settle(80);
    hover(run, QStringLiteral("nav.sound.settings"));
    settle(600);
    check(state().expandedSound() == SoundUtility::mouse,
          QStringLiteral("crossing Timer into Mouse's submenu keeps it open"));
    hover(run, QStringLiteral("nav.item.timer"));
    settle(700);
    check(!state().expandedSound() && state().expanded() == NavCategory::utilities,
          QStringLiteral("hover Timer: Mouse's submenu closes, Utilities' stays"));
    Platform::pointer().moveTo(run.savedPointer);
    const auto& sounds = InputSoundSettings::shared();
    run.sounds = SoundValues{sounds.keyboardEnabled(), sounds.keyboardSoundsOn(),
                             sounds.mouseEnabled(), sounds.mouseSoundsOn()};

    for (const SoundUtility utility : SoundUtilities::all) {
        const SoundUtility other =
            utility == SoundUtility::keyboard ? SoundUtility::mouse : SoundUtility::keyboard;
        const QString title = SoundUtilities::title(utility);
        FloatingTestFrames::removeAll(QStringLiteral("nav.sound"));
        nav().show(true);
        settle(500);
        click(QStringLiteral("nav.utilities"));
        settle(400);
        run.routes.clear();
        click(entryOf(utility));
        settle(500);
        const auto toggle = navFrame(QStringLiteral("nav.sound.toggle"));
        const auto settings = navFrame(QStringLiteral("nav.sound.settings"));
        const auto sub = navFrame(QStringLiteral("nav.sub"));
        check(state().expandedSound() == utility && toggle && settings && run.routes.isEmpty(),
              QStringLiteral("click ") + title +
                  QStringLiteral(": a two-capsule submenu (Sounds On/Off, Settings…), the utility "
                                 "not opened"));
        const auto entry = navFrame(entryOf(utility));
        check(beside(run, toggle, sub) && stackUnmoved(run) && entry && toggle &&
                  std::abs(entry->maxY() - toggle->maxY()) < 2,
              QStringLiteral("… beside Utilities' submenu, level with ") + title +
                  QStringLiteral("; both menus still shown"));
        check(toggle && settings && std::abs(toggle->width - settings->width) < 1 &&
                  settings->maxY() < toggle->minY(),
              QStringLiteral("… one width, Sounds first"));

        const bool master = masterOf(utility);
        const bool otherOn = isOn(other);
        const bool wasOn = isOn(utility);
        click(QStringLiteral("nav.sound.toggle"));
        settle(300);
        check(isOn(utility) != wasOn && panelShown() && state().expandedSound() == utility,
              QStringLiteral("… Sounds ") + (wasOn ? QStringLiteral("On") : QStringLiteral("Off")) +
                  QStringLiteral(" turns them ") +
                  (wasOn ? QStringLiteral("off") : QStringLiteral("on")) +
                  QStringLiteral("; the menu stays, showing it"));
        check(masterOf(utility) == master, QStringLiteral("… the master switch (Enable ") + title +
                                               QStringLiteral(" Sounds) untouched"));
        check(isOn(other) == otherOn,
              QStringLiteral("… ") + SoundUtilities::title(other) + QStringLiteral(" untouched"));
        click(QStringLiteral("nav.sound.toggle"));
        settle(300);
        check(isOn(utility) == wasOn, QStringLiteral("… and back"));

        QList<FloatingToolID> asked;
        ScriptedNavigation::navigation().soundSettingsOverride = [&asked](FloatingToolID tool) {
            asked.append(tool);
        };
        click(QStringLiteral("nav.sound.settings"));
        settle(300);
        const FloatingToolID tool = SoundUtilities::tool(utility);
        const SettingsTab tab =
            utility == SoundUtility::keyboard ? SettingsTab::keyboard : SettingsTab::mouse;
        check(asked == QList{tool} && FloatingToolIDs::settingsTab(tool) == tab && !panelShown(),
              QStringLiteral("… Settings… opens Settings > ") + title +
                  QStringLiteral(" and dismisses the menu"),
              [&asked] {
                  QStringList names;
                  for (const FloatingToolID id : asked)
                      names.append(FloatingToolIDs::rawValue(id));
                  return u'[' + names.join(QStringLiteral(", ")) + u']';
              });
        ScriptedNavigation::navigation().soundSettingsOverride = nullptr;
    }
    nav().show(true);
    settle(500);
}

void restoreSounds(const SoundValues& values)
{
    auto& sounds = InputSoundSettings::shared();
    sounds.setKeyboardEnabled(values.keyboardEnabled);
    sounds.setKeyboardSoundsOn(values.keyboardOn);
    sounds.setMouseEnabled(values.mouseEnabled);
    sounds.setMouseSoundsOn(values.mouseOn);
}

// ---- Keys and dismissal ---------------------------------------------------------------

// A press and release 5 pt in from the calculator panel's bottom-left corner, handed to the
// app's own dispatch; nothing without the panel.
void clickInCalculator()
{
    if (FloatingPanel* panel = FloatingTools::host(FloatingToolID::calculator).panel()) {
        const auto frame = panel->frame();
        clickAt(*panel, {frame.x + 5, frame.y + 5});
        settle(400);
    }
}

// The key that opens a submenu, and the one that closes it: → and ← while the submenus open
// on the right of the stack, the other way round while they open on the left.
int toward()
{
    return state().submenuOnLeft() ? Qt::Key_Left : Qt::Key_Right;
}

int back()
{
    return state().submenuOnLeft() ? Qt::Key_Right : Qt::Key_Left;
}

void keys(Run& run)
{
    const int u = utilitiesIndex();
    const int k =
        std::max(0, int(state().items(NavCategory::utilities).indexOf(NavItem::keyboard)));
    key(Qt::Key_Down, 1 + u);
    key(toward());
    key(Qt::Key_Down, k);
    key(toward());
    settle(300);
    check(state().expandedSound() == SoundUtility::keyboard && state().focus() == Focus::soundAt(0),
          QStringLiteral("keyboard: → on Keyboard opens its submenu, Sounds focused"));
    key(Qt::Key_Down);
    settle(200);
    check(state().focus() == Focus::soundAt(1), QStringLiteral("… ↓ to Settings…"));
    key(back());
    settle(300);
    check(!state().expandedSound() && state().focus() == Focus::subAt(k) &&
              state().expanded() == NavCategory::utilities,
          QStringLiteral("… ← closes it, back on Keyboard"));
    const bool wasOn = isOn(SoundUtility::keyboard);
    key(toward());
    key(Qt::Key_Return);
    settle(300);
    check(isOn(SoundUtility::keyboard) != wasOn &&
              (!run.sounds ||
               InputSoundSettings::shared().keyboardEnabled() == run.sounds->keyboardEnabled),
          QStringLiteral("… Return on Sounds toggles them (master untouched)"));
    key(Qt::Key_Escape);
    settle(300);
    if (run.sounds)
        restoreSounds(*run.sounds);
    check(!panelShown(), QStringLiteral("… Esc dismisses all three menus"));

    nav().show(true);
    settle(500);
    click(QStringLiteral("nav.utilities"));
    settle(400);
    check(panelShown() && state().expanded() == NavCategory::utilities,
          QStringLiteral("fixture: Utilities' submenu open"));
    key(Qt::Key_Escape);
    settle(400);
    check(!panelShown(), QStringLiteral("Esc dismisses the menu and its submenu"));
    ScriptedNavigation::navigation().routeOverride = nullptr;
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    calculator.show();
    settle(800);
    nav().show(true);
    settle(500);
    click(QStringLiteral("nav.utilities"));
    settle(400);
    clickInCalculator();
    check(!panelShown(), QStringLiteral("a click elsewhere dismisses the menu and its submenu"));
    calculator.close();
    settle(300);

    record(run);
    run.routes.clear();
    nav().show(true);
    settle(600);
    key(Qt::Key_Down, 1 + u);
    key(toward());
    settle(300);
    check(state().expanded() == NavCategory::utilities && state().focus() == Focus::subAt(0),
          QStringLiteral("keyboard: → opens Utilities' submenu, first item focused"));
    key(Qt::Key_Down);
    settle(200);
    check(state().focus() == Focus::subAt(1) && state().expanded() == NavCategory::utilities,
          QStringLiteral("… ↓ moves within the submenu"));
    key(back());
    settle(300);
    check(!state().expanded() && state().focus() == Focus::mainAt(u),
          QStringLiteral("… ← closes it, back on Utilities"));
    key(toward());
    key(Qt::Key_Return);
    settle(400);
    check(!run.utilities.isEmpty() &&
              run.routes == QList{NavItems::destination(run.utilities.first())} && !panelShown(),
          QStringLiteral("… Return opens the focused item"),
          [&run] { return routesText(run.routes); });
}

// ---- Screen edges and the way back ------------------------------------------------------

void edges(Run& run)
{
    struct Edge {
        QString name;
        double iconX;
        bool right;
    };
    const Edge edgeList[] = {{QStringLiteral("right"), run.visible.maxX() - 8, true},
                             {QStringLiteral("left"), run.visible.minX() + 8, false}};
    for (const Edge& edge : edgeList) {
        ScriptedNavigation::navigation().iconMidXOverride =
            [x = edge.iconX]() -> std::optional<double> { return x; };
        FloatingTestFrames::removeAll(QStringLiteral("nav.sub"));
        nav().show(true);
        settle(600);
        const auto atEdge = navFrame(QStringLiteral("nav.vertical"));
        if (!atEdge) {
            check(false, QStringLiteral("the stack is shown (") + edge.name + u')');
            continue;
        }
        const auto stackAt = *atEdge;
        check(holds(run.visible, stackAt),
              QStringLiteral("icon near the ") + edge.name +
                  QStringLiteral(" edge: the stack stays on screen"),
              [stackAt] { return CheckText::frame(stackAt); });
        click(QStringLiteral("nav.utilities"));
        settle(500);
        const auto sub = navFrame(QStringLiteral("nav.sub"));
        const auto now = navFrame(QStringLiteral("nav.vertical"));
        const bool unmoved = now && std::abs(now->minX() - stackAt.minX()) <= 1;
        if (edge.right) {
            check(state().submenuOnLeft() && sub && sub->maxX() < stackAt.minX(),
                  QStringLiteral("… no room on the right: the submenu opens to the left"), [&] {
                      return QStringLiteral("sub ") + frameOrDash(sub) + QStringLiteral(" main ") +
                             CheckText::frame(stackAt);
                  });
            shot(QStringLiteral("nav-vertical-left-submenu"));
            click(QStringLiteral("nav.item.keyboard"));
            settle(500);
            const auto sound = navFrame(QStringLiteral("nav.sound"));
            const auto subAgain = navFrame(QStringLiteral("nav.sub"));
            if (!sound || !subAgain) {
                check(false, QStringLiteral("… Keyboard's submenu shown (right edge)"));
            } else {
                check(sound->maxX() < subAgain->minX() && holds(run.visible, *sound),
                      QStringLiteral("… Keyboard's submenu opens further left, on screen"),
                      [sound] { return CheckText::frame(*sound); });
            }
            shot(QStringLiteral("nav-vertical-left-sound"));
            const int u = utilitiesIndex();
            key(Qt::Key_Down, 1 + u);
            key(Qt::Key_Left);
            settle(300);
            check(state().expanded() == NavCategory::utilities &&
                      state().focus() == Focus::subAt(0),
                  QStringLiteral("… keyboard: ← opens a left-hand submenu"));
            key(Qt::Key_Right);
            settle(300);
            check(!state().expanded() && state().focus() == Focus::mainAt(u),
                  QStringLiteral("… and → closes it"));
        } else {
            check(!state().submenuOnLeft() && sub && stackAt.maxX() < sub->minX(),
                  QStringLiteral("… room on the right: the submenu opens to the right"));
        }
        check(sub && holds(run.visible, *sub) && unmoved && level(sub, NavCategory::utilities),
              QStringLiteral("… on screen, level with Utilities, the stack unmoved (") + edge.name +
                  u')');
        nav().dismiss();
        settle(200);
    }
}

void backToHorizontal(const Run& run)
{
    ScriptedNavigation::navigation().routeOverride = nullptr;
    ScriptedNavigation::navigation().iconMidXOverride = nullptr;
    nav().setLayout(NavLayout::horizontal);
    FloatingTestFrames::removeAll(QStringLiteral("nav."));
    nav().show(true);
    settle(700);
    if (const auto row = navFrame(QStringLiteral("nav.main"))) {
        const auto r = *row;
        check(!navFrame(QStringLiteral("nav.vertical")).has_value() &&
                  std::abs(r.midX() - run.visible.midX()) <= 1.5 && r.height < 60,
              QStringLiteral("Horizontal again: the row, centred, as before"),
              [r] { return CheckText::frame(r); });
    } else {
        // A check dropped on a missing row would pass in silence.
        check(false, QStringLiteral("Horizontal again: the row, centred, as before"),
              [] { return QStringLiteral("missing nav.main"); });
    }
    nav().dismiss();
    // Written now: the run ends right after the last suite, before a later write would come.
    Platform::userDefaults().remove(NavigationState::layoutKey);
    Platform::userDefaults().synchronize();
}

} // namespace
} // namespace verticalNavigation

void verticalNavigationChecks(const SelfCheckContext&)
{
    using namespace verticalNavigation;
    Run run;
    const Platform::ScreenPoint startPointer = Platform::screens().pointerLocation();
    const auto savedCategory = FloatingDesktopState::shared().selectedCategory();
    // Whatever stops the suite: the hooks go, the pointer, the sounds and the horizontal
    // layout come back, and the layout choice is not left written down.
    const auto restore = qScopeGuard([&run, startPointer, savedCategory] {
        CapsuleNavigationHost::install(nullptr);
        Platform::pointer().moveTo(startPointer);
        if (run.sounds)
            restoreSounds(*run.sounds);
        auto& desktop = FloatingDesktopState::shared();
        if (desktop.selectedCategory() != savedCategory)
            desktop.select(savedCategory);
        if (state().layout() != NavLayout::horizontal)
            nav().setLayout(NavLayout::horizontal);
        Platform::userDefaults().remove(NavigationState::layoutKey);
        Platform::userDefaults().synchronize();
    });
    if (!setUp(run))
        return;
    submenus(run);
    hovers(run);
    soundSubmenus(run);
    keys(run);
    edges(run);
    backToHorizontal(run);
}

} // namespace FloatingCalculatorSelfTest
