#include "Floating/Panels/FloatingTools.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Spaces.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>

namespace {
// Made on first use and kept for the whole run; never destroyed after the application object,
// so a panel never outlives the windowing system.
std::array<FloatingToolHost*, FloatingToolIDs::count>& hosts()
{
    static std::array<FloatingToolHost*, FloatingToolIDs::count> all{};
    return all;
}

QMetaObject::Connection& spaceObserver()
{
    static QMetaObject::Connection connection;
    return connection;
}

FloatingToolID served(FloatingToolID tool)
{
    return tool == FloatingToolID::kavoList ? FloatingToolID::clipboard : tool;
}
} // namespace

void FloatingSettingsOpener::open(SettingsTab, std::optional<Platform::ScreenRect>) {}

FloatingToolHost& FloatingTools::host(FloatingToolID tool)
{
    auto*& slot = hosts()[static_cast<size_t>(served(tool))];
    if (!slot)
        slot = new FloatingToolHost(served(tool));
    return *slot;
}

FloatingToolHost* FloatingTools::existingHost(FloatingToolID tool)
{
    return hosts()[static_cast<size_t>(served(tool))];
}

void FloatingTools::reanchorCollections(FloatingToolID except)
{
    for (auto tool : FloatingToolIDs::hostedCases()) {
        if (tool == except || FloatingToolIDs::isUtility(tool))
            continue;
        FloatingToolHost* other = existingHost(tool);
        FloatingPanel* panel = other ? other->panel() : nullptr;
        if (!panel || !panel->isVisible() || other->isClosing())
            continue;
        other->place(panel, other->currentScreen(panel), false, false);
    }
}

void FloatingTools::observeSpaces()
{
    if (spaceObserver())
        return;
    spaceObserver() =
        QObject::connect(&Platform::spaces(), &Platform::Spaces::activeSpaceChanged, [] {
            for (auto tool : FloatingToolIDs::hostedCases())
                host(tool).adoptCurrentSpace();
        });
}

void FloatingTools::configure(const QList<Wiring>& wirings)
{
    observeSpaces();
    for (const auto& wiring : wirings) {
        auto& h = host(wiring.tool);
        h.makeContent = wiring.makeContent;
        h.keyHandler = wiring.keyHandler;
        h.cancelHandler = wiring.cancelHandler;
        h.beforeClose = wiring.beforeClose;
    }
}

QByteArray FloatingTools::frameDiagnostics()
{
    QByteArray text;
    for (auto tool : FloatingToolIDs::hostedCases()) {
        const FloatingToolHost* h = existingHost(tool);
        const FloatingPanel* panel = h ? h->panel() : nullptr;
        QByteArray frame = "-";
        QByteArray objects = "-";
        if (panel) {
            frame = panel->frame().description().toUtf8();
            objects = h->compositionFrame()->description().toUtf8();
        }
        text += "FLOATDIAG frame " + FloatingToolIDs::rawValue(tool).toUtf8() + " panel=" + frame +
                " objects=" + objects + '\n';
    }
    return text;
}

void FloatingTools::showRequestedAtLaunch()
{
    // The launch log traces every step of the launch, in order.
    Platform::log().debug(QStringLiteral("launch"),
                          QStringLiteral("FloatingTools.showRequestedAtLaunch"));
    auto& process = Platform::process();
    if (process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG"))) {
        QTimer::singleShot(frameDiagnosticsDelayMilliseconds, QCoreApplication::instance(),
                           [] { Platform::process().writeStandardError(frameDiagnostics()); });
    }
    if (process.hasArgument(QStringLiteral("--floating-calculator")))
        host(FloatingToolID::calculator).show();
    showNamed(process.arguments().mid(1));
}

bool FloatingTools::showNamed(const QStringList& arguments)
{
    // Every "--show-floating=" list counts, in order; a mistyped name is said once, not lost.
    const QString option = QStringLiteral("--show-floating=");
    QStringList unknown;
    bool shown = false;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(option))
            continue;
        for (const auto& name : argument.mid(option.size()).split(u',', Qt::SkipEmptyParts)) {
            if (const auto tool = FloatingToolIDs::fromRawValue(name)) {
                host(*tool).show();
                shown = true;
            } else {
                unknown << name;
            }
        }
    }
    if (!unknown.isEmpty()) {
        Platform::log().warning(QStringLiteral("launch"), option +
                                                              QStringLiteral(" names no tool: ") +
                                                              unknown.join(QStringLiteral(", ")));
    }
    return shown;
}

void FloatingTools::openSettings(FloatingToolID tool)
{
    // The settings window belongs to App, a floor above this one, which installs the opener;
    // the call is noted either way, and the tool's tab opens beside the tool's panel.
    LaunchLog::record(QStringLiteral("FloatingTools.openSettings(for: ") +
                      FloatingToolIDs::rawValue(tool) + u')');
    FloatingSettingsOpener::current().open(FloatingToolIDs::settingsTab(tool),
                                           host(tool).compositionFrame());
}

void FloatingTools::resetForTesting()
{
    QObject::disconnect(spaceObserver());
    spaceObserver() = {};
    for (auto*& slot : hosts()) {
        delete slot;
        slot = nullptr;
    }
    FloatingSettingsOpener::install(nullptr);
}
