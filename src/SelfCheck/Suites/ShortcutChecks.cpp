// The global keyboard shortcuts against the real registry and the real hot-key grabs: the
// defaults, older saved tables, every status a combination can get, switching off, Restore
// Defaults, persistence and held keys. Keys another program holds are stood in for by grabs
// under the test signature, on a connection of their own.

#include "AppSupport/CheckWaits.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPanelController.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavigationState.h"
#include "Platform/Geometry.h"
#include "Platform/HotKeys.h"
#include "Platform/PanelWindows.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/ScriptedNavigation.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Timer/TimerModel.h"

#include <QJsonValue>
#include <QPalette>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

namespace FloatingCalculatorSelfTest {

namespace {

using Status = GlobalShortcuts::Status;
using Stored = GlobalShortcuts::Stored;
using StoredMap = GlobalShortcuts::StoredMap;

constexpr quint32 command = Platform::HotKeyModifier::command;
constexpr quint32 shift = Platform::HotKeyModifier::shift;
constexpr quint32 option = Platform::HotKeyModifier::option;
constexpr quint32 control = Platform::HotKeyModifier::control;

// "active", "duplicate(calculator)", "reserved(Spotlight)", or "-" before any pass.
QString statusText(const std::optional<Status>& status)
{
    if (!status)
        return QStringLiteral("-");
    switch (status->kind) {
    case Status::Kind::duplicate:
        return status->rawValue() + u'(' + ShortcutActions::rawValue(status->other) + u')';
    case Status::Kind::reserved:
    case Status::Kind::usedBy:
    case Status::Kind::toolOff:
        return status->rawValue() + u'(' + status->name + u')';
    default:
        return status->rawValue();
    }
}

QString statusList(const GlobalShortcuts& shortcuts)
{
    QStringList entries;
    for (const ShortcutAction action : ShortcutActions::allCases())
        entries.append(ShortcutActions::rawValue(action) + u'=' +
                       statusText(shortcuts.status(action)));
    return entries.join(u' ');
}

QString messageOf(const GlobalShortcuts& shortcuts, ShortcutAction action)
{
    const auto status = shortcuts.status(action);
    return status ? status->message().value_or(QString()) : QString();
}

bool hasKind(const GlobalShortcuts& shortcuts, ShortcutAction action, Status::Kind kind)
{
    const auto status = shortcuts.status(action);
    return status && status->kind == kind;
}

// Another program's hold on a combination, for as long as the object lives.
class TestGrab {
public:
    TestGrab(quint32 id, KeyCombo combo)
        : ref_(Platform::hotKeys().registerHotKey(Platform::testSignature, id, combo.keyCode,
                                                  combo.modifiers))
    {}
    ~TestGrab() { release(); }
    TestGrab(const TestGrab&) = delete;
    TestGrab& operator=(const TestGrab&) = delete;
    bool held() const { return ref_.has_value(); }
    void release()
    {
        if (ref_)
            Platform::hotKeys().unregisterHotKey(*ref_);
        ref_.reset();
    }

private:
    std::optional<Platform::HotKeyRef> ref_;
};

} // namespace

// ---- Opening and hiding tools by shortcut ---------------------------------------------------

namespace {

// A click at the middle of a navigation view recorded under `id`; nothing without it.
void clickNav(const QString& id)
{
    const auto frame = navFrame(id);
    FloatingPanel* panel = CapsuleNavigation::shared().panel();
    if (frame && panel)
        clickAt(*panel, {frame->midX(), frame->midY()});
}

bool navigationShown()
{
    const FloatingPanel* panel = CapsuleNavigation::shared().panel();
    return panel && panel->isVisible();
}

QList<int> panelCountsOfAll()
{
    QList<int> counts;
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        counts.append(int(FloatingTools::host(tool).allPanels().size()));
    return counts;
}

// The second half of the shortcut suite: what pressing the shortcuts does on screen.
void shortcutOpeningChecks()
{
    auto& shortcuts = GlobalShortcuts::shared();
    auto& navigation = CapsuleNavigation::shared();
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    const auto restore = qScopeGuard([] { FloatingToolSpaces::install(nullptr); });

    shortcuts.perform(ShortcutAction::calculator);
    settle(900);
    check(calculator.isVisible(), QStringLiteral("a shortcut opens its tool here"));
    check(calculator.isFrontmost(), QStringLiteral("\u2026 in front"),
          [&calculator] { return windowsAbove(calculator); });
    shortcuts.perform(ShortcutAction::calculator);
    settle(600);
    check(!calculator.isVisible(), QStringLiteral("pressed again while in front, it hides"));

    shortcuts.perform(ShortcutAction::calculator);
    settle(900);
    if (const auto composition = calculator.compositionFrame()) {
        // Another window of the app over the tool, at the tool's own level.
        QWidget cover;
        cover.setPalette(QPalette(Qt::gray));
        cover.setAutoFillBackground(true);
        cover.setGeometry(
            Platform::ScreenSpace::toQt(*composition, Platform::screens().primaryQtGeometry())
                .toRect());
        Platform::panelWindows().prepare(&cover, FloatingLayers::level(FloatingLayer::utilities));
        cover.show();
        Platform::panelWindows().orderFront(&cover);
        settle(500);
        check(!calculator.isFrontmost(),
              QStringLiteral("covered by another window, it's not in front"));
        shortcuts.perform(ShortcutAction::calculator);
        settle(600);
        check(calculator.isVisible() && calculator.isFrontmost(),
              QStringLiteral("pressed while covered, it comes forward (not hidden)"));
        cover.hide();
    } else {
        check(false, QStringLiteral("covered by another window, it's not in front"),
              [] { return QStringLiteral("no panel"); });
    }

    for (int i = 0; i < 10; ++i) {
        shortcuts.pressed(ShortcutAction::calculator);
        shortcuts.released(ShortcutAction::calculator);
        CheckWaits::sleep(30);
    }
    settle(800);
    check(calculator.allPanels().size() == 1,
          QStringLiteral("ten rapid presses: one Calculator, never a duplicate"),
          [&calculator] { return QStringLiteral("%1 panels").arg(calculator.allPanels().size()); });
    calculator.close();
    settle(400);

    for (const ShortcutAction action : ShortcutActions::allCases()) {
        const auto tool = ShortcutActions::tool(action);
        if (!tool)
            continue;
        auto& host = FloatingTools::host(*tool);
        const QString title = ShortcutActions::title(action);
        shortcuts.perform(action);
        settle(1000);
        check(host.isVisible(), title + QStringLiteral(": its shortcut opens it"));
        shortcuts.perform(action);
        settle(600);
        check(!host.isVisible(), title + QStringLiteral(": and hides it again"));
    }

    shortcuts.perform(ShortcutAction::navigation);
    settle(500);
    check(navigationShown(), QStringLiteral("\u21e7\u2318Space opens the navigation"));
    shortcuts.perform(ShortcutAction::navigation);
    settle(400);
    check(!navigationShown(), QStringLiteral("\u2026 and closes it"));
    auto& clipboard = FloatingTools::host(FloatingToolID::clipboard);
    shortcuts.perform(ShortcutAction::clipboard);
    settle(800);
    check(clipboard.isVisible(),
          QStringLiteral("the Clipboard & Kavo List shortcut opens the shared window"));
    clipboard.close();

    // One panel per desktop, the desktops stood in for by the Space hook.
    shortcuts.perform(ShortcutAction::calculator);
    settle(900);
    FloatingPanel* first = calculator.panel();
    if (!first) {
        check(false, QStringLiteral("calculator open"));
        return;
    }
    const auto firstFrame = first->frame();
    FloatingToolSpaces::install(std::make_shared<ScriptedFloatingToolSpaces>(
        [first](const QWidget* w) { return w != first; }));
    calculator.adoptCurrentSpace();
    check(!calculator.isVisible(),
          QStringLiteral("on another Space the tool counts as not open there"));
    shortcuts.perform(ShortcutAction::calculator);
    settle(900);
    check(calculator.isVisible() && calculator.panel() != first &&
              calculator.allPanels().size() == 2,
          QStringLiteral("its shortcut opens a separate Calculator on that Space"));
    check(first->isVisible() && first->frame() == firstFrame,
          QStringLiteral("the first Space's Calculator is left exactly as it was"));
    QPointer<FloatingPanel> second = calculator.panel();
    FloatingToolSpaces::install(std::make_shared<ScriptedFloatingToolSpaces>(
        [first](const QWidget* w) { return w == first; }));
    calculator.adoptCurrentSpace();
    check(calculator.panel() == first && calculator.isVisible(),
          QStringLiteral("back on the first Space, its own Calculator is the one in use"));
    shortcuts.perform(ShortcutAction::calculator);
    settle(600);
    check(!first->isVisible() && second && second->isVisible(),
          QStringLiteral("hiding it there leaves the other Space's one open"));
    FloatingPanel* other = second;
    FloatingToolSpaces::install(std::make_shared<ScriptedFloatingToolSpaces>(
        [other](const QWidget* w) { return w == other; }));
    calculator.adoptCurrentSpace();
    calculator.close();
    settle(400);
    FloatingToolSpaces::install(nullptr);
    calculator.adoptCurrentSpace();
    check(!calculator.isVisible(), QStringLiteral("closed on both"));

    // Open tools in the navigation.
    FloatingTools::host(FloatingToolID::desktop).show();
    settle(1000);
    for (const FloatingToolID tool :
         {FloatingToolID::calculator, FloatingToolID::currency, FloatingToolID::worldClock,
          FloatingToolID::timer, FloatingToolID::keyboard, FloatingToolID::mouse}) {
        FloatingTools::host(tool).show();
        settle(600);
    }
    FloatingTestFrames::removeAll(QStringLiteral("nav."));
    navigation.show(true);
    settle(600);
    check(navFrame(QStringLiteral("nav.desktop")).has_value(),
          QStringLiteral("Desktop's capsule stays while Desktop is open"));
    check(navFrame(QStringLiteral("nav.utilities")).has_value(),
          QStringLiteral("Utilities stays with all six of its tools open"));
    check(!navFrame(QStringLiteral("nav.openTools")).has_value(),
          QStringLiteral("no Open Tools button"));
    clickNav(QStringLiteral("nav.utilities"));
    settle(500);
    check(navFrame(QStringLiteral("nav.item.timer")).has_value() &&
              navFrame(QStringLiteral("nav.item.calculator")).has_value(),
          QStringLiteral("\u2026 and offers its open tools too (Timer, Calculator)"));
    const QList<int> before = panelCountsOfAll();
    clickNav(QStringLiteral("nav.item.calculator"));
    settle(600);
    check(panelCountsOfAll() == before && calculator.isVisible(),
          QStringLiteral("choosing an open tool brings it forward without opening a duplicate"));

    // The shortcut as a hint on its capsule.
    navigation.dismiss();
    FloatingTools::host(FloatingToolID::timer).close();
    settle(500);
    FloatingTestFrames::removeAll(QStringLiteral("nav."));
    navigation.show(true);
    settle(400);
    clickNav(QStringLiteral("nav.utilities"));
    settle(400);
    {
        // The Timer's own capsule: its place among the Utilities entries shown.
        const auto items = navigation.state().items(NavCategory::utilities);
        const int timerIndex = int(items.indexOf(NavItem::timer));
        navigation.state().setFocus(NavigationState::Focus::subAt(std::max(timerIndex, 0)));
    }
    settle(400);
    check(navFrame(QStringLiteral("nav.hint.Timer")).has_value(),
          QStringLiteral("a capsule shows its shortcut as a hint (Timer: \u2325\u23184)"));
    shot(QStringLiteral("nav-hint"));
    shortcuts.setEnabled(false, ShortcutAction::timer);
    settle(400);
    check(!navFrame(QStringLiteral("nav.hint.Timer")).has_value(),
          QStringLiteral("a disabled shortcut shows no hint"));

    shortcuts.restoreDefaults();
    navigation.dismiss();
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    settle(400);
    info(QStringLiteral("accessibility trusted (needed to post real key presses): ") +
         (Platform::permissions().isAccessibilityTrusted() ? QStringLiteral("true")
                                                           : QStringLiteral("false")));
}

} // namespace

void navigationPreparation(const SelfCheckContext&)
{
    // The navigation suites start from the horizontal layout, without leaving the choice
    // written down: setting the layout writes it.
    auto& defaults = Platform::userDefaults();
    defaults.remove(NavigationState::layoutKey);
    CapsuleNavigation::shared().state().setLayout(NavLayout::horizontal);
    defaults.remove(NavigationState::layoutKey);
}

void shortcutChecks(const SelfCheckContext&)
{
    auto& shortcuts = GlobalShortcuts::shared();
    const auto restore = qScopeGuard([&shortcuts] {
        GlobalShortcutsHost::install(nullptr);
        shortcuts.restoreDefaults();
    });

    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    ClipboardPanelController::shared().hide();
    KavoListPanelController::shared().hide();
    settle(500);

    // The defaults.
    shortcuts.restoreDefaults();
    {
        const QList<std::pair<ShortcutAction, QString>> expected{
            {ShortcutAction::calculator, QStringLiteral("\u2325\u23181")},
            {ShortcutAction::worldClock, QStringLiteral("\u2325\u23182")},
            {ShortcutAction::currency, QStringLiteral("\u2325\u23183")},
            {ShortcutAction::timer, QStringLiteral("\u2325\u23184")},
            {ShortcutAction::weatherCalendar, QStringLiteral("\u2325\u23185")},
            {ShortcutAction::clipboard, QStringLiteral("\u2325\u23186")},
            {ShortcutAction::desktop, QStringLiteral("\u2325\u23187")},
            {ShortcutAction::kavoLaunch, QStringLiteral("\u2325\u23188")},
            {ShortcutAction::navigation, QStringLiteral("\u21e7\u2318Space")},
        };
        QStringList wrong;
        for (const auto& [action, display] : expected) {
            const auto combo = shortcuts.combo(action);
            if (!combo || combo->display() != display)
                wrong.append(ShortcutActions::title(action) + u'=' +
                             (combo ? combo->display() : QStringLiteral("-")));
        }
        check(wrong.isEmpty(),
              QStringLiteral(
                  "default shortcuts \u2325\u23181 \u2026 \u2325\u23188 in order, no gaps, and "
                  "\u21e7\u2318Space"),
              [&wrong] { return CheckText::quotedList(wrong); });
    }
    const auto noActionNamed = [](const QStringList& names) {
        return std::none_of(
            ShortcutActions::allCases().begin(), ShortcutActions::allCases().end(),
            [&names](ShortcutAction a) { return names.contains(ShortcutActions::rawValue(a)); });
    };
    check(noActionNamed({QStringLiteral("kavoList")}),
          QStringLiteral("one Clipboard & Kavo List shortcut replaces the two"));

    // Older saved tables.
    const auto entry = [](quint32 keyCode, quint32 modifiers, bool enabled) {
        return Stored{KeyCombo{keyCode, modifiers}, enabled};
    };
    const auto holds = [](const StoredMap& map, const QString& key, KeyCombo combo,
                          std::optional<bool> enabled = std::nullopt) {
        return map.contains(key) && map.value(key).combo == combo &&
               (!enabled || map.value(key).enabled == *enabled);
    };
    {
        const StoredMap fixture{{QStringLiteral("clipboard"), entry(26, option | command, true)},
                                {QStringLiteral("kavoList"), entry(28, option | command, true)},
                                {QStringLiteral("desktop"), entry(25, option | command, true)},
                                {QStringLiteral("kavoLaunch"), entry(29, option | command, false)},
                                {QStringLiteral("timer"), entry(21, option | command, true)}};
        const StoredMap moved = GlobalShortcuts::renumbered(fixture);
        check(holds(moved, QStringLiteral("clipboard"), {22, option | command}, true) &&
                  !moved.contains(QStringLiteral("kavoList")) &&
                  holds(moved, QStringLiteral("desktop"), {26, option | command}) &&
                  holds(moved, QStringLiteral("kavoLaunch"), {28, option | command}, false) &&
                  holds(moved, QStringLiteral("timer"), {21, option | command}),
              QStringLiteral("saved defaults move to \u2325\u23186, \u2325\u23187, "
                             "\u2325\u23188; Kavo List's merges into Clipboard & Kavo List"));
    }
    {
        const StoredMap fixture{{QStringLiteral("clipboard"), entry(26, option | command, false)},
                                {QStringLiteral("kavoList"), entry(37, option | command, true)},
                                {QStringLiteral("desktop"), entry(2, option | command, true)}};
        const StoredMap kept = GlobalShortcuts::renumbered(fixture);
        check(holds(kept, QStringLiteral("clipboard"), {37, option | command}, true) &&
                  holds(kept, QStringLiteral("desktop"), {2, option | command}),
              QStringLiteral("shortcuts set by hand are kept (Kavo List's own wins over "
                             "Clipboard's default)"));
    }
    check(noActionNamed({QStringLiteral("weather"), QStringLiteral("calendar")}),
          QStringLiteral("one Weather & Calendar shortcut replaces the two"));
    {
        // The retired Weather and Calendar entries, as older versions saved them.
        const Stored calendar = entry(40, option | command, true);
        const Stored weather = entry(38, option | command, true);
        const Stored calendarOff = entry(40, option | command, false);
        const QString calendarKey = QStringLiteral("calendar");
        const QString weatherKey = QStringLiteral("weather");
        struct Case {
            QString name;
            StoredMap saved;
            std::optional<Stored> expected;
        };
        const Case cases[] = {
            {QStringLiteral("migration: a customised Calendar shortcut carries over"),
             {{calendarKey, calendar}, {weatherKey, weather}},
             calendar},
            {QStringLiteral("migration: else Weather's"), {{weatherKey, weather}}, weather},
            {QStringLiteral(
                 "migration: a turned-off Calendar shortcut gives way to a working Weather one"),
             {{calendarKey, calendarOff}, {weatherKey, weather}},
             weather},
            {QStringLiteral("migration: nothing saved \u2192 the default (\u2325\u23185)"),
             {},
             std::nullopt},
        };
        for (const Case& c : cases)
            check(GlobalShortcuts::migratedWeatherCalendar(c.saved) == c.expected, c.name);
    }

    // Registration and every status.
    info(QStringLiteral("shortcut statuses on this Mac: ") + statusList(shortcuts));
    {
        const auto& all = ShortcutActions::allCases();
        const auto active = std::count_if(all.begin(), all.end(), [&shortcuts](ShortcutAction a) {
            return hasKind(shortcuts, a, Status::Kind::active);
        });
        check(active == all.size(),
              QStringLiteral("every default registered with macOS (%1 of %2)")
                  .arg(active)
                  .arg(all.size()),
              [&shortcuts] { return statusList(shortcuts); });
    }
    const KeyCombo controlOptionK{40, control | option};
    shortcuts.set(controlOptionK, ShortcutAction::calculator);
    check(hasKind(shortcuts, ShortcutAction::calculator, Status::Kind::active) &&
              shortcuts.activeCombo(ShortcutAction::calculator) == controlOptionK,
          QStringLiteral("a custom shortcut (\u2303\u2325K) registers"));
    {
        TestGrab old(1, {18, option | command});
        check(old.held(), QStringLiteral("the old \u2325\u23181 is released when replaced"));
    }
    {
        const KeyCombo held{38, control | option | command};
        // A run may grab another key than the one it then asks for.
        const auto grabbed =
            SuiteFixtures::value(QStringLiteral("shortcutChecks"), QStringLiteral("held key code"));
        TestGrab other(2, {grabbed ? quint32(grabbed->toInt()) : held.keyCode, held.modifiers});
        shortcuts.set(held, ShortcutAction::timer);
        const QString message = messageOf(shortcuts, ShortcutAction::timer);
        check(hasKind(shortcuts, ShortcutAction::timer, Status::Kind::unavailable) &&
                  !message.isEmpty(),
              QStringLiteral("a combination another app holds: \"") + message + u'"');
    }
    shortcuts.set(controlOptionK, ShortcutAction::worldClock);
    {
        const auto status = shortcuts.status(ShortcutAction::worldClock);
        check(status && status->kind == Status::Kind::duplicate &&
                  status->other == ShortcutAction::calculator,
              QStringLiteral("a duplicate: \"") + messageOf(shortcuts, ShortcutAction::worldClock) +
                  u'"');
    }
    shortcuts.set(KeyCombo{0, shift}, ShortcutAction::weatherCalendar);
    check(hasKind(shortcuts, ShortcutAction::weatherCalendar, Status::Kind::typing),
          QStringLiteral("one that would catch typing (\u21e7A): \"") +
              messageOf(shortcuts, ShortcutAction::weatherCalendar) + u'"');
    shortcuts.set(KeyCombo{49, command}, ShortcutAction::desktop);
    {
        const auto status = shortcuts.status(ShortcutAction::desktop);
        check(status && status->kind == Status::Kind::reserved &&
                  status->name == QStringLiteral("Spotlight"),
              QStringLiteral("a macOS shortcut (\u2318Space): \"") +
                  messageOf(shortcuts, ShortcutAction::desktop) + u'"');
    }
    {
        const qsizetype known = GlobalShortcuts::macOSShortcuts().size();
        info(QStringLiteral("macOS shortcuts found in this Mac's settings: %1").arg(known));
        check(known > 4,
              QStringLiteral("macOS's own enabled shortcuts read from the system settings (%1)")
                  .arg(known));
    }

    // Off, Restore Defaults, saved.
    shortcuts.setEnabled(false, ShortcutAction::weatherCalendar);
    check(hasKind(shortcuts, ShortcutAction::weatherCalendar, Status::Kind::disabled) &&
              !shortcuts.activeCombo(ShortcutAction::weatherCalendar),
          QStringLiteral("a shortcut can be turned off"));
    shortcuts.restoreDefaults();
    check(std::all_of(ShortcutActions::allCases().begin(), ShortcutActions::allCases().end(),
                      [&shortcuts](ShortcutAction a) {
                          return shortcuts.combo(a) == ShortcutActions::defaultCombo(a) &&
                                 shortcuts.isEnabled(a);
                      }),
          QStringLiteral("Restore Defaults"));
    // The table is kept as a JSON object under its key.
    const auto saved = Platform::userDefaults().value(GlobalShortcuts::storeKey);
    check(saved && saved->isObject(),
          QStringLiteral("shortcuts are saved (in the prototype's own settings)"));

    // Held keys.
    {
        QList<ShortcutAction> recorded;
        ScriptedNavigation::shortcuts().performOverride = [&recorded](ShortcutAction a) {
            recorded.append(a);
        };
        for (int i = 0; i < 5; ++i)
            shortcuts.pressed(ShortcutAction::timer);
        shortcuts.released(ShortcutAction::timer);
        shortcuts.pressed(ShortcutAction::timer);
        shortcuts.released(ShortcutAction::timer);
        ScriptedNavigation::shortcuts().performOverride = {};
        check(recorded == QList<ShortcutAction>{ShortcutAction::timer, ShortcutAction::timer},
              QStringLiteral("a held key fires once; the next press fires again"),
              [&recorded] { return QString::number(recorded.size()); });
    }

    shortcutOpeningChecks();
}

// ---- Shortcuts of tools that are turned off -------------------------------------------------

void turnedOffToolShortcutChecks(const SelfCheckContext& context)
{
    if (!context.timer || !context.clipboard || !context.kavoList) {
        check(false, QStringLiteral("the tools' switches"));
        return;
    }
    TimerModel& timer = *context.timer;
    ClipboardModel& clipboard = *context.clipboard;
    KavoListModel& kavoList = *context.kavoList;
    auto& shortcuts = GlobalShortcuts::shared();

    // As launch starts the service; each of these does its work once only.
    shortcuts.installHandler();
    shortcuts.registerAll();
    shortcuts.observeToolSwitches();
    settle(300);

    const bool timerShortcutOn = shortcuts.isEnabled(ShortcutAction::timer);
    const bool timerWasOn = timer.isEnabled();
    const bool clipboardWasOn = clipboard.isEnabled();
    const bool kavoListWasOn = kavoList.isEnabled();
    const auto restore = qScopeGuard([&] {
        kavoList.setEnabled(kavoListWasOn);
        clipboard.setEnabled(clipboardWasOn);
        timer.setEnabled(timerWasOn);
        settle(400);
    });
    timer.setEnabled(true);
    settle(300);

    const auto timerStatus = shortcuts.status(ShortcutAction::timer);
    timer.setEnabled(false);
    settle(400);
    const auto isToolOff = [&shortcuts](ShortcutAction action, const QString& name) {
        const auto status = shortcuts.status(action);
        return status && status->kind == Status::Kind::toolOff && status->name == name;
    };
    check(isToolOff(ShortcutAction::timer, QStringLiteral("Timer")) &&
              !shortcuts.activeCombo(ShortcutAction::timer),
          QStringLiteral("Timer turned off: its shortcut is off (not registered)"),
          [&] { return statusText(shortcuts.status(ShortcutAction::timer)); });
    const QString why = SuiteFixtures::value(QStringLiteral("turnedOffToolShortcutChecks"),
                                             QStringLiteral("timer off message"))
                            .value_or(QStringLiteral("Off while Timer is turned off in Settings."))
                            .toString();
    check(messageOf(shortcuts, ShortcutAction::timer) == why,
          QStringLiteral("Settings says why the shortcut is off"));
    check(shortcuts.isEnabled(ShortcutAction::timer) == timerShortcutOn,
          QStringLiteral("the shortcut's own on/off is left as it was"));
    timer.setEnabled(true);
    settle(400);
    check(shortcuts.status(ShortcutAction::timer) == timerStatus,
          QStringLiteral("Timer turned back on: its shortcut is back"), [&] {
              return statusText(shortcuts.status(ShortcutAction::timer)) + QStringLiteral(" vs ") +
                     statusText(timerStatus);
          });

    clipboard.setEnabled(false);
    settle(400);
    const auto& pastes = ShortcutActions::quickPaste();
    check(
        std::all_of(pastes.begin(), pastes.end(),
                    [&](ShortcutAction a) { return isToolOff(a, QStringLiteral("Clipboard")); }) &&
            !isToolOff(ShortcutAction::clipboard, QStringLiteral("Clipboard & Kavo List")),
        QStringLiteral("Clipboard turned off: Quick Paste's shortcuts are off; Clipboard & Kavo "
                       "List's stays (Kavo List is still on)"),
        [&] { return statusText(shortcuts.status(ShortcutAction::clipboard)); });
    const bool kavoListOn = kavoList.isEnabled();
    kavoList.setEnabled(false);
    settle(400);
    check(isToolOff(ShortcutAction::clipboard, QStringLiteral("Clipboard & Kavo List")),
          QStringLiteral("Kavo List turned off too: Clipboard & Kavo List's shortcut is off"),
          [&] { return statusText(shortcuts.status(ShortcutAction::clipboard)); });
    kavoList.setEnabled(kavoListOn);
    settle(200);

    check(!isToolOff(ShortcutAction::calculator, QStringLiteral("Calculator")) &&
              !isToolOff(ShortcutAction::navigation,
                         QStringLiteral("Show / Hide Tolvane navigation")),
          QStringLiteral("other tools' shortcuts and the navigation's are unaffected"));
}

} // namespace FloatingCalculatorSelfTest
