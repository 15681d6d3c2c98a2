#pragma once

// The suites of the UI self-check runner that are built, one file each. They are reached only
// through the table in Suites.cpp, which names every suite and step the dispatcher knows.

#include "Platform/Geometry.h"
#include "SelfCheck/SelfCheckContext.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class CalendarModel;
class NavigationState;
struct KavoDockItem;
class QUrl;
class WeatherCalendarState;

namespace FloatingCalculatorSelfTest {
// Isolation gates first (the first that fails ends the process with 90), then the tools at
// work inside the isolation.
void sandboxChecks(const SelfCheckContext& context);
// The full run's own checks of the floating calculator, before the suites.
void calculatorBlock(const SelfCheckContext& context);
// Photographs the panels for the onboarding pictures, light and dark ("onboardingcaptures").
void onboardingCaptureRun(const SelfCheckContext& context);

// Where the floating tools open and keep apart (PlacementChecks.cpp).
void placementRuleChecks(const SelfCheckContext& context);
void lastPositionChecks(const SelfCheckContext& context);
void currencyChecks(const SelfCheckContext& context);
void worldClockChecks(const SelfCheckContext& context);
void collisionChecks(const SelfCheckContext& context);
void tapePositionChecks(const SelfCheckContext& context);
void worldClockFitChecks(const SelfCheckContext& context);
// The floating Timer (TimerChecks.cpp).
void timerChecks(const SelfCheckContext& context);
void timerRedesignChecks(const SelfCheckContext& context);
// The global shortcuts, and the navigation key's start in the horizontal layout
// (ShortcutChecks.cpp).
void navigationPreparation(const SelfCheckContext& context);
void shortcutChecks(const SelfCheckContext& context);
void turnedOffToolShortcutChecks(const SelfCheckContext& context);
// What the navigation offers as tools are turned off, the input-sound switches and the
// default opening positions (NavigationChecks.cpp).
void turnedOffToolsChecks(const SelfCheckContext& context);
void keyboardAndDefaultPositionChecks(const SelfCheckContext& context);
void appMenuChecks(const SelfCheckContext& context);
// One row of the turned-off tools suite: the tool switches (by the page that holds each)
// changed just before it, which add up from row to row, what must then hold in the navigation,
// and the check's name. A row that `restoresFirst` puts every switch back as the suite found it
// before its own changes.
struct TurnedOffToolsRow {
    QList<std::pair<SettingsTab, bool>> changes;
    std::function<bool(const NavigationState&)> holds;
    QString name;
    bool restoresFirst = false;
};
QList<TurnedOffToolsRow> turnedOffToolsRows();
// True in an isolated run whose data directory is the scratch "APP_STORE"; otherwise one
// counted FAIL line says that `what` was left alone.
bool inScratchStore(const QString& what);

// The capsule navigation driven through its panel: the horizontal row
// (HorizontalNavigationChecks.cpp) and the vertical stack (VerticalNavigationChecks.cpp).
void navigationChecks(const SelfCheckContext& context);
void verticalNavigationChecks(const SelfCheckContext& context);
// Where the menu bar ends on a screen: our own bar reserves no room at the top of the screen,
// so it ends under the Tolvane icon when the icon is on that screen, else at the top of the
// visible frame.
double menuBarBottom(const Platform::ScreenRect& screenFrame,
                     const Platform::ScreenRect& visibleFrame);

// Clipboard, paste, input sound and My Files suites, and the Shelf, stacking and panel rules.
void calculatorPasteChecks(const SelfCheckContext& context);
void clipboardAndKavoListChecks(const SelfCheckContext& context);
void quickPasteChecks(const SelfCheckContext& context);
void panelRuleChecks(const SelfCheckContext& context);
void myFilesSyncChecks(const SelfCheckContext& context);
void shelfScanDiagnosis(const SelfCheckContext& context);
// The input sounds: settings, rules, the sound sets, previews and both listening modes.
void inputSoundChecks(const SelfCheckContext& context);
// Its first part is written but not in the table yet: its click into another panel needs a
// press the display hears, which the runner cannot make yet.
void stackingChecks(const SelfCheckContext& context);
void shelfChecks(const SelfCheckContext& context);

// Colour suites.
void backgroundColorChecks(const SelfCheckContext& context);
void accentTreatmentChecks(const SelfCheckContext& context);

// The KavoLaunch suite: Fave Apps, the panel's capsules and a folder favourite browsed.
void kavoLaunchChecks(const SelfCheckContext& context);

// Desktop suite, the strip paging suite and the preview visit before it.
void desktopChecks(const SelfCheckContext& context);
void desktopChevronChecks(const SelfCheckContext& context);
void quickLookPreview(const SelfCheckContext& context);
// The Kavo Dock suite: isolation, the drop target, held items, the selection suite inside it,
// the menu-bar icon and emptying.
void kavoDockChecks(const SelfCheckContext& context);
// Inside it, on its four held cards and the fixture files behind them: clicks and modifier
// clicks, the rubber band and dragging the selection out; it leaves the same four cards.
void kavoDockSelectionChecks(const QList<KavoDockItem>& held, const QList<QUrl>& files);

// The Kavo Share suite: drops on the share zone, two computers over one shared folder, the
// panel's geometry during a drag, drags out through promised files and Remove ("share").
void kavoShareChecks(const SelfCheckContext& context);

// The onboarding suite: the first-launch decision, the welcome setup, the guided tour and what
// onboarding leaves behind (OnboardingChecks.cpp).
void onboardingChecks(const SelfCheckContext& context);

// The weather-and-calendar suite, and the surface contrast captures of every tool.
void weatherCalendarChecks(const SelfCheckContext& context);
void contrastChecks(const SelfCheckContext& context);
// The round trip through a throw-away calendar of the real store, with the panel shown and
// its details closed (RealCalendarEditing.cpp).
void realEventKitEditing(CalendarModel& model, WeatherCalendarState& state);
// The weather-and-calendar panel over the user's own calendars, its processor-use phases for
// an outside harness, and the usage hints.
void weatherCalendarRealDiagnosis(const SelfCheckContext& context);
void weatherCalendarCPUPhases(const SelfCheckContext& context);
void hoverHintChecks(const SelfCheckContext& context);
} // namespace FloatingCalculatorSelfTest
