#include "Floating/Panels/FloatingToolID.h"

#include "AppSupport/ToolList.h"

#include <array>

namespace FloatingCollectionEdges {

namespace {
struct Row {
    FloatingCollectionEdge edge;
    const char* raw;
    const char* title;
};
constexpr std::array rows{
    Row{FloatingCollectionEdge::top, "top", "Top"},
    Row{FloatingCollectionEdge::bottom, "bottom", "Bottom"},
    Row{FloatingCollectionEdge::left, "left", "Left"},
    Row{FloatingCollectionEdge::right, "right", "Right"},
};
} // namespace

const QList<FloatingCollectionEdge>& allCases()
{
    static const QList<FloatingCollectionEdge> all{
        FloatingCollectionEdge::top, FloatingCollectionEdge::bottom, FloatingCollectionEdge::left,
        FloatingCollectionEdge::right};
    return all;
}

QString rawValue(FloatingCollectionEdge edge)
{
    return QString::fromLatin1(rows[static_cast<size_t>(edge)].raw);
}

std::optional<FloatingCollectionEdge> fromRawValue(const QString& raw)
{
    for (const auto& r : rows) {
        if (raw == QLatin1String(r.raw))
            return r.edge;
    }
    return std::nullopt;
}

QString title(FloatingCollectionEdge edge)
{
    return QString::fromLatin1(rows[static_cast<size_t>(edge)].title);
}

} // namespace FloatingCollectionEdges

namespace FloatingToolIDs {

namespace {
// The kinds of `Tools.def`, as bits.
struct Kinds {
    static constexpr unsigned utility = 1;
    static constexpr unsigned avoidsCollisions = 2;
    static constexpr unsigned topAndBottomOnly = 4;
};

struct Row {
    FloatingToolID tool{};
    const char* raw = nullptr;
    const char* title = nullptr;
    unsigned kind = 0;
    SettingsTab tab{}; // the page of the tool's entry
};

struct Page {
    SettingsTab page;
    std::optional<FloatingToolID> tool;
};

constexpr auto rows = [] {
    // The words the list's kinds are written in.
    [[maybe_unused]] constexpr unsigned collection = 0;
    [[maybe_unused]] constexpr unsigned utility = Kinds::utility;
    [[maybe_unused]] constexpr unsigned avoidsCollisions = Kinds::avoidsCollisions;
    [[maybe_unused]] constexpr unsigned topAndBottomOnly = Kinds::topAndBottomOnly;
    const Row test[] = {
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) Row{FloatingToolID::name, #name, title, kind},
#include "AppSupport/Tools.def"
    };
    auto placed = ToolList::followedBy(ToolList::byNumber(
                                           std::array{
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) Row{FloatingToolID::name, #name, title, kind},
#include "AppSupport/Tools.def"
                                           },
                                           [](const Row& r) { return r.tool; }),
                                       test);
    const std::array pages{
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module)                  \
    Page{SettingsTab::page, floating},
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module)             \
    Page{SettingsTab::page, floating},
#define TOOL(name, number, title, kind) FloatingToolID::name
#define NO_TOOL std::nullopt
#include "AppSupport/Tools.def"
    };
    for (Row& r : placed) {
        for (const Page& p : pages) {
            if (p.tool == r.tool)
                r.tab = p.page;
        }
    }
    return placed;
}();

static_assert(rows.size() == count);

// The test tool is the last row: only a program that has it has it.
constexpr std::size_t testTools = 0
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) +1
#include "AppSupport/Tools.def"
    ;

bool inProgram(const Row& r)
{
    return static_cast<std::size_t>(r.tool) < count - testTools || ToolList::hasTestTool();
}

const Row& row(FloatingToolID tool)
{
    return rows[static_cast<size_t>(tool)];
}
} // namespace

const QList<FloatingToolID>& allCases()
{
    static const QList<FloatingToolID> all = [] {
        QList<FloatingToolID> list;
        for (const auto& r : rows) {
            if (inProgram(r))
                list << r.tool;
        }
        return list;
    }();
    return all;
}

QList<FloatingToolID> hostedCases()
{
    QList<FloatingToolID> list;
    for (const FloatingToolID tool : allCases()) {
        if (tool != FloatingToolID::kavoList)
            list << tool;
    }
    return list;
}

QString rawValue(FloatingToolID tool)
{
    return QString::fromLatin1(row(tool).raw);
}

std::optional<FloatingToolID> fromRawValue(const QString& raw)
{
    for (const auto& r : rows) {
        if (raw == QLatin1String(r.raw) && inProgram(r))
            return r.tool;
    }
    return std::nullopt;
}

QString title(FloatingToolID tool)
{
    return QString::fromUtf8(row(tool).title);
}

SettingsTab settingsTab(FloatingToolID tool)
{
    return row(tool).tab;
}

bool isUtility(FloatingToolID tool)
{
    return row(tool).kind & Kinds::utility;
}

bool avoidsCollisions(FloatingToolID tool)
{
    return row(tool).kind & Kinds::avoidsCollisions;
}

const QList<FloatingCollectionEdge>& allowedEdges(FloatingToolID tool)
{
    static const QList<FloatingCollectionEdge> topAndBottom{FloatingCollectionEdge::top,
                                                            FloatingCollectionEdge::bottom};
    return row(tool).kind & Kinds::topAndBottomOnly ? topAndBottom
                                                    : FloatingCollectionEdges::allCases();
}

} // namespace FloatingToolIDs
