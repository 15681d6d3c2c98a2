// What the navigation offers as tools are turned off and on, the input-sound switches against
// their capsules and buttons, and where the tools open on a fresh settings store. Read from
// the models and settings directly: no panel opens and no event is posted.

#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Currency/CurrencyModel.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/StatusItems/AppMenu.h"
#include "Floating/StatusItems/StatusItems.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/SoundUtility.h"
#include "KavoList/KavoListModel.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/NavigationLinks.h"
#include "Navigation/NavigationState.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Timer/TimerModel.h"
#include "Weather/WeatherModel.h"
#include "WorldClock/WorldClockModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QUuid>

#include <map>

namespace FloatingCalculatorSelfTest {

namespace {

QStringList rawNames(const QList<NavItem>& items)
{
    QStringList names;
    for (const NavItem item : items)
        names.append(NavItems::rawValue(item));
    return names;
}

QStringList rawNames(const QList<NavCategory>& categories)
{
    QStringList names;
    for (const NavCategory category : categories)
        names.append(NavCategories::rawValue(category));
    return names;
}

} // namespace

QList<TurnedOffToolsRow> turnedOffToolsRows()
{
    using C = NavCategory;
    using I = NavItem;
    using P = SettingsTab;
    const auto utilities = [](const NavigationState& s) { return s.items(C::utilities); };
    const auto has = [](const NavigationState& s, C c) { return s.categories().contains(c); };
    return {
        {{},
         [=](const NavigationState& s) {
             return utilities(s) == QList<I>{I::calculator, I::currency, I::worldClock,
                                             I::timer,      I::keyboard, I::mouse} &&
                    s.categories() == QList<C>{C::clipboard, C::desktop, C::weatherCalendar,
                                               C::kavoLaunch, C::utilities};
         },
         QStringLiteral("every tool turned on: every capsule is there, Keyboard and Mouse among "
                        "the utilities")},
        {{{P::timer, false}},
         [=](const NavigationState& s) {
             return !utilities(s).contains(I::timer) && utilities(s).size() == 5;
         },
         QStringLiteral("Timer turned off: no Timer capsule")},
        {{{P::calculator, false}, {P::currency, false}, {P::worldClock, false}},
         [=](const NavigationState& s) {
             return utilities(s) == QList<I>{I::keyboard, I::mouse} && has(s, C::utilities);
         },
         QStringLiteral(
             "the other utilities turned off: Utilities stays, with Keyboard and Mouse")},
        {{{P::keyboard, false}},
         [=](const NavigationState& s) { return utilities(s) == QList<I>{I::mouse}; },
         QStringLiteral("Keyboard Sounds off in Settings too: only Mouse is left")},
        {{{P::mouse, false}},
         [=](const NavigationState& s) { return !has(s, C::utilities); },
         QStringLiteral("Mouse Sounds off in Settings too: no Utilities capsule")},
        {{{P::keyboard, true}, {P::mouse, true}, {P::clipboard, false}},
         [=](const NavigationState& s) { return has(s, C::clipboard); },
         QStringLiteral("Clipboard off but Kavo List on: the Clipboard & Kavo List capsule stays")},
        {{{P::kavoList, false}},
         [=](const NavigationState& s) { return !has(s, C::clipboard) && !has(s, C::kavoList); },
         QStringLiteral("Clipboard and Kavo List both off: no Clipboard & Kavo List capsule")},
        {{{P::weather, false}},
         [=](const NavigationState& s) { return has(s, C::weatherCalendar); },
         QStringLiteral("Weather off but Calendar on: Weather & Calendar stays")},
        {{{P::calendar, false}},
         [=](const NavigationState& s) { return !has(s, C::weatherCalendar); },
         QStringLiteral("Weather and Calendar both off: no Weather & Calendar capsule")},
        {{{P::desktop, false}},
         [=](const NavigationState& s) { return !has(s, C::desktop); },
         QStringLiteral("Desktop turned off: no Desktop capsule")},
        {{{P::kavoLaunch, false}},
         [=](const NavigationState& s) {
             return !has(s, C::kavoLaunch) && s.items(C::kavoLaunch).isEmpty();
         },
         QStringLiteral("Kavo Launch turned off: no Kavo Launch capsule")},
        {{{P::kavoLaunch, true}},
         [=](const NavigationState& s) {
             return has(s, C::kavoLaunch) && s.items(C::kavoLaunch).size() == 3;
         },
         QStringLiteral("Kavo Launch turned back on: it's back, with its three sections")},
        // Everything back as it was, then the Timer on: its capsule must be back.
        {{{P::timer, true}},
         [=](const NavigationState& s) { return utilities(s).contains(I::timer); },
         QStringLiteral("Timer turned back on: its capsule is back"),
         true},
    };
}

void turnedOffToolsChecks(const SelfCheckContext& context)
{
    // Every switch of the app's tool table, each read back as the navigation reads it.
    const auto& turn = context.turnToolSwitch;
    const auto& links = NavigationLinks::shared();
    std::map<SettingsTab, bool> found;
    for (auto it = turn.begin(); it != turn.end(); ++it)
        found[it.key()] = links.isOn(it.key());
    const auto putBack = [&] {
        for (const auto& [page, on] : found)
            turn.value(page)(on);
    };
    const auto restore = qScopeGuard(putBack);
    for (auto it = turn.begin(); it != turn.end(); ++it)
        it.value()(true);

    const NavigationState& state = CapsuleNavigation::shared().state();
    // A run may name the check whose condition it turns around.
    const QString inverted =
        SuiteFixtures::value(QStringLiteral("turnedOffToolsChecks"), QStringLiteral("inverted row"))
            .value_or(QString())
            .toString();
    bool first = true;
    for (const TurnedOffToolsRow& row : turnedOffToolsRows()) {
        if (row.restoresFirst)
            putBack();
        QStringList missing;
        for (const auto& [page, on] : row.changes) {
            if (const auto set = turn.value(page))
                set(on);
            else
                missing.append(SettingsTabs::rawValue(page));
        }
        const bool holds = missing.isEmpty() && row.holds(state) != (row.name == inverted);
        check(holds, row.name, [&]() -> QString {
            if (!missing.isEmpty())
                return QStringLiteral("no switch for ") + CheckText::quotedList(missing);
            if (!first)
                return {};
            return QStringLiteral("utilities ") +
                   CheckText::quotedList(rawNames(state.items(NavCategory::utilities))) +
                   QStringLiteral(" categories ") +
                   CheckText::quotedList(rawNames(state.categories()));
        });
        first = false;
    }
}

void keyboardAndDefaultPositionChecks(const SelfCheckContext&)
{
    auto& sounds = InputSoundSettings::shared();
    const NavigationState& state = CapsuleNavigation::shared().state();
    const auto utilityHas = [&state](NavItem item) {
        return state.items(NavCategory::utilities).contains(item);
    };
    using Mode = InputSoundMode;

    // Keyboard sounds.
    const Mode keyboardMode = sounds.keyboardMode();
    const bool keyboardOn = sounds.keyboardEnabled();
    {
        const auto restore = qScopeGuard([&] {
            sounds.setKeyboardMode(keyboardMode);
            sounds.setKeyboardEnabled(keyboardOn);
        });
        sounds.setKeyboardEnabled(true);
        // A run may choose another sound than the one the checks look for.
        const bool systemwide =
            SuiteFixtures::value(QStringLiteral("keyboardAndDefaultPositionChecks"),
                                 QStringLiteral("chosen keyboard mode"))
                .value_or(QString())
                .toString() == QStringLiteral("systemwide");
        sounds.setKeyboardMode(systemwide ? Mode::systemwide : Mode::tolvaneOnly);
        check(utilityHas(NavItem::keyboard),
              QStringLiteral("Keyboard Sounds on in Settings: the Keyboard capsule is there"));
        sounds.setKeyboardEnabled(false);
        check(!utilityHas(NavItem::keyboard),
              QStringLiteral("Keyboard Sounds off in Settings (the master): no Keyboard capsule"));
        check(!(sounds.keyboardEnabled() && sounds.keyboardMode() != Mode::off) &&
                  sounds.keyboardMode() == Mode::tolvaneOnly,
              QStringLiteral("master off: keyboard sounds are silent, the chosen sound kept"));
        sounds.setKeyboardEnabled(true);
        check(sounds.keyboardEnabled() && sounds.keyboardMode() == Mode::tolvaneOnly,
              QStringLiteral("master back on: the chosen sound again"));
        sounds.setKeyboardSoundsOn(false);
        check(sounds.keyboardMode() == Mode::off,
              QStringLiteral("Keyboard: the button turns keyboard sounds off"));
        check(sounds.keyboardEnabled(),
              QStringLiteral("Keyboard: its button never changes the master switch"));
        sounds.setKeyboardSoundsOn(true);
        check(sounds.keyboardMode() == Mode::tolvaneOnly,
              QStringLiteral("Keyboard: turned back on, in the mode it was last on in"));
    }

    // Mouse sounds.
    {
        const Mode mouseMode = sounds.mouseMode();
        const bool mouseOn = sounds.mouseEnabled();
        const auto restore = qScopeGuard([&] {
            sounds.setMouseMode(mouseMode);
            sounds.setMouseEnabled(mouseOn);
        });
        sounds.setMouseEnabled(true);
        sounds.setMouseMode(Mode::tolvaneOnly);
        check(utilityHas(NavItem::mouse),
              QStringLiteral("Mouse Sounds on in Settings: the Mouse capsule is there"));
        sounds.setMouseEnabled(false);
        check(!utilityHas(NavItem::mouse),
              QStringLiteral("Mouse Sounds off in Settings (the master): no Mouse capsule"));
        check(!(sounds.mouseEnabled() && sounds.mouseMode() != Mode::off) &&
                  sounds.mouseMode() == Mode::tolvaneOnly,
              QStringLiteral("Mouse master off: mouse sounds are silent, the chosen sound kept"));
        sounds.setMouseEnabled(true);
        check(sounds.mouseEnabled() && sounds.mouseMode() == Mode::tolvaneOnly,
              QStringLiteral("Mouse master back on: the chosen sound again"));
        sounds.setMouseSoundsOn(false);
        check(sounds.mouseMode() == Mode::off && sounds.mouseEnabled(),
              QStringLiteral("Mouse: the button turns mouse sounds off, never the master"));
        sounds.setMouseSoundsOn(true);
        check(sounds.mouseMode() == Mode::tolvaneOnly,
              QStringLiteral("Mouse: turned back on, in the mode it was last on in"));
        check(sounds.keyboardMode() == keyboardMode,
              QStringLiteral("Mouse's button leaves keyboard sounds alone"));
    }
    // Each sound utility opens its own tool, whose settings are a page of their own.
    const auto ownUtility = [](SoundUtility utility, FloatingToolID tool, SettingsTab page) {
        return SoundUtilities::tool(utility) == tool && FloatingToolIDs::settingsTab(tool) == page;
    };
    check(ownUtility(SoundUtility::mouse, FloatingToolID::mouse, SettingsTab::mouse),
          QStringLiteral("Mouse: a utility of its own, with its own Settings page"));
    check(ownUtility(SoundUtility::keyboard, FloatingToolID::keyboard, SettingsTab::keyboard),
          QStringLiteral("Keyboard: a utility of its own, with its own Settings page"));

    // Opening positions on a fresh store, never the app's own.
    using Position = FloatingOpeningPosition;
    using Choice = FloatingToolSettings::PositionChoice;
    auto& store = Platform::defaultsStore();
    const QString suite = QStringLiteral("tolvane.selftest.positions.") +
                          QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto removeScratch = qScopeGuard([&store, suite] { store.removeSuite(suite); });
    Platform::UserDefaults& scratch = store.suite(suite);
    {
        FloatingToolSettings first(scratch);
        const auto effective = [](const FloatingToolSettings& s, FloatingToolID tool) {
            return s.positionChoice(tool).customValue.value_or(s.globalPosition());
        };
        const auto offers = [](FloatingToolID tool) {
            return FloatingPositionControl::positionOptions(tool).contains(Position::belowMenuBar);
        };
        check(effective(first, FloatingToolID::clipboard) == Position::belowMenuBar &&
                  effective(first, FloatingToolID::kavoList) == Position::belowMenuBar,
              QStringLiteral("Clipboard and Kavo List open below the menu bar by default"));
        check(effective(first, FloatingToolID::keyboard) == Position::belowMenuBar &&
                  effective(first, FloatingToolID::mouse) == Position::belowMenuBar &&
                  offers(FloatingToolID::keyboard) && offers(FloatingToolID::mouse),
              QStringLiteral("Keyboard and Mouse offer Below Menu Bar, and open there by default"));
        check(first.positionChoice(FloatingToolID::calculator).isTolvaneDefault() &&
                  !offers(FloatingToolID::calculator),
              QStringLiteral("other utilities still follow Tolvane's default"));
        first.setPositionChoice(Choice::tolvaneDefault(), FloatingToolID::clipboard);
        first.setPositionChoice(Choice::custom(Position::topRight), FloatingToolID::kavoList);
        {
            FloatingToolSettings second(scratch);
            check(second.positionChoice(FloatingToolID::clipboard).isTolvaneDefault() &&
                      second.positionChoice(FloatingToolID::kavoList) ==
                          Choice::custom(Position::topRight),
                  QStringLiteral(
                      "a chosen position (Tolvane Default included) is kept over the new default"));
        }
        first.setPositionChoice(Choice::custom(Position::belowMenuBar), FloatingToolID::clipboard);
        FloatingToolSettings third(scratch);
        check(!scratch.contains(FloatingToolSettings::toolKey(
                  FloatingToolID::clipboard, QStringLiteral(".openingPosition"))) ||
                  third.positionChoice(FloatingToolID::clipboard) ==
                      Choice::custom(Position::belowMenuBar),
              QStringLiteral("choosing Below Menu Bar again is the default once more"));
    }
}

// ---- The app menu of the menu-bar icons ----------------------------------------------------

void appMenuChecks(const SelfCheckContext& context)
{
    auto& navigation = CapsuleNavigation::shared();
    const auto capsulesShown = [&navigation] { return navigation.isPanelVisible(); };
    // Choosing "Settings…" in the menu of the icon that opens `page`.
    const auto chooseSettings = [](SettingsTab page) {
        std::unique_ptr<QMenu> menu(AppMenu::make(page));
        for (QAction* action : menu->actions()) {
            if (action->text() == AppMenu::settingsTitle) {
                action->trigger();
                settle(800);
                return;
            }
        }
    };
    const auto page = [&context] {
        return context.settingsTab ? std::optional(context.settingsTab()) : std::nullopt;
    };
    const auto window = [&context]() -> QWidget* {
        return context.settingsWindow ? context.settingsWindow() : nullptr;
    };

    {
        std::unique_ptr<QMenu> menu(AppMenu::make(SettingsTab::general));
        QStringList titles;
        bool wired = true;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            titles.append(action->text());
            wired = wired && action->isEnabled();
        }
        // Each item does its work when chosen: Settings… is chosen below, Quit is not.
        check(wired && titles == QStringList{AppMenu::settingsTitle, AppMenu::quitTitle},
              QStringLiteral("the app menu: Settings… and Quit Tolvane, both working"),
              [&titles] { return CheckText::quotedList(titles); });
    }

