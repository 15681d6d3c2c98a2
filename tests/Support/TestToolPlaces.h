#pragma once

// Every place the list of tools (AppSupport/Tools.def) puts a tool, asked about the tool built
// only for tests: a program without it, as the shipped app is, has it in none of them, and the
// test program that has it in every one. The app's wiring, the navigation and the shortcuts take
// a tool from these places only.

#include "App/SettingsPages.h"
#include "App/ToolTable.h"
#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavigationState.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

// (where, whether the test tool is there). Wants a full run (the shipping identity) for the
// settings tiles, and writes the shortcuts' record.
inline QList<std::pair<QString, bool>> testToolPlaces()
{
    const QString raw = QStringLiteral("testTool");
    auto& shortcuts = GlobalShortcuts::shared();
    shortcuts.restoreDefaults();
    const QJsonObject stored =
        Platform::userDefaults().value(GlobalShortcuts::storeKey).value_or(QJsonValue()).toObject();
    return {
        {QStringLiteral("the floating tools"),
         FloatingToolIDs::allCases().contains(FloatingToolID::testTool)},
        {QStringLiteral("the tools with a panel"),
         FloatingToolIDs::hostedCases().contains(FloatingToolID::testTool)},
        {QStringLiteral("a tool read by its raw value"),
         FloatingToolIDs::fromRawValue(raw).has_value()},
        {QStringLiteral("the settings pages"),
         SettingsTabs::allCases().contains(SettingsTab::testTool)},
        {QStringLiteral("a page read by its raw value"),
         SettingsTabs::fromRawValue(raw).has_value()},
        {QStringLiteral("the settings tiles"),
         SettingsPages::tiles().contains(SettingsTab::testTool)},
        {QStringLiteral("the tool table"), ToolTable::forPage(SettingsTab::testTool) != nullptr},
        {QStringLiteral("the global shortcuts"),
         ShortcutActions::allCases().contains(ShortcutAction::testTool)},
        {QStringLiteral("a shortcut read by its raw value"),
         ShortcutActions::fromRawValue(raw).has_value()},
        {QStringLiteral("the shortcut that opens a tool"),
         ShortcutActions::forTool(FloatingToolID::testTool).has_value()},
        {QStringLiteral("the shortcuts' stored record"), stored.contains(raw)},
        {QStringLiteral("the navigation's entries"),
         NavItems::allCases().contains(NavItem::testTool)},
        {QStringLiteral("the Utilities"),
         NavCategories::items(NavCategory::utilities).contains(NavItem::testTool)},
    };
}
