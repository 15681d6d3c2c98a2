// The two runner modes for a person watching the screen: the floating timer across desktops
// ("TIMERSPACES" lines) and the calculator's tape and position steps ("REPRO" lines). They
// check nothing; their lines carry measurements for the reader.

#include "AppSupport/CheckWaits.h"
#include "AppSupport/LaunchLog.h"
#include "Calculator/CalculatorModel.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/WindowList.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/TimerModel.h"
#include "TimerKit/ReferenceDate.h"

#include <QLocale>
#include <QTimer>

namespace FloatingCalculatorSelfTest {

namespace {

void probeLine(const QString& text)
{
    Platform::process().writeStandardOutput((text + u'\n').toUtf8());
}

double seconds()
{
    return TimerKit::ReferenceDate::seconds(Platform::clock().now());
}

QString fixed(double value, int places)
{
    return QLocale::c().toString(value, 'f', places);
}

// The remaining time of the focused session: -1 without one, 0 for a stopwatch.
double remaining(const TimerModel& model, double now)
{
    const auto session = FloatingTimerState::shared().focused(model);
    if (!session)
        return -1;
    if (!session->isCountdown())
        return 0;
    return session->remaining(now);
}

} // namespace

int popupWindows(qint64 pid)
{
    const auto windows = Platform::windowList().onScreen();
    if (!windows)
        return 0;
    return int(std::count_if(windows->begin(), windows->end(), [pid](const auto& window) {
        return window.pid == pid && window.layer > 0;
    }));
}

void runTimerSpaces(const SelfCheckContext& context)
{
    LaunchLog::record(QStringLiteral("FloatingCalculatorSelfTest.runTimerSpaces"));
    Platform::process().setStandardOutputLineBuffered();
    QTimer::singleShot(0, context.owner, [context] {
        TimerModel& model = *context.timer;
        const auto sessions = model.sessions();
        for (const auto& session : sessions)
            model.remove(session.id());
        FloatingToolHost& host = FloatingTools::host(FloatingToolID::timer);
        host.show();
        CheckWaits::sleep(500);
        auto& state = FloatingTimerState::shared();
        state.setSetupDuration(60);
        state.setSetupName(QStringLiteral("Spaces"));
        const double start = seconds();
        state.primaryAction(model, start);
        for (int n = 0; n < 14; ++n) {
            CheckWaits::sleep(1000);
            const double now = seconds();
            const double left = remaining(model, now);
            const double expected = 60 - (now - start);
            probeLine(QStringLiteral("TIMERSPACES remaining=%1 expected=%2 drift=%3 visible=%4")
                          .arg(fixed(left, 2), fixed(expected, 2), fixed(left - expected, 3),
                               host.isVisible() ? QStringLiteral("yes") : QStringLiteral("no")));
        }
        Platform::process().exit(0);
    });
}

void runRepro(const SelfCheckContext& context)
{
    LaunchLog::record(QStringLiteral("FloatingCalculatorSelfTest.runRepro"));
    Platform::process().setStandardOutputLineBuffered();
    QTimer::singleShot(0, context.owner, [context] {
        CalculatorModel& calculator = *context.calculator;
        FloatingToolHost& host = FloatingTools::host(FloatingToolID::calculator);
        auto& settings = FloatingToolSettings::shared();
        using Choice = FloatingToolSettings::PositionChoice;
        const auto report = [&](const QString& step) {
            const Platform::ScreenRect zero;
            const auto* panel = host.panel();
            probeLine(
                QStringLiteral("REPRO ") + step + QStringLiteral(": panel=") +
                CheckText::frame(panel ? panel->frame() : zero) + QStringLiteral(" composition=") +
                CheckText::frame(host.compositionFrame().value_or(zero)) +
                QStringLiteral(" visible=") +
                CheckText::frame(visibleObjects(host).value_or(zero)) + QStringLiteral(" tape=") +
                (calculator.showsFloatingTape() ? QStringLiteral("true")
                                                : QStringLiteral("false")));
        };
        const std::pair<std::function<void()>, QString> steps[] = {
            {[&] {
                 calculator.setShowsFloatingTape(true);
                 settings.setPositionChoice(Choice::custom(FloatingOpeningPosition::topLeft),
                                            FloatingToolID::calculator);
                 host.show();
             },
             QStringLiteral("open Top Left")},
            {[&] { calculator.setShowsFloatingTape(false); }, QStringLiteral("tape hidden")},
            {[&] {
                 settings.setPositionChoice(Choice::custom(FloatingOpeningPosition::bottomLeft),
                                            FloatingToolID::calculator);
                 host.applyPositionPreference();
             },
             QStringLiteral("Bottom Left")},
            {[&] { calculator.setShowsFloatingTape(true); }, QStringLiteral("tape shown")},
            {[&] { calculator.setShowsFloatingTape(false); }, QStringLiteral("tape hidden again")},
        };
        for (const auto& [action, name] : steps) {
            action();
            CheckWaits::sleep(1000);
            report(name);
        }
        Platform::process().exit(0);
    });
}

} // namespace FloatingCalculatorSelfTest
