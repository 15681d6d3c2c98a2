#pragma once

#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingTools.h"

#include <QObject>

#include <functional>

class ListPanelController;
class QWidget;

// What a tool's folder hands the app: what its panel shows (or its whole wiring), what its
// settings page shows, its switch and, for an entry with a menu-bar module, its list panel. The
// app's tool table (App/ToolTable) takes them, found by the tool's id, for each tool of the list
// (AppSupport/Tools.def). What a part needs of the app (its models, what follows a switch turned)
// it asks of `ToolServices` (ToolServices.h), which the app installs before it asks for any part.
// The folder defines the specialization for its tool,
//     template <> ToolParts toolParts<FloatingToolID::<tool>>() { ... }
// in one of its files; the table names it, so the linker brings that file in from the folder's
// library (and names a tool that has none).
struct ToolParts {
    // What the tool's panel shows, for a tool that takes no keys of its own.
    QWidget* (*content)() = nullptr;
    // Instead, the tool's whole wiring (its content factory, keys, cancel and close), made once
    // at launch; it may start what the tool runs in the background.
    FloatingTools::Wiring (*configure)() = nullptr;
    // The tool's own sections of its settings page: the settings window puts them under what
    // every tool's page has (Floating/Settings/ToolPage.h: its switch, its floating section).
    QWidget* (*settingsBody)() = nullptr;
    // Instead, a whole page that places those parts itself, as the shipped tools' pages do.
    // Every tool has one or the other (the tool table's suite holds each row to it).
    QWidget* (*settingsPane)() = nullptr;
    // Whether the tool is on, how it is turned (its page's switch, the self-check), and telling
    // `changed` each time that changes; none: always on. A tool with a switch can be turned.
    bool (*isOn)() = nullptr;
    void (*setOn)(bool on) = nullptr;
    void (*observeSwitch)(const std::function<void()>& changed) = nullptr;
    // The list panel its page's menu-bar icon opens in the runs without floating tools, for an
    // entry with a module (Tools.def's MODULE, and only there: the tool table's suite holds each
    // row to it): the folder's controller (Floating/ListPanels/ListPanelController.h) with the
    // panel's content and the keys of its own handed in. Ctrl+Comma, which opens the page, is
    // every list panel's and needs no handler. Asked at launch and at each opening.
    ListPanelController* (*listPanel)() = nullptr;
};

template <FloatingToolID tool> ToolParts toolParts();

// The switch of a tool whose model (`model()`, a function of the folder) is on while
// `isEnabled()`, is turned by `setEnabled` and tells of each turn on `turned`.
template <auto model, auto turned> struct ModelSwitch {
    static bool isOn() { return model().isEnabled(); }
    static void setOn(bool on) { model().setEnabled(on); }
    static void observe(const std::function<void()>& changed)
    {
        QObject::connect(&model(), turned, &model(), changed);
    }
};

// The same for a model that tells of every change on the one signal `anyChange`: only a turn of
// its switch reaches `changed`.
template <auto model, auto anyChange> struct FilteredModelSwitch {
    static bool isOn() { return model().isEnabled(); }
    static void setOn(bool on) { model().setEnabled(on); }
    static void observe(const std::function<void()>& changed)
    {
        auto& source = model();
        QObject::connect(&source, anyChange, &source,
                         [&source, changed, last = source.isEnabled()]() mutable {
                             if (source.isEnabled() == last)
                                 return;
                             last = source.isEnabled();
                             changed();
                         });
    }
};

// `parts` with the switch `Switch` (one of the two above).
template <class Switch> ToolParts withSwitch(ToolParts parts)
{
    parts.isOn = Switch::isOn;
    parts.setOn = Switch::setOn;
    parts.observeSwitch = Switch::observe;
    return parts;
}

// Declared for every tool of the list, each defined by its tool's folder (the test tool by the
// test program that has it, tests/TestTool).
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) template <> ToolParts toolParts<FloatingToolID::name>();
#include "AppSupport/Tools.def"

// A page of the list with no floating tool (an entry with NO_TOOL in Tools.def) is handed in
// the same way, by its page: its settings page (`settingsPane` or `settingsBody`) and its
// switch, and the list panel of its module; no floating panel shows it, so it has no content
// nor wiring. The folder defines
//     template <> ToolParts pageParts<SettingsTab::<page>>() { ... }
// and the tool table names it as it names the tools'.
template <SettingsTab page> ToolParts pageParts();

// Declared for every page of the list with no floating tool: an entry's floating field expands
// to the one of the two names below that fits it, called with the entry's page.
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating(page)
#define TOOL(name, number, title, kind) TOLVANE_HAS_TOOL
#define NO_TOOL TOLVANE_PAGE_ONLY
#define TOLVANE_HAS_TOOL(page)
#define TOLVANE_PAGE_ONLY(page) template <> ToolParts pageParts<SettingsTab::page>();
#include "AppSupport/Tools.def"
#undef TOLVANE_HAS_TOOL
#undef TOLVANE_PAGE_ONLY
