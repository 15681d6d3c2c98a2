// The runner's waits for panels that appear, move and take the keyboard in their own time, and
// its CPU measurement.

#include "AppSupport/CheckWaits.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Platform/Application.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"

#include <QApplication>
#include <QWidget>

namespace FloatingCalculatorSelfTest {

namespace {

constexpr int pollMilliseconds = 50;
constexpr int framePollMilliseconds = 60;
constexpr int keyLimitMilliseconds = 2000;

qint64 clockNow()
{
    return Platform::clock().monotonicMilliseconds();
}

} // namespace

bool waitUntil(int timeoutMilliseconds, const std::function<bool()>& condition)
{
    const qint64 deadline = clockNow() + timeoutMilliseconds;
    for (;;) {
        if (condition())
            return true;
        // At the deadline already: a wait of no time asks once and sleeps not at all.
        if (clockNow() >= deadline)
            return false;
        CheckWaits::sleep(pollMilliseconds);
        waitForDesktopSpace();
    }
}

void waitForStableFrame(const QWidget& window, int timeoutMilliseconds)
{
    QRect remembered = window.frameGeometry();
    const qint64 deadline = clockNow() + timeoutMilliseconds;
    int unchanged = 0;
    while (clockNow() < deadline) {
        CheckWaits::sleep(framePollMilliseconds);
        const QRect frame = window.frameGeometry();
        if (frame == remembered) {
            if (unchanged == 2)
                return;
            ++unchanged;
        } else {
            remembered = frame;
            unchanged = 0;
        }
    }
}

bool waitForSteadyFrame(int timeoutMilliseconds,
                        const std::function<std::optional<Platform::ScreenRect>()>& frame)
{
    std::optional<Platform::ScreenRect> remembered = frame();
    const qint64 deadline = clockNow() + timeoutMilliseconds;
    int unchanged = 0;
    while (clockNow() < deadline) {
        CheckWaits::sleep(framePollMilliseconds);
        waitForDesktopSpace();
        const auto now = frame();
        if (now && now == remembered) {
            if (unchanged == 1)
                return true;
            ++unchanged;
        } else {
            remembered = now;
            unchanged = 0;
        }
    }
    return false;
}

void ensureKey(FloatingPanel& panel)
{
    if (panel.isKey())
        return;
    Platform::application().activate();
    panel.requestKey();
    const qint64 deadline = clockNow() + keyLimitMilliseconds;
    while (!panel.isKey() && clockNow() <= deadline) {
        CheckWaits::sleep(pollMilliseconds);
        waitForDesktopSpace();
    }
}

double processCPU(int milliseconds)
{
    auto& process = Platform::process();
    const qint64 t0 = clockNow();
    const double cpu0 = process.cpuSeconds();
    // One timer for the whole time: polling the clock would count the runner's own wake-ups as
    // the app's.
    CheckWaits::rest(milliseconds);
    const double cpu1 = process.cpuSeconds();
    const qint64 elapsed = clockNow() - t0;
    return elapsed > 0 ? (cpu1 - cpu0) / (double(elapsed) / 1000.0) * 100.0 : 0.0;
}

QString windowDiagnostics()
{
    const auto typeName = [](const QWidget* widget) {
        const QString type = QString::fromLatin1(widget->metaObject()->className());
        return type.mid(type.lastIndexOf(u':') + 1);
    };
    const QWidget* key = QApplication::activeWindow();
    const QString keyPart = key ? key->windowTitle() + QStringLiteral(" (") + typeName(key) + u')'
                                : QStringLiteral("none");
    QStringList visible;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const auto* panel = qobject_cast<const FloatingPanel*>(window);
        const int level = panel ? panel->level() : 0;
        const bool aside = panel && panel->levelBeforeStepAside().has_value();
        visible.append(window->windowTitle() + QStringLiteral("[%1").arg(level) +
                       (aside ? QStringLiteral(" aside") : QString()) + u']');
    }
    const bool active = QApplication::activeWindow() != nullptr;
    return QStringLiteral("key: ") + keyPart + QStringLiteral("; active: ") +
           (active ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("; visible: ") + visible.join(QStringLiteral(", "));
}

} // namespace FloatingCalculatorSelfTest
