// The usage-hint suite ("hints"): the Show Usage Hints switch saved both ways, a real pointer
// resting on the Timer capsule, then the hint service driven directly: its timing, where the
// hint sits, every way it goes away, the switch turned off, the capsules' spoken help with the
// switch off and on, the one-sentence rule of the descriptions, the placement at the screen's
// corners, and the hints of the main and the Shelf's status icons. Three pictures are marked.
// Whatever it changes (the switch, the pointer, the hint service's overrides, the look, the
// navigation layout) is put back however it ends.

#include "AppSupport/CheckWaits.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/HoverHints.h"
#include "Floating/StatusItems/StatusItemHint.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavigationState.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/Screens.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/MenuBarController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <map>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace hoverHints {
namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;

const QString suiteName = QStringLiteral("hoverHintChecks");
const QString usageHintsKey = QStringLiteral("ui.showUsageHints");

// The Timer item's description; a run's fixture file may expect another.
QString timerText()
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("timer hint")))
        return value->toString();
    return QStringLiteral("Set countdowns and reminders");
}

HoverHints& hints()
{
    return HoverHints::shared();
}

CapsuleNavigation& navigation()
{
    return CapsuleNavigation::shared();
}

bool hintVisible()
{
    const QWidget* panel = hints().panel();
    return panel && panel->isVisible();
}

// The hint window's frame on screen (y-up).
ScreenRect hintFrame()
{
    const QWidget* panel = hints().panel();
    if (!panel)
        return {};
    return Platform::ScreenSpace::fromQt(QRectF(panel->frameGeometry()),
                                         Platform::screens().primaryQtGeometry());
}

bool holds(const ScreenRect& outer, const ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

QString shownOrNone()
{
    return hints().shownText().value_or(QStringLiteral("none"));
}

void failOnly(const QString& name)
{
    check(false, name);
}

void movePointer(ScreenPoint point)
{
    Platform::pointer().moveTo(point);
}

std::optional<QString> timerShortcut()
{
    const auto combo = GlobalShortcuts::shared().activeCombo(ShortcutAction::timer);
    if (!combo)
        return std::nullopt;
    return combo->linuxText();
}

void openCapsules()
{
    navigation().show(true);
    settle(600);
    navigation().state().setExpanded(NavCategory::utilities);
    navigation().state().setFocus(std::nullopt);
    settle(600);
}

void closeTools()
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
}

// Label to help of our own visible widgets, as assistive technology reads them: the label is
// the accessible name (else the window title), the help the accessible description.
void walk(const QWidget* widget, int depth, std::map<QString, QString>& helps)
{
    if (depth > 29 || !widget->isVisible())
        return;
    QString label = widget->accessibleName();
    if (label.isEmpty() && widget->isWindow())
        label = widget->windowTitle();
    const QString help = widget->accessibleDescription();
    if (!label.isEmpty() && !help.isEmpty())
        helps[label] = help;
    for (const QObject* child : widget->children())
        if (child->isWidgetType())
            walk(static_cast<const QWidget*>(child), depth + 1, helps);
}

std::map<QString, QString> axHelps()
{
    std::map<QString, QString> helps;
    for (const QWidget* window : QApplication::topLevelWidgets())
        walk(window, 0, helps);
    return helps;
}

QString helpBeginning(const std::map<QString, QString>& helps, const QString& prefix)
{
    for (const auto& [label, help] : helps)
        if (label.startsWith(prefix))
            return help;
    return {};
}

void voiceOverPass(bool hintsOn)
{
    settle(300);
    const auto helps = axHelps();
    const QString timer = helpBeginning(helps, QStringLiteral("Timer"));
    const QString clipboard = helpBeginning(helps, QStringLiteral("Clipboard"));
    if (timer.isEmpty()) {
        QStringList labels;
        for (const auto& entry : helps)
            labels.append(entry.first);
        info(QStringLiteral("ax labels with help: ") + CheckText::quotedList(labels));
    }
    check(timer.contains(timerText()) && timer.contains(QStringLiteral("Shortcut")),
          QStringLiteral("VoiceOver (hints ") +
              (hintsOn ? QStringLiteral("on") : QStringLiteral("off")) +
              QStringLiteral("): Timer's description and shortcut"),
          [timer] { return timer; });
    check(clipboard.contains(NavCategories::hint(NavCategory::clipboard)),
          QStringLiteral("… Clipboard's description"), [clipboard] { return clipboard; });
}

