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
// tool's parts are asked for. With none, a switch turned changes nothing else, and a model
// asked for stops the program with the model's name. Main thread only.
class ToolServices : public Installed<ToolServices> {
public:
    virtual ~ToolServices() = default;

    // The app's model of this type (`CalculatorModel`, `CurrencyModel` …), never none: each
    // model the app keeps has its line in App/AppToolServices.cpp, which makes `keptModel<>`
    // for it, so a folder that asks for a model the app does not keep fails the link with the
    // model's name (undefined `keptModel<TheModel>`) where the tool is wired, rather than a
    // tool being handed none. Asked before the app installed its services, it stops the
    // program saying so.
    template <class Model> static Model& model()
    {
        void* found = current().find(keptModel<Model>());
        if (!found)
            noModel(keptModel<Model>());
        return *static_cast<Model*>(found);
    }
    // The type of a model the app keeps; made by the app for each, and for no other type.
    template <class Model> static const std::type_info& keptModel();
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
    // The kept model of `type`; none only while no app's services are installed.
    virtual void* find(const std::type_info& type) const
    {
        (void)type;
        return nullptr;
    }

private:
    [[noreturn]] static void noModel(const std::type_info& type);
};
