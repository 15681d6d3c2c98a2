#pragma once

#include "AppSupport/Installed.h"
#include "Floating/Panels/FloatingToolID.h"

#include <QObject>
#include <QString>

#include <functional>
#include <typeinfo>

// What a tool's folder asks of the app that runs it, for the parts it hands in (ToolParts.h):
// the models the app keeps for the whole run (a tool's model is the app's: the navigation, the
// shortcuts, the Shelf and the self-check read it too), the app's usage-hints choice, what
// follows when a page turns a tool's switch, and the global shortcuts' words and changes (the
// shortcuts stand above the tools). The app installs its own at launch, before any
// tool's parts are asked for; a test installs one over the models it made. With none, every
// model is none and a switch turned changes nothing else. Main thread only.
class ToolServices : public Installed<ToolServices> {
public:
    virtual ~ToolServices() = default;

    // The app's model of this type (`CalculatorModel`, `CurrencyModel` …); null where the app
    // keeps none.
    template <class Model> static Model* model()
    {
        return static_cast<Model*>(current().find(typeid(Model)));
    }
    // A tool's switch was turned on its settings page: the menu-bar icons, and the watch for
    // drags that brings up the menu-bar dock, follow it.
    virtual void switchTurned() {}
    // Whether the list panels show their usage hints, and telling `changed` (for as long as
    // `context` lives) each time that changes.
    virtual bool showsUsageHints() const { return true; }
    virtual void observeUsageHints(QObject* context, std::function<void()> changed)
    {
        (void)context;
        (void)changed;
    }
    // What a person reads for a combination stored as a key position and a modifier mask
    // (Platform/KeyPositions.h, Platform/HotKeys.h): "Super+Alt+6".
    virtual QString comboText(quint32 keyCode, quint32 modifiers) const
    {
        (void)keyCode;
        (void)modifiers;
        return {};
    }
    // The combination that opens `tool` by default, in the same words; empty for a tool
    // without a shortcut of its own.
    virtual QString defaultShortcutText(FloatingToolID tool) const
    {
        (void)tool;
        return {};
    }
    // Telling `changed` (for as long as `context` lives) each time the global shortcuts tell of
    // a change: a combination set or cleared, a registration's outcome, a press.
    virtual void observeShortcuts(QObject* context, std::function<void()> changed)
    {
        (void)context;
        (void)changed;
    }

protected:
    virtual void* find(const std::type_info& type) const
    {
        (void)type;
        return nullptr;
    }
};
