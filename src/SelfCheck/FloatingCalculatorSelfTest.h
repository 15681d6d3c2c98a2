#pragma once

// The UI self-check runner: the launch tasks of "--floating-selftest", "--floating-repro" and
// "--floating-timer-spaces", the suite dispatcher ("--floating-selftest-only=<key>") and the
// report lines every suite prints through ("FLOATTEST PASS <name>", "FLOATTEST FAIL <name>
// <detail>", "FLOATTEST SHOT <name>", PAUSED/RESUMED, "FLOATTEST DONE failures=<n>").
// Prototype launches only, which the app delegate refuses unless the run is isolated. Main
// thread; only the watchdog runs beside it.

#include "Floating/Panels/FloatingToolChoices.h"
#include "Platform/Geometry.h"
#include "Platform/WindowList.h"
#include "SelfCheck/SelfCheckContext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FloatingPanel;
class FloatingToolHost;
class QWidget;

namespace FloatingCalculatorSelfTest {

// The longest one suite (or the calculator block) may take, pauses excluded.
inline constexpr int suiteLimitSeconds = 120;
inline const QString onlyPrefix = QStringLiteral("--floating-selftest-only=");

// ---- Report lines ---------------------------------------------------------------------
// Failed checks of this process so far; never reset.
qint64 failures();
// One check: "FLOATTEST PASS <name>", or "FLOATTEST FAIL <name> <detail>" (the detail asked
// for only then; an empty one leaves the blank) counting one more failure.
void check(bool ok, const QString& name, const std::function<QString()>& detail = {});
void info(const QString& text);
// How the rest of a suite runs, when that depends on the machine: "FLOATTEST NOTE <text>".
void note(const QString& text);
// Marks a moment for an outside capture tool, holds 1.6 s, then waits for the desktop.
void shot(const QString& name);
bool screenIsLocked();
// Returns once the screen is unlocked and no full-screen window is in front, printing PAUSED
// and RESUMED lines around a wait.
void waitForDesktopSpace();
// Sleeps, then waits for the desktop.
void settle(int milliseconds);

// ---- Suites ---------------------------------------------------------------------------
using SuiteBody = void (*)(const SelfCheckContext&);
struct Suite {
    QString name;
    // None while the suite is not built: the run then says so and goes on.
    SuiteBody body = nullptr;
    // A suite that takes longer by design (the capture run) names its own limit.
    int limitSeconds = suiteLimitSeconds;
};
// Every suite and step the dispatcher can run, by name.
const QList<Suite>& suites();
struct Key {
    QString key;
    QStringList steps;
};
// The keys of "--floating-selftest-only=", in the order they are tested.
const QList<Key>& keys();
// What the full run runs after its header.
const QStringList& fullRun();
// The key the arguments choose: the first of the table that one argument names exactly.
std::optional<Key> chosenKey(const QStringList& arguments);
// Runs one step by name within its limit; a step not built prints
// "FLOATTEST INFO <name> not built yet".
void runStep(const QString& name, const SelfCheckContext& context,
             int limitSeconds = suiteLimitSeconds);
// Runs one built suite within its limit: past it, "<name> finished within <n> s" fails.
void runSuite(const Suite& suite, const SelfCheckContext& context,
              int limitSeconds = suiteLimitSeconds);
void runAll(const SelfCheckContext& context);

// ---- Probes ---------------------------------------------------------------------------
// The screen rectangle (y-up) around all of the panel's hit regions; none without a panel or
// a region.
std::optional<Platform::ScreenRect> visibleObjects(const FloatingToolHost& host);
// The panel's hit regions as screen rectangles (y-up); empty without a panel.
QList<Platform::ScreenRect> screenRegions(const FloatingToolHost& host);
// The centre of the first intersection of a rectangle of `a` with one of `b` that is wider and
// taller than 6 pt; none when no pair overlaps that much.
std::optional<Platform::ScreenPoint> overlapPoint(const QList<Platform::ScreenRect>& a,
                                                  const QList<Platform::ScreenRect>& b);
std::optional<Platform::ScreenPoint> overlapPoint(const FloatingToolHost& a,
                                                  const FloatingToolHost& b);
// One line about every window in `above` (front to back) that covers `content`, skipping
// windows of alpha 0.05 or less: "[other app layer 0 {{x, y}, {w, h}}]" or
// "[own:<Class> <title> layer <n> ...]", joined by blanks.
QString windowsAbove(const Platform::ScreenRect& content,
                     const QList<Platform::WindowList::Window>& above);
// The same for what lies above the tool's drawn surface; empty without a panel or a list.
QString windowsAbove(const FloatingToolHost& host);
// The window's place in the on-screen list, 0 = frontmost; none for no window or one not
// on screen.
std::optional<int> zIndex(const QWidget* window);
// How many raised windows (menus, popups: layer above 0) the process has on screen; 0 when
// the window list cannot be read.
int popupWindows(qint64 pid);
// Where a view recorded under a test identifier (`floatingTestFrame`) is on screen, through
// the tool's panel, the navigation panel, or the Shelf or Kavo Dock panel while it shows; none
// without the identifier or the window.
std::optional<Platform::ScreenRect> listFrame(const FloatingToolHost& host, const QString& id);
std::optional<Platform::ScreenRect> navFrame(const QString& id);
std::optional<Platform::ScreenRect> shelfFrame(const QString& id);
std::optional<Platform::ScreenRect> dockFrame(const QString& id);
// Which of the app's windows takes a click at the point: a tool ("clipboard" for the Kavo List
// tab too) where one of its objects is, "navigation" on the navigation capsules, "settings" on
// the settings window; none when the click would reach no window of ours. Tool panels let a
// click through wherever they have no object, so the search goes on behind them.
std::optional<QString> frontmost(Platform::ScreenPoint point);
// A left click (press and release, handed to the panel's window, nothing through the window
// system) at a screen point.
void clickAt(const FloatingPanel& panel, Platform::ScreenPoint point,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the tool on one of its own objects, the largest first, at its centre or near one of
// its corners, wherever `avoiding`'s objects do not lie; with no such spot, an INFO line.
void clickObject(const FloatingToolHost& host, const FloatingToolHost* avoiding = nullptr);
// Four checks that the panel's top strip, 15 pt below its drawn top edge, takes the mouse at
// its left end, at the title, in the empty middle and beside the controls.
void titleBarTakesTheMouse(const FloatingToolHost& host, const QString& label);
// The centre of the Kavo Dock's card at `index`, and a click on it; nothing without the card.
std::optional<Platform::ScreenPoint> dockCardCentre(int index);
void clickDockCard(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// ---- Waits, key focus and CPU ---------------------------------------------------------
// Asks `condition` at once, then every 0.05 s (waiting for the desktop between asks) until it
// holds or `timeoutMilliseconds` have passed; its last answer.
bool waitUntil(int timeoutMilliseconds, const std::function<bool()>& condition);
// Returns once the window's frame held still for three polls 0.06 s apart, or at the timeout.
void waitForStableFrame(const QWidget& window, int timeoutMilliseconds);
// The same for a view that appears in its own time (a button made again, a row laid out):
// true once `frame` gives one and the same rectangle on three asks 0.06 s apart; false when it
// gives none, or keeps changing, until the timeout.
bool waitForSteadyFrame(int timeoutMilliseconds,
                        const std::function<std::optional<Platform::ScreenRect>()>& frame);
// Makes the panel the key window (the app activated, the panel asked to take the keyboard) and
// waits up to 2 s for it to be; never fails on its own.
void ensureKey(FloatingPanel& panel);
// Percent of one core the whole process used over the period.
double processCPU(int milliseconds);
// "key: <title> (<Class>); active: <true|false>; visible: <title>[<level>], ..." for the
// detail of focus checks.
QString windowDiagnostics();

// ---- Placement probes of the floating calculator ------------------------------------------
// Shows the calculator, then lets it settle 0.6 s.
void open();
// Closes it, then lets it settle 0.4 s.
void closeAndWait();
// One check: the calculator's composition sits, within 1 pt, where `position` puts it in the
// visible frame of the screen under the pointer, and inside that frame; then an INFO line
// with both frames.
void checkPosition(FloatingOpeningPosition position, const QString& name);

// ---- Launch tasks ---------------------------------------------------------------------
void run(const SelfCheckContext& context);
void runRepro(const SelfCheckContext& context);
void runTimerSpaces(const SelfCheckContext& context);

// Starts the thread that ends a run whose main thread stopped turning for longer than a
// step's limit: it prints the step's FAIL line and the DONE line and exits with 1.
void startWatchdog(int limitSeconds = suiteLimitSeconds);
void resetForTesting();

} // namespace FloatingCalculatorSelfTest
