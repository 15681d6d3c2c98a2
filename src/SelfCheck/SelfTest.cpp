#include "SelfCheck/SelfTest.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "AppSupport/LaunchLog.h"
#include "Platform/Application.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockInstant.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace SelfTest {

namespace {

int storedExitCode = 1;

void line(const QString& text)
{
    Platform::process().writeStandardOutput((text + u'\n').toUtf8());
}

bool settingsWindowShown()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->windowTitle() == QStringLiteral("Tolvane") && window->isVisible();
    });
}

void run(const SelfCheckContext& context)
{
    Report report;
    CheckWaits::sleep(500);

    report.check(QStringLiteral("launches as an accessory app with no Dock icon"),
                 Platform::application().activationPolicy() ==
                     Platform::Application::ActivationPolicy::regular,
                 QStringLiteral("(--selftest runs with APP_STORE set, which uses .regular on "
                                "purpose, so this checks the policy call itself works)"));
    report.check(QStringLiteral("a fresh install's untouched list defers to any existing sync"),
                 context.worldClock->zonesUpdatedAt() ==
                     WorldClockKit::WorldClockInstant::distantPast(),
                 QStringLiteral("(must run before testGlobalSyncToggle's real sync poll touches "
                                "this machine's actual iCloud Drive)"));

    runGroup(report, QStringLiteral("testOrganizer"),
             [&] { testOrganizer(report, *context.organizer); });
    runGroup(report, QStringLiteral("testOwnModuleTiering"),
             [&] { testOwnModuleTiering(report, *context.organizer); });
    runGroup(report, QStringLiteral("testGlobalSyncToggle"),
             [&] { testGlobalSyncToggle(report, context); });
    runGroup(report, QStringLiteral("testClipboard"),
             [&] { testClipboard(report, *context.clipboard); });
    runGroup(report, QStringLiteral("testKavoList"),
             [&] { testKavoList(report, *context.kavoList); });
    runGroup(report, QStringLiteral("testCalendar"),
             [&] { testCalendar(report, *context.calendar); });
    runGroup(report, QStringLiteral("testTimer"), [&] { testTimer(report, *context.timer); });
    runGroup(report, QStringLiteral("testCurrency"),
             [&] { testCurrency(report, *context.currency); });
    runGroup(report, QStringLiteral("testCalculator"),
             [&] { testCalculator(report, *context.calculator); });
    runGroup(report, QStringLiteral("testPrivacy"), [&] { testPrivacy(report, *context.privacy); });
    runGroup(report, QStringLiteral("testBackgroundCallbacks"),
             [&] { testBackgroundCallbacks(report, context.presentNotification); });
    if (context.kavoDock)
        runGroup(report, QStringLiteral("testKavoDock"),
                 [&] { testKavoDock(report, *context.kavoDock); });
    runGroup(report, QStringLiteral("testWorldClock"),
             [&] { testWorldClock(report, *context.worldClock); });

    if (context.openSettings)
        context.openSettings();
    report.check(QStringLiteral("Settings can be opened from a window with no Scene of its own"),
                 settingsWindowShown(),
                 QStringLiteral("SettingsBridge.open() didn't produce a visible Settings window"));

    line(report.summary());
    finish(report.failures() == 0 ? 0 : 1);
}

} // namespace

void Report::check(const QString& name, bool ok, const QString& detail)
{
    check(name, ok, std::function<QString()>([&detail] { return detail; }));
}

void Report::check(const QString& name, bool ok, const std::function<QString()>& detail)
{
    ++count_;
    if (ok) {
        line(QStringLiteral("PASS ") + name);
        return;
    }
    ++failures_;
    const QString why = detail ? detail() : QString();
    line(QStringLiteral("FAIL ") + name + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

QString Report::summary() const
{
    if (failures_ == 0)
        return QStringLiteral("SELFTEST PASS %1 checks").arg(count_);
    return QStringLiteral("SELFTEST FAIL %1 of %2 checks").arg(failures_).arg(count_);
}

void runGroup(Report& report, const QString& name, const std::function<void()>& body,
              int limitSeconds)
{
    const qint64 started = Platform::clock().monotonicMilliseconds();
    body();
    const qint64 took = Platform::clock().monotonicMilliseconds() - started;
    if (took > qint64(limitSeconds) * 1000)
        report.check(QStringLiteral("%1 finished within %2 s").arg(name).arg(limitSeconds), false);
}

void runIfRequested(const SelfCheckContext& context)
{
    LaunchLog::record(QStringLiteral("SelfTest.runIfRequested"));
    auto& process = Platform::process();
    if (!process.hasArgument(QStringLiteral("--selftest")))
        return;
    process.setStandardOutputLineBuffered();
    if (!AppStoreOverride::isOverridden()) {
        process.writeStandardOutput(refusal);
        storedExitCode = 1;
        process.exit(1);
        return;
    }
    QTimer::singleShot(0, context.owner, [context] { run(context); });
}

int exitCode()
{
    return storedExitCode;
}

void finish(int code)
{
    storedExitCode = code;
    // A dialog left open would hold the quit up behind its own event loop.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    QTimer::singleShot(0, [] { Platform::application().quit(); });
}

} // namespace SelfTest