void descriptionChecks()
{
    QStringList texts;
    for (const NavCategory category : NavCategories::allCases())
        texts.append(NavCategories::hint(category));
    for (const NavItem item : NavItems::allCases())
        texts.append(NavItems::hint(item));
    check(std::all_of(texts.begin(), texts.end(),
                      [](const QString& text) {
                          return !text.isEmpty() && !text.contains(u'.') && text.size() <= 60;
                      }),
          QStringLiteral("every capsule's hint is one short sentence"));
}

void cornerChecks(const ScreenRect& v)
{
    const ScreenRect controls[] = {
        {v.minX(), v.maxY() - 30, 60, 28},      {v.maxX() - 60, v.maxY() - 30, 60, 28},
        {v.minX(), v.minY(), 60, 28},           {v.maxX() - 60, v.minY() + 2, 60, 28},
        {v.midX() - 30, v.minY() + 10, 60, 28},
    };
    QList<ScreenRect> placed;
    bool clear = true;
    for (const ScreenRect& control : controls) {
        const ScreenRect frame = HoverHints::placement({300, 30}, control, v);
        placed.append(frame);
        clear = clear && holds(v, frame) && !frame.intersects(control);
    }
    check(clear, QStringLiteral("at every corner: inside the screen and never over the control"),
          [placed] {
              QStringList texts;
              for (const ScreenRect& frame : placed)
                  texts.append(frame.description());
              return texts.join(u' ');
          });
    check(placed.at(2).minY() >= controls[2].maxY(),
          QStringLiteral("at the bottom of the screen it goes above the control"));
}

// The window system's key press and click, handed to the app's own event queue only.
void postKeyPress()
{
    QObject target;
    QCoreApplication::postEvent(&target,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    CheckWaits::sleep(150);
}

void postClick()
{
    QObject target;
    QCoreApplication::postEvent(&target,
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(), QPointF(),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    CheckWaits::sleep(150);
}

void iconChecks(const SelfCheckContext& context)
{
    const auto setHints = [&context](bool on) {
        if (context.setShowUsageHints)
            context.setShowUsageHints(on);
    };
    setHints(true);
    const auto pointer = std::make_shared<ScriptedHoverHintPointer>();
    HoverHintPointer::install(pointer);
    pointer->resting = true;

    StatusItemHint* iconHint = navigation().iconHint();
    Platform::StatusItem* item = navigation().statusItem();
    const std::optional<ScreenRect> icon =
        item ? item->button().frame() : std::optional<ScreenRect>();
    if (!iconHint || !icon) {
        failOnly(QStringLiteral("the Tolvane icon has a hint"));
    } else {
        auto& button = item->button();
        iconHint->entered();
        CheckWaits::sleep(1000);
        check(hints().shownText().value_or(QString()).startsWith(
                  QStringLiteral("Your Tolvane tools")),
              QStringLiteral("Tolvane icon: its hint"), shownOrNone);
        const ScreenPoint middle{icon->midX(), icon->midY()};
        std::optional<Platform::Screens::Screen> screen;
        for (const auto& s : Platform::screens().screens())
            if (!screen && s.frame.contains(middle))
                screen = s;
        if (hintVisible() && screen) {
            const ScreenRect h = hintFrame();
            check(holds(screen->frame, h) && h.maxY() <= icon->minY() && !h.intersects(*icon),
                  QStringLiteral("… under the menu bar, on screen"),
                  [h] { return h.description(); });
        }
        check(button.toolTip().isEmpty(), QStringLiteral("… and no macOS tooltip as well"));
        check(button.accessibilityHelp().contains(QStringLiteral("Tolvane tools")),
              QStringLiteral("… VoiceOver has it"));
        shot(QStringLiteral("hint-tolvane-icon"));
        hints().leave(iconHint->id());
        CheckWaits::sleep(120);
        check(!hintVisible(), QStringLiteral("… gone when the pointer leaves"));
        setHints(false);
        iconHint->entered();
        CheckWaits::sleep(1000);
        check(!hintVisible() && button.toolTip() == QLatin1String("Tolvane"),
              QStringLiteral("hints off: the plain \"Tolvane\" tooltip instead"));
        hints().leave(iconHint->id());
        setHints(true);
    }

    StatusItemHint* shelfHint = MenuBarController::shared().shelfHint();
    if (!shelfHint) {
        failOnly(QStringLiteral("the Shelf icon has a hint"));
        return;
    }
    shelfHint->entered();
    CheckWaits::sleep(1000);
    // The Shelf sorts the desktop's tray icons here, and its hint says so.
    check(hints().shownText().value_or(QString()).startsWith(
              QStringLiteral("Organize your tray icons")),
          QStringLiteral("Shelf icon: its hint"), shownOrNone);
    hints().leave(shelfHint->id());
}

} // namespace
} // namespace hoverHints

