#pragma once

#include "AppSupport/Installed.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Geometry.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class FloatingToolHost;

// How the settings window is opened. The window belongs to App, a floor above, which installs
// the real opener at launch; by default nothing opens. Tests install a
// `ScriptedFloatingSettingsOpener`. Main thread only.
class FloatingSettingsOpener : public Installed<FloatingSettingsOpener> {
public:
    virtual ~FloatingSettingsOpener() = default;
    // Selects `tab` and opens the window beside the content frame `beside` (none when the tool
    // has no panel).
    virtual void open(SettingsTab tab, std::optional<Platform::ScreenRect> beside);
};

// An opener that hands each page and frame to `opens`.
class ScriptedFloatingSettingsOpener final : public FloatingSettingsOpener {
public:
    explicit ScriptedFloatingSettingsOpener(
        std::function<void(SettingsTab tab, std::optional<Platform::ScreenRect> beside)> opens)
        : opens_(std::move(opens))
    {}
    void open(SettingsTab tab, std::optional<Platform::ScreenRect> beside) override
    {
        opens_(tab, beside);
    }

private:
    std::function<void(SettingsTab, std::optional<Platform::ScreenRect>)> opens_;
};

// The floating tools: the one host of every tool for the whole run, the kinds of run the
// whole program asks about, and the launch work (wiring each tool's content, keeping the
// hosts on the active Space, opening the tools asked for on the command line, opening a
// tool's settings). The wiring of every tool lives on the top floor, which knows them all,
// and is handed in through `configure`. Main thread only.
class FloatingTools {
public:
    static bool isShippingApp() { return RunKinds::isShippingApp(); }
    static bool isPrototypeLaunch() { return RunKinds::isPrototypeLaunch(); }
    static bool isIsolated() { return RunKinds::isIsolated(); }

    // The host of a tool, made on first use; kavoList is served by the clipboard host.
    static FloatingToolHost& host(FloatingToolID tool);
    // The host when it was already made, else none (asking never makes one).
    static FloatingToolHost* existingHost(FloatingToolID tool);
    // Places every visible edge collection again, but the given tool's.
    static void reanchorCollections(FloatingToolID except);

    // What one tool gets at launch. A content factory is called each time a panel is built.
    struct Wiring {
        FloatingToolID tool;
        std::function<QWidget*()> makeContent;
        FloatingPanel::KeyHandler keyHandler;
        std::function<void()> cancelHandler;
        std::function<void()> beforeClose;
    };
    // Keeps the hosts on the active Space, then installs each wiring in the order given.
    // Running it again replaces the wirings; panels already built keep their content.
    static void configure(const QList<Wiring>& wirings);

    // Opens the tools named by "--floating-calculator" and the first "--show-floating=", and
    // with "FLOATING_DIAG" set writes the "FLOATDIAG frame" lines 3 seconds later.
    static void showRequestedAtLaunch();
    // Opens the tools every "--show-floating=" among `arguments` names; whether one opened.
    static bool showNamed(const QStringList& arguments);
    // The "FLOATDIAG frame" lines, one per tool with a panel of its own.
    static QByteArray frameDiagnostics();
    static constexpr int frameDiagnosticsDelayMilliseconds = 3000;

    // Selects the tool's settings page and opens the settings window beside the tool.
    static void openSettings(FloatingToolID tool);
    // Drops every host and observer, and the settings opener (tests only).
    static void resetForTesting();

private:
    static void observeSpaces();
};
