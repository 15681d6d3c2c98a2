// The Shelf's part of the model self-test: the organizer's tiers with two made-up items, the
// Shelf button's reveal toggle and dividers, the Shelf switch, the app's own module icons as
// organizer items, and the app-wide sync switch.

#include "AppSupport/CheckWaits.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoList/KavoListPanelController.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/System.h"
#include "SelfCheck/SelfTest.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/MenuBarItemMover.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/OwnModuleItems.h"

#include <QCoreApplication>

#include <algorithm>

namespace SelfTest {

namespace {

// No real menu-bar item is published under this reserved name.
const QString fixturePrefix = QStringLiteral("org.example.tolvane-selftest.");

DiscoveredItem fixture(const QString& letter)
{
    DiscoveredItem item;
    item.itemID = MenuBarItemID{fixturePrefix + letter.toLower(), letter};
    item.appName = QStringLiteral("App ") + letter;
    item.pid = -1;
    return item;
}

QList<MenuBarItemID> ids(const QList<TrackedItem>& items)
{
    QList<MenuBarItemID> result;
    for (const auto& item : items)
        result.append(item.itemID);
    return result;
}

bool shown(const StatusItems::Role& role)
{
    const auto* item = StatusItems::shared().item(role);
    return item && item->isVisible();
}

bool shelfPanelShown()
{
    const auto& controller = MenuBarController::shared();
    return controller.isPanelVisible && controller.isPanelVisible();
}

// How long the bar may take to read a served item, or the item to hear a click: both cross
// the session bus and back.
constexpr int busWaitMilliseconds = 5000;

// The mover and a click on real items in the bar: two items served on the session bus as
// another program's would be (the bar drags and opens items through the platform's tray, so
// made-up records would check nothing of it). The first is dragged past the second by the
// mover, then clicked. Where no item can be served the first check fails and the rest are left
// out, as a failed set-up leaves its checks out.
void testMover(Report& report)
{
    auto& tray = Platform::menuBarItems();
    const auto first =
        tray.serveFixtureItem(fixturePrefix + QStringLiteral("p"), QStringLiteral("P"));
    const auto second =
        tray.serveFixtureItem(fixturePrefix + QStringLiteral("q"), QStringLiteral("Q"));
    const qint64 pid = QCoreApplication::applicationPid();
    // Both are this process's, so each is labelled by its title among the two.
    const MenuBarItemID p{fixturePrefix + QStringLiteral("p"), QStringLiteral("P")};
    const MenuBarItemID q{fixturePrefix + QStringLiteral("q"), QStringLiteral("Q")};
    const MenuBarItemScanner scanner;
    const auto frameOf = [&](const MenuBarItemID& id) {
        const auto frame = scanner.currentFrame(id, pid);
        return frame && !frame->isEmpty() ? frame : std::nullopt;
    };
    const bool standing =
        first && second &&
        CheckWaits::until([&] { return frameOf(p) && frameOf(q); }, busWaitMilliseconds);
    report.check(QStringLiteral("two items served on the session bus stand in the app's bar"),
                 standing);
    if (!standing)
        return;

    const QRectF before = *frameOf(p);
    const QRectF other = *frameOf(q);
    // Past the far side of the other item, so the dragged one lands beyond it.
    const bool firstLeft = before.center().x() < other.center().x();
    const QPointF destination(firstLeft ? other.right() + 4 : other.left() - 4, other.center().y());
    DiscoveredItem dragged{p, QStringLiteral("App P"), {}, {}, pid, before};
    report.check(QStringLiteral("the mover drags an item in the bar"),
                 MenuBarItemMover::move(dragged, destination, scanner));
    const auto after = frameOf(p);
    const auto otherAfter = frameOf(q);
    report.check(QStringLiteral("the bar's order puts the dragged item where it was dropped"),
                 after && otherAfter &&
                     (after->center().x() < otherAfter->center().x()) == !firstLeft);
    report.check(QStringLiteral("the drag keeps the item in the bar, at the bar's height"),
                 after && qFuzzyCompare(after->center().y(), before.center().y()));

    report.check(
        QStringLiteral("a click on the dragged item reaches its Activate"),
        scanner.press(p, pid) &&
            CheckWaits::until([&] { return first->activations() == 1; }, busWaitMilliseconds));
    report.check(QStringLiteral("the click reaches no other item"), second->activations() == 0);
}

} // namespace

void testOrganizer(Report& report, OrganizerModel& organizer)
{
    const DiscoveredItem a = fixture(QStringLiteral("A"));
    const DiscoveredItem b = fixture(QStringLiteral("B"));
    auto& controller = MenuBarController::shared();

    organizer.setDiscoveredForTesting({a, b});
    report.check(QStringLiteral("a freshly discovered item defaults to Always show"),
                 ids(organizer.items(Tier::visible)).contains(a.itemID));
    organizer.setTier(Tier::alwaysHidden, a.itemID);
    report.check(QStringLiteral("assigning a tier moves the item there"),
                 ids(organizer.items(Tier::alwaysHidden)) == QList<MenuBarItemID>{a.itemID});
    report.check(QStringLiteral("the other tier no longer has it"),
                 !ids(organizer.items(Tier::visible)).contains(a.itemID));
    organizer.move(b.itemID, 0);
    QList<MenuBarItemID> ours;
    for (const auto& id : ids(organizer.items(Tier::visible)))
        if (id.bundleID.startsWith(fixturePrefix))
            ours.append(id);
    report.check(QStringLiteral("reordering keeps the item in its own tier"),
                 ours == QList<MenuBarItemID>{b.itemID});
    organizer.setDiscoveredForTesting({a});
    report.check(QStringLiteral("a tier assignment survives the app disappearing and returning"),
                 ids(organizer.items(Tier::alwaysHidden)) == QList<MenuBarItemID>{a.itemID});

    controller.reconcile();
    // Where the allow list hides items (always, here) no divider is ever needed on the bar.
    const bool dividersHide = Platform::System::isGeneration27OrLater();
    const bool hiddenExpected = !dividersHide && !organizer.items(Tier::hidden).isEmpty();
    const bool alwaysExpected = !dividersHide && !organizer.items(Tier::alwaysHidden).isEmpty();
    const auto dividersAsExpected = [&] {
        const auto lengthOk = [](const StatusItems::Role& role, bool expected) {
            const auto* item = StatusItems::shared().item(role);
            return !expected || (item && item->length() == StatusItems::dividerLength);
        };
        return shown(StatusItems::Role::hiddenDivider()) == hiddenExpected &&
               shown(StatusItems::Role::alwaysHiddenDivider()) == alwaysExpected &&
               lengthOk(StatusItems::Role::hiddenDivider(), hiddenExpected) &&
               lengthOk(StatusItems::Role::alwaysHiddenDivider(), alwaysExpected);
    };
    report.check(QStringLiteral("not revealed at launch"), !controller.isRevealed());
    report.check(QStringLiteral("no panel at launch"), !shelfPanelShown());
    report.check(QStringLiteral("each divider is on the bar (expanded) only on macOS 26 with "
                                "icons in its section"),
                 dividersAsExpected());
    controller.toggle();
    controller.updateAppearance();
    report.check(QStringLiteral("toggling reveals"), controller.isRevealed());
    report.check(QStringLiteral("revealing shows the panel instead"), shelfPanelShown());
    report.check(QStringLiteral("the dividers are unchanged through a reveal"),
                 dividersAsExpected());
    controller.toggle();
    controller.updateAppearance();
    report.check(QStringLiteral("toggling again hides"), !controller.isRevealed());
    report.check(QStringLiteral("hiding closes the panel"), !shelfPanelShown());
    report.check(QStringLiteral("the dividers are unchanged after hiding"), dividersAsExpected());

    const auto kept = controller.sectionHasItems;
    controller.sectionHasItems = [](Tier) { return false; };
    controller.reconcile();
    report.check(QStringLiteral("with no hidden icons, no divider is on the bar"),
                 !shown(StatusItems::Role::hiddenDivider()) &&
                     !shown(StatusItems::Role::alwaysHiddenDivider()));
    controller.sectionHasItems = kept;
    controller.reconcile();
    testMover(report);

    report.check(QStringLiteral("Organizer defaults to enabled"), organizer.isEnabled());
    organizer.setEnabled(false);
    report.check(QStringLiteral("Organizer's own Enabled toggle flips off"),
                 !organizer.isEnabled());
    organizer.setEnabled(true);
    report.check(QStringLiteral("Organizer's own Enabled toggle flips back on"),
                 organizer.isEnabled());

    controller.stop();
    const auto* reveal = controller.revealItem();
    report.check(QStringLiteral("Tolvane's own Settings/Quit icon survives Shelf being disabled"),
                 reveal && reveal->isVisible());
    controller.start();
}

void testOwnModuleTiering(Report& report, OrganizerModel& organizer)
{
    organizer.reconcileOwnModulesForTesting();
    report.check(QStringLiteral("Tolvane's own modules default to Always show"),
                 organizer.tier(OwnModule::clipboard) == Tier::visible);
    const MenuBarItemID clipboard = OwnModuleItems::itemID(OwnModule::clipboard);
    organizer.setTier(Tier::hidden, clipboard);
    report.check(QStringLiteral("hiding one of Tolvane's own icons is reflected in its tier"),
                 organizer.tier(OwnModule::clipboard) == Tier::hidden);
    organizer.setTier(Tier::visible, clipboard);

    const MenuBarItemID kavoList = OwnModuleItems::itemID(OwnModule::kavoList);
    organizer.setTier(Tier::hidden, kavoList);
    organizer.activate(kavoList);
    auto& listController = KavoListPanelController::shared();
    bool opened = false;
    if (RunKinds::hasFloatingTools()) {
        const auto* host = FloatingTools::existingHost(FloatingToolID::clipboard);
        opened = host && host->isVisible();
    } else {
        opened = listController.isShown();
    }
    report.check(QStringLiteral("activating a hidden own module from the reveal panel opens its "
                                "own UI"),
                 opened);
    if (RunKinds::hasFloatingTools()) {
        if (auto* host = FloatingTools::existingHost(FloatingToolID::clipboard))
            host->close();
    } else {
        listController.hide();
    }
    organizer.setTier(Tier::visible, kavoList);
}

void testGlobalSyncToggle(Report& report, const SelfCheckContext& context)
{
    report.check(QStringLiteral("sync to other devices defaults to on"), context.syncEnabled());
    context.setSyncEnabled(false);
    report.check(QStringLiteral("turning it off is reflected immediately"), !context.syncEnabled());
    context.setSyncEnabled(true);
    report.check(QStringLiteral("turning it back on is reflected immediately"),
                 context.syncEnabled());
}

} // namespace SelfTest
