// The screenshot mode's run and its pages: each page sets its models up, opens its window
// through the tool's own panel controller, is pictured in both looks and puts back what it
// changed; the settings sweep pictures every settings page.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorPanelController.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarPanelController.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Currency/CurrencyPanelController.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoDock/KavoDockPanel.h"
#include "Platform/Appearance.h"
#include "Platform/Application.h"
#include "Platform/DisplaySleep.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Privacy/PrivacyLockModel.h"
#include "SelfCheck/Snapshot.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/RevealPanel.h"
#include "Timer/TimerPanelController.h"
#include "WorldClock/WorldClockPanelController.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace Snapshot {

namespace {

constexpr int pageSettleMilliseconds = 800;
constexpr int settingsOpenMilliseconds = 1000;
constexpr int startMilliseconds = 1000;

QWidget* clipboardWindow()
{
    if (RunKinds::hasFloatingTools()) {
        auto* host = FloatingTools::existingHost(FloatingToolID::clipboard);
        return host ? host->panel() : nullptr;
    }
    return ClipboardPanelController::shared().panel();
}

QWidget* shelfWindow()
{
    if (RunKinds::hasFloatingTools())
        return FloatingShelf::shared().panel();
    return MenuBarController::shared().revealPanel();
}

void orderOut(ListPanelController& controller)
{
    if (auto* panel = controller.panel())
        panel->orderOut();
}

struct Page {
    QString name;
    std::function<void()> setUp;
    std::function<QWidget*()> window;
    std::function<void()> hide;
};

// A list panel toggled open in the middle of the screen.
Page listPage(const QString& name, ListPanelController& controller)
{
    return {name, [&controller] { controller.toggleCentered(); },
            [&controller]() -> QWidget* { return controller.panel(); },
            [&controller] { orderOut(controller); }};
}

QList<Page> pages(const SelfCheckContext& context)
{
    auto& clipboard = ClipboardPanelController::shared();
    auto& calculator = CalculatorPanelController::shared();
    ClipboardModel* clips = context.clipboard;
    PrivacyLockModel* privacy = context.privacy;
    CalculatorModel* calc = context.calculator;
    const auto hideClipboard = [&clipboard] { clipboard.hide(); };
    return {
        {QStringLiteral("clipboard-all"),
         [clips, &clipboard] {
             clips->setSidebar(ClipFilter::all);
             clipboard.toggleCentered();
         },
         clipboardWindow, hideClipboard},
        {QStringLiteral("clipboard-pinned"),
         [clips, &clipboard] {
             clips->setSidebar(ClipFilter::pinned);
             clipboard.toggleCentered();
         },
         clipboardWindow, hideClipboard},
        {QStringLiteral("clipboard-locked"),
         [privacy, &clipboard] {
             // Never a real password prompt: the lock stays shut in both pictures.
             privacy->authenticateOverrideForTesting = [] { return false; };
             privacy->setClipboardLockEnabled(true);
             clipboard.toggleCentered();
         },
         clipboardWindow,
         [privacy, &clipboard] {
             clipboard.hide();
             privacy->setClipboardLockEnabled(false);
             privacy->authenticateOverrideForTesting = nullptr;
         }},
        listPage(QStringLiteral("kavodock"), KavoDockPanelController::shared()),
        listPage(QStringLiteral("calendar"), CalendarPanelController::shared()),
        listPage(QStringLiteral("timer"), TimerPanelController::shared()),
        listPage(QStringLiteral("currency"), CurrencyPanelController::shared()),
        listPage(QStringLiteral("worldclock"), WorldClockPanelController::shared()),
        listPage(QStringLiteral("calculator"), calculator),
        {QStringLiteral("calculator-convert"),
         [calc, &calculator] {
             calc->setShowsConversion(true);
             calculator.toggleCentered();
         },
         [&calculator]() -> QWidget* { return calculator.panel(); },
         [calc, &calculator] {
             orderOut(calculator);
             calc->setShowsConversion(false);
         }},
        {QStringLiteral("hidden"),
         [] {
             auto& shelf = MenuBarController::shared();
             shelf.setRevealed(!shelf.isRevealed());
         },
         shelfWindow,
         [] {
             auto& shelf = MenuBarController::shared();
             shelf.setRevealed(false);
         }},
    };
}

QWidget* settingsWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QStringLiteral("Tolvane"))
            return window;
    return nullptr;
}

// The settings window itself; without one, the largest visible window but `skipped`.
QWidget* sweepWindow(const QWidget* skipped)
{
    if (QWidget* window = settingsWindow())
        return window;
    QWidget* largest = nullptr;
    qint64 area = -1;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window == skipped)
            continue;
        const qint64 a = qint64(window->width()) * window->height();
        if (a > area) {
            area = a;
            largest = window;
        }
    }
    return largest;
}

void settingsSweep(const SelfCheckContext& context, const QString& dir)
{
    const QWidget* noted = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            noted = window;
            break;
        }
    }
    if (context.openSettings)
        context.openSettings();
    CheckWaits::sleep(settingsOpenMilliseconds);
    using Look = Platform::Appearance::Override;
    for (const auto& [look, word] : {std::pair{Look::light, QStringLiteral("light")},
                                     std::pair{Look::dark, QStringLiteral("dark")}}) {
        setLook(look);
        for (const SettingsTab tab : SettingsTabs::allCases()) {
            if (context.selectSettingsTab)
                context.selectSettingsTab(tab);
            CheckWaits::sleep(pageSettleMilliseconds);
            capture(dir + QStringLiteral("/settings-") + SettingsTabs::rawValue(tab) + u'-' + word +
                        QStringLiteral(".png"),
                    sweepWindow(noted));
        }
    }
}

void run(const SelfCheckContext& context, const QString& dir,
         const std::optional<QSet<QString>>& filter)
{
    Platform::displaySleep().keepAwake(QStringLiteral("Snapshots"));
    QDir().mkpath(dir);
    CheckWaits::sleep(startMilliseconds);
    const auto wanted = [&filter](const QString& name) {
        return !filter || filter->contains(name);
    };
    for (const Page& page : pages(context)) {
        if (!wanted(page.name))
            continue;
        capturePage(
            dir, page.name,
            [&page] {
                page.setUp();
                CheckWaits::sleep(pageSettleMilliseconds);
                return page.window();
            },
            page.hide);
    }
    if (wanted(QStringLiteral("settings")))
        settingsSweep(context, dir);
    Platform::process().writeStandardOutput(("SNAPSHOT done " + dir + u'\n').toUtf8());
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    QTimer::singleShot(0, [] { Platform::application().quit(); });
}

} // namespace

void runIfRequested(const SelfCheckContext& context)
{
    LaunchLog::record(QStringLiteral("Snapshot.runIfRequested"));
    auto& process = Platform::process();
    const auto dir = process.environmentValue(QStringLiteral("APP_SNAPSHOT"));
    if (!dir)
        return;
    if (!AppStoreOverride::isOverridden()) {
        // A refusal is no success: the status says so.
        process.writeStandardOutput(refusal);
        process.exit(1);
        return;
    }
    const auto filter =
        pageFilter(process.rawEnvironmentValue(QStringLiteral("APP_SNAPSHOT_PAGES")));
    QTimer::singleShot(0, context.owner,
                       [context, dir = *dir, filter] { run(context, dir, filter); });
}

} // namespace Snapshot
