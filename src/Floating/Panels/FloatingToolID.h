#pragma once

#include "AppSupport/SettingsTab.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

// The screen edge an edge collection sits along.
enum class FloatingCollectionEdge { top, bottom, left, right };

namespace FloatingCollectionEdges {
const QList<FloatingCollectionEdge>& allCases();
QString rawValue(FloatingCollectionEdge edge);
std::optional<FloatingCollectionEdge> fromRawValue(const QString& raw);
inline QString id(FloatingCollectionEdge edge)
{
    return rawValue(edge);
}
QString title(FloatingCollectionEdge edge);
inline bool isHorizontal(FloatingCollectionEdge edge)
{
    return edge == FloatingCollectionEdge::top || edge == FloatingCollectionEdge::bottom;
}
} // namespace FloatingCollectionEdges

// One floating tool (AppSupport/Tools.def). Its number is its place in `allCases()`, which
// indexes every per-tool table of the framework, and the raw values are part of stored keys
// ("floatingTools.<raw>.lastOrigin"), so neither ever changes. The test tool comes after every
// shipped one.
enum class FloatingToolID {
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) name = number,
#include "AppSupport/Tools.def"
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) name = 0
#include "AppSupport/Tools.def"
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) +1
#include "AppSupport/Tools.def"
    ,
};

inline size_t qHash(FloatingToolID tool, size_t seed = 0)
{
    return ::qHash(static_cast<int>(tool), seed);
}

namespace FloatingToolIDs {
// How many tools there are, the test tool included: the size of the framework's per-tool
// tables.
inline constexpr std::size_t count = 0
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) +1
#include "AppSupport/Tools.def"
    ;
// The tools of this program: the test tool only in a test program that has it.
const QList<FloatingToolID>& allCases();
// The tools with a panel of their own: every case but kavoList, which is a tab of the
// clipboard window.
QList<FloatingToolID> hostedCases();
QString rawValue(FloatingToolID tool);
// Exactly the raw values, letter case included; anything else is none.
std::optional<FloatingToolID> fromRawValue(const QString& raw);
inline QString id(FloatingToolID tool)
{
    return rawValue(tool);
}
QString title(FloatingToolID tool);
SettingsTab settingsTab(FloatingToolID tool);
// A utility opens at an opening position and can be dragged; every other tool is an edge
// collection anchored along a screen edge.
bool isUtility(FloatingToolID tool);
// Its placement keeps clear of the other visible tools of this set.
bool avoidsCollisions(FloatingToolID tool);
const QList<FloatingCollectionEdge>& allowedEdges(FloatingToolID tool);
} // namespace FloatingToolIDs