    Platform::StatusItem* item = StatusItems::shared().item(StatusItems::Role::navigation());
    if (!item || !navigation.isInstalled()) {
        check(false, QStringLiteral("the Tolvane icon is installed"));
    } else {
        const auto keptMenu = navigation.presentAppMenu;
        int menus = 0;
        navigation.presentAppMenu = [&menus] { ++menus; };
        const auto putBack =
            qScopeGuard([&navigation, keptMenu] { navigation.presentAppMenu = keptMenu; });
        // Both buttons reach the icon's action through the icon itself.
        item->button().sendClick(Platform::MouseButton::right);
        const bool rightReaches = menus == 1;
        item->button().sendClick(Platform::MouseButton::left);
        const bool leftReaches = capsulesShown();
        navigation.dismiss();
        waitUntil(2000, [&capsulesShown] { return !capsulesShown(); });
        check(rightReaches && leftReaches,
              QStringLiteral("the Tolvane icon acts on left and right clicks"));
        menus = 0;
        navigation.handleIconClick(Platform::MouseButton::left);
        settle(600);
        check(capsulesShown() && menus == 0, QStringLiteral("left click: the capsules, as before"));
        navigation.handleIconClick(Platform::MouseButton::right);
        settle(500);
        check(menus == 1 && !capsulesShown(),
              QStringLiteral("right click: the Settings / Quit menu (capsules closed)"));
        menus = 0;
        navigation.handleIconClick(Platform::MouseButton::right);
        settle(300);
        check(menus == 1 && !capsulesShown(),
              QStringLiteral("\u2026 and again (it never opens the capsules)"));
    }

