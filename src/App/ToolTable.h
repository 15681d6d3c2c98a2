#pragma once

#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/OwnModule.h"
#include "Navigation/ShortcutAction.h"

#include <QList>

#include <functional>
#include <optional>

class AppModel;
class ListPanelController;
class QWidget;

// One floating tool as the app describes it: the page that configures it, the shortcut that
// opens it, what its panel shows and the switch that turns it off. Its names, symbols, page and
// shortcut are its identity's (AppSupport/Tools.def: `FloatingToolIDs`, `SettingsTabs`,
// `ShortcutActions`, `NavItems`), each table with the texts it shows.
struct ToolDescriptor {
    FloatingToolID id;
    // The settings page that configures the tool and holds its switch.
    SettingsTab settingsTab{};
    // The global shortcut that opens the tool.
    std::optional<ShortcutAction> shortcut = std::nullopt;
    // What the tool's panel shows, for a tool that asks nothing else of its host.
    QWidget* (*content)(AppModel& model) = nullptr;
    // The tool's whole wiring (its content factory, keys, cancel and close) for a tool that
    // needs more; with neither, another tool's window shows it (Kavo List's is the clipboard's).
    FloatingTools::Wiring (*configure)(AppModel& model) = nullptr;
    // The content of the tool's settings page; none: the page shows its title.
    QWidget* (*settingsPane)(AppModel& model) = nullptr;
    // Whether the tool is on, turning it, and telling `changed` each time that changes; none:
    // always on.
    bool (*isOn)(AppModel& model) = nullptr;
    void (*setOn)(AppModel& model, bool on) = nullptr;
    void (*observeSwitch)(AppModel& model, const std::function<void()>& changed) = nullptr;
    // The list panel of its page's menu-bar module, readied with its content; none for a page
    // without a module.
    ListPanelController* (*listPanel)(AppModel& model) = nullptr;
};

// A page of the list with no floating tool (Tools.def's NO_TOOL: Calendar, Kavo Dock), made
// from the parts its folder hands in (`pageParts<>`, Floating/Panels/ToolParts.h): its pane and
// its switch, which the navigation and the menu-bar icons follow as a tool's.
struct PageDescriptor {
    SettingsTab page{};
    // The content of the page; none: the page shows its title.
    QWidget* (*settingsPane)(AppModel& model) = nullptr;
    // Whether it is on, how the self-check turns it, and telling `changed` each time that
    // changes; none: always on.
    bool (*isOn)(AppModel& model) = nullptr;
    void (*setOn)(AppModel& model, bool on) = nullptr;
    void (*observeSwitch)(AppModel& model, const std::function<void()>& changed) = nullptr;
    // The list panel of the page's menu-bar module, readied with its content.
    ListPanelController* (*listPanel)(AppModel& model) = nullptr;
};

// The app's one table of floating tools, in `FloatingToolID` order, one row per tool of the list
// (AppSupport/Tools.def): the launch wiring gives each host its content from it, the navigation
// and the global shortcuts get each tool's switch from it, and the settings window its pages'
// panes. Each row is made from the parts the tool's folder hands in (Floating/Panels/
// ToolParts.h), so adding a tool is its folder and its entry in the list (docs/DEVELOPING.md,
// "Add a tool"); the pages of the list with no floating tool stand beside the rows (`pages()`).
namespace ToolTable {
const QList<ToolDescriptor>& rows();
// The row of the tool whose page this is, none for the pages of no tool.
const ToolDescriptor* forPage(SettingsTab tab);
// The pages of the list with no floating tool, in page order, and the one of this page (none for
// a tool's page and the app's own).
const QList<PageDescriptor>& pages();
const PageDescriptor* forPageOnly(SettingsTab tab);
// The list panel the module's icon opens, readied with its content by the folder of the page
// the module is of; none for the organizer (and for a module whose page hands in none, which
// the table's suite refuses).
ListPanelController* listPanel(OwnModule module, AppModel& model);
// What every tool's host gets at launch, in table order.
QList<FloatingTools::Wiring> wirings(AppModel& model);
} // namespace ToolTable
