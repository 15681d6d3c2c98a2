#pragma once

#include "Floating/Panels/FloatingToolID.h"
#include "Navigation/KeyCombo.h"

#include <QList>
#include <QString>

#include <optional>

// The things a global shortcut can do: open one of the tools (AppSupport/Tools.def, eight of
// them), show the navigation, paste one of nine quick-paste items. The order is the order of
// registration (an earlier action wins a clash), each action's hot-key identifier (its index),
// the order of the settings rows and of the stored record. The test tool's comes last, in the
// test programs that have it.
enum class ShortcutAction {
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) shortcut
#define SHORTCUT(name, number, title, keyCode, modifiers) name = number,
#include "AppSupport/Tools.def"
    navigation = 0
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) shortcut
#define SHORTCUT(name, number, title, keyCode, modifiers) +1
#include "AppSupport/Tools.def"
    ,
    quickPaste1,
    quickPaste2,
    quickPaste3,
    quickPaste4,
    quickPaste5,
    quickPaste6,
    quickPaste7,
    quickPaste8,
    quickPaste9,
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) shortcut
#define SHORTCUT(name, number, title, keyCode, modifiers) name,
#include "AppSupport/Tools.def"
};

namespace ShortcutActions {
// The actions of this program: the test tool's only in a test program that has it.
const QList<ShortcutAction>& allCases();
// Every action but the quick pastes: the tools' and the navigation.
const QList<ShortcutAction>& tools();
const QList<ShortcutAction>& quickPaste();

QString rawValue(ShortcutAction action);
std::optional<ShortcutAction> fromRawValue(const QString& raw);
int index(ShortcutAction action);
QString title(ShortcutAction action);
std::optional<FloatingToolID> tool(ShortcutAction action);
// The action that opens a tool: Kavo List's is the clipboard's, whose window shows it.
std::optional<ShortcutAction> forTool(FloatingToolID tool);
// 1 to 9 for the quick pastes: position N pastes the (N + 1)th newest history item.
std::optional<int> quickPastePosition(ShortcutAction action);
KeyCombo defaultCombo(ShortcutAction action);
} // namespace ShortcutActions