    // A run may build the Shelf icon's menu for another page.
    const SettingsTab shelfPage =
        SuiteFixtures::value(QStringLiteral("appMenuChecks"), QStringLiteral("shelf menu page"))
                    .value_or(QString())
                    .toString() == QStringLiteral("general")
            ? SettingsTab::general
            : SettingsTab::items;
    chooseSettings(shelfPage);
    QPointer<QWidget> settings = window();
    check(page() == SettingsTab::items && settings && settings->isVisible(),
          QStringLiteral("Shelf icon \u2192 Settings\u2026: opens on Shelf"));
    if (context.selectSettingsTab)
        context.selectSettingsTab(SettingsTab::timer);
    settle(300);
    chooseSettings(SettingsTab::general);
    check(page() == SettingsTab::general && window() && window() == settings &&
              settings->isVisible(),
          QStringLiteral("Tolvane icon \u2192 Settings\u2026 with Settings open: the same window "
                         "comes forward, on General"));
    int windows = 0;
    if (settings)
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == settings->windowTitle())
                ++windows;
    check(windows == 1, QStringLiteral("\u2026 no second Settings window"),
          [windows] { return QString::number(windows); });
    chooseSettings(SettingsTab::items);
    check(page() == SettingsTab::items && window() == settings,
          QStringLiteral("\u2026 and back to Shelf from the Shelf icon"));
    if (context.selectSettingsTab)
        context.selectSettingsTab(SettingsTab::weather);
    settle(300);
    check(page() == SettingsTab::weather, QStringLiteral("every pane stays reachable as usual"));
    if (settings)
        settings->close();
    settle(400);
    if (capsulesShown())
        navigation.dismiss();
}

} // namespace FloatingCalculatorSelfTest