void hoverHintChecks(const SelfCheckContext& context)
{
    using namespace hoverHints;
    auto& state = navigation().state();
    const auto setHints = [&context](bool on) {
        if (context.setShowUsageHints)
            context.setShowUsageHints(on);
    };
    const auto storedHints = [] { return Platform::userDefaults().value(usageHintsKey); };

    const bool savedHints = context.showUsageHints ? context.showUsageHints() : true;
    const ScreenPoint startPointer = Platform::screens().pointerLocation();
    const NavLayout savedLayout = state.layout();
    const bool layoutWritten =
        Platform::userDefaults().value(NavigationState::layoutKey).has_value();
    // Answers as the real pointer does until a check below sets one.
    const auto pointer = std::make_shared<ScriptedHoverHintPointer>();
    HoverHintPointer::install(pointer);
    const auto restore = qScopeGuard([&] {
        HoverHintPointer::install(nullptr);
        hints().cancel();
        setHints(savedHints);
        Snapshot::setLook(Platform::Appearance::Override::none);
        movePointer(startPointer);
        state.setFocus(std::nullopt);
        navigation().dismiss();
        state.setLayout(savedLayout);
        if (!layoutWritten)
            Platform::userDefaults().remove(NavigationState::layoutKey);
        closeTools();
    });

    // Set-up: the capsules of the horizontal row are what the hints below name.
    closeTools();
    state.setLayout(NavLayout::horizontal);
    FloatingTestFrames::removeAll(QStringLiteral("nav."));
    setHints(false);
    const auto off = storedHints();
    check(off && off->isBool() && !off->toBool(), QStringLiteral("Show Usage Hints off is saved"));
    setHints(true);
    const auto on = storedHints();
    check(on && on->isBool() && on->toBool(), QStringLiteral("… and on"));
    openCapsules();

    // A real pointer on the Timer capsule.
    const std::optional<ScreenRect> capsule = navFrame(QStringLiteral("nav.item.timer"));
    const auto screen = capsule ? firstScreenHoldingCentre(*capsule) : std::nullopt;
    if (!capsule || !screen) {
        failOnly(QStringLiteral("the Timer capsule is on screen"));
        return;
    }
    const ScreenRect c = *capsule;
    const ScreenRect v = screen->visibleFrame;
    for (int attempt = 0;; ++attempt) {
        movePointer({c.midX(), c.midY()});
        CheckWaits::sleep(1100);
        if (hints().shownText() == timerText()) {
            check(true, QStringLiteral("a real pointer resting on Timer shows its hint"));
            break;
        }
        const QString shown = shownOrNone();
        movePointer({v.midX(), v.minY() + 40});
        settle(300);
        if (attempt == 2) {
            check(false, QStringLiteral("a real pointer resting on Timer shows its hint"),
                  [shown] { return shown; });
            break;
        }
    }
    check(!navFrame(QStringLiteral("nav.hint.Timer")),
          QStringLiteral("no second, shortcut-only pill on top of it"));
    hints().cancel();
    movePointer(startPointer);

    // Timing and placement of the Timer's hint, the service alone.
    const QUuid id = QUuid::createUuid();
    const auto hoverTimer = [&] {
        hints().hover(id, timerText(), timerShortcut(), []() -> std::optional<ScreenRect> {
            if (!CapsuleNavigation::shared().isOpen())
                return std::nullopt;
            return navFrame(QStringLiteral("nav.item.timer"));
        });
    };
    pointer->resting = true;
    hoverTimer();
    CheckWaits::sleep(400);
    check(!hints().shownText() && !hintVisible(), QStringLiteral("no hint yet after 0.4 s"));
    CheckWaits::sleep(500);
    check(hints().shownText() == timerText(), QStringLiteral("after about 0.7 s: Timer's hint"),
          shownOrNone);
    if (hintVisible()) {
        const ScreenRect h = hintFrame();
        check(!h.intersects(c), QStringLiteral("the hint never covers its capsule"),
              [h, c] { return h.description() + QStringLiteral(" vs ") + c.description(); });
        check(holds(v, h), QStringLiteral("… and stays on screen"),
              [h] { return h.description(); });
        check(h.maxY() <= c.minY() && h.maxY() > c.minY() - 14, QStringLiteral("… just below it"));
        check(h.height < 40 && h.width < 420, QStringLiteral("a small, one-line capsule"),
              [h] { return h.description(); });
    } else {
        failOnly(QStringLiteral("the hint is on screen"));
    }
    Snapshot::setLook(Platform::Appearance::Override::dark);
    settle(300);
    shot(QStringLiteral("hint-timer-dark"));
    Snapshot::setLook(Platform::Appearance::Override::light);
    settle(300);
    shot(QStringLiteral("hint-timer-light"));
    Snapshot::setLook(Platform::Appearance::Override::none);

    // What hides a hint.
    hints().leave(id);
    check(!hintVisible(), QStringLiteral("leaving the capsule hides it at once"));
    hoverTimer();
    CheckWaits::sleep(1000);
    check(hintVisible(), QStringLiteral("it comes back after another rest"));
    postKeyPress();
    check(!hintVisible(), QStringLiteral("a key press hides it"));
    hoverTimer();
    CheckWaits::sleep(1000);
    postClick();
    check(!hintVisible(), QStringLiteral("a click hides it"));
    if (!navigation().isOpen())
        openCapsules();
    hoverTimer();
    CheckWaits::sleep(1000);
    check(hintVisible(), QStringLiteral("(shown again)"));
    navigation().dismiss();
    CheckWaits::sleep(400);
    check(!hintVisible(), QStringLiteral("closing the capsules hides it"));
    openCapsules();
    pointer->buttonsDown = true;
    hoverTimer();
    CheckWaits::sleep(1100);
    check(!hintVisible(), QStringLiteral("no hint while a mouse button is held (dragging)"));
    pointer->buttonsDown.reset();

    // Show Usage Hints off.
    setHints(false);
    hoverTimer();
    CheckWaits::sleep(1100);
    check(!hintVisible() && !hints().isWaiting(),
          QStringLiteral("Show Usage Hints off: no hover hints"));
    state.setFocus(NavigationState::Focus::subAt(3));
    settle(400);
    check(navFrame(QStringLiteral("nav.hint.Timer")).has_value(),
          QStringLiteral("… the capsule still shows its shortcut pill (⌥⌘4)"));
    state.setFocus(std::nullopt);
    pointer->resting = false;

    // The spoken help, with the hints off and then on.
    voiceOverPass(false);
    setHints(true);
    voiceOverPass(true);
    navigation().dismiss();
    settle(400);

    // Descriptions and the placement rule; no hint is shown for these.
    descriptionChecks();
    cornerChecks(v);

    // The status icons.
    iconChecks(context);
}

} // namespace FloatingCalculatorSelfTest
