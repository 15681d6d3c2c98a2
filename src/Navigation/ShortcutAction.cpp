#include "Navigation/ShortcutAction.h"

#include "AppSupport/ToolList.h"
#include "Platform/KeyPositions.h"

namespace ShortcutActions {

namespace {

// The keys and modifiers the default combinations are written in.
using namespace Platform::StoredKeys;

struct Row {
    ShortcutAction action{};
    const char* raw = nullptr;
    const char* title = nullptr; // null: composed from the quick-paste position
    std::optional<FloatingToolID> tool;
    KeyCombo combo;
};

// A tool's action is named after the tool it opens.
constexpr auto toolRows = ToolList::byNumber(
    std::array{
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) shortcut
#define SHORTCUT(name, number, title, keyCode, modifiers)                                          \
    Row{ShortcutAction::name, #name, title, FloatingToolID::name, {keyCode, modifiers}},
#include "AppSupport/Tools.def"
    },
    [](const Row& r) { return r.action; });

constexpr Row otherRows[] = {
    {ShortcutAction::navigation,
     "navigation",
     "Show / Hide Tolvane navigation",
     std::nullopt,
     {space, super | shift}},
    {ShortcutAction::quickPaste1,
     "quickPaste1",
     "Paste 2nd newest item",
     std::nullopt,
     {key1, super | shift | alt}},
    {ShortcutAction::quickPaste2,
     "quickPaste2",
     "Paste 3rd newest item",
     std::nullopt,
     {key2, super | shift | alt}},
    {ShortcutAction::quickPaste3,
     "quickPaste3",
     nullptr,
     std::nullopt,
     {key3, super | shift | alt}},
    {ShortcutAction::quickPaste4,
     "quickPaste4",
     nullptr,
     std::nullopt,
     {key4, super | shift | alt}},
    {ShortcutAction::quickPaste5,
     "quickPaste5",
     nullptr,
     std::nullopt,
     {key5, super | shift | alt}},
    {ShortcutAction::quickPaste6,
     "quickPaste6",
     nullptr,
     std::nullopt,
     {key6, super | shift | alt}},
    {ShortcutAction::quickPaste7,
     "quickPaste7",
     nullptr,
     std::nullopt,
     {key7, super | shift | alt}},
    {ShortcutAction::quickPaste8,
     "quickPaste8",
     nullptr,
     std::nullopt,
     {key8, super | shift | alt}},
    {ShortcutAction::quickPaste9,
     "quickPaste9",
     nullptr,
     std::nullopt,
     {key9, super | shift | alt}},
};

constexpr Row testRows[] = {
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) shortcut
#define SHORTCUT(name, number, title, keyCode, modifiers)                                          \
    Row{ShortcutAction::name, #name, title, FloatingToolID::name, {keyCode, modifiers}},
#include "AppSupport/Tools.def"
};

constexpr auto rows = ToolList::followedBy(ToolList::followedBy(toolRows, otherRows), testRows);
static_assert(rows[static_cast<std::size_t>(ShortcutAction::navigation)].action ==
                  ShortcutAction::navigation &&
              rows[rows.size() - std::size(testRows) - 1].action == ShortcutAction::quickPaste9);

// The test tool's action, after the quick pastes: only a program that has the tool has it.
bool inProgram(const Row& r)
{
    return r.action <= ShortcutAction::quickPaste9 || ToolList::hasTestTool();
}

const Row& row(ShortcutAction action)
{
    return rows[static_cast<std::size_t>(action)];
}

} // namespace

const QList<ShortcutAction>& allCases()
{
    static const QList<ShortcutAction> all = [] {
        QList<ShortcutAction> list;
        for (const auto& r : rows) {
            if (inProgram(r))
                list << r.action;
        }
        return list;
    }();
    return all;
}

namespace {
QList<ShortcutAction> actionsWhere(bool quickPastes)
{
    QList<ShortcutAction> list;
    for (const auto action : allCases()) {
        if (quickPastePosition(action).has_value() == quickPastes)
            list << action;
    }
    return list;
}
} // namespace

const QList<ShortcutAction>& tools()
{
    static const QList<ShortcutAction> list = actionsWhere(false);
    return list;
}

const QList<ShortcutAction>& quickPaste()
{
    static const QList<ShortcutAction> list = actionsWhere(true);
    return list;
}

QString rawValue(ShortcutAction action)
{
    return QString::fromLatin1(row(action).raw);
}

std::optional<ShortcutAction> fromRawValue(const QString& raw)
{
    for (const auto& r : rows) {
        if (raw == QLatin1String(r.raw) && inProgram(r))
            return r.action;
    }
    return std::nullopt;
}

int index(ShortcutAction action)
{
    return int(action);
}

QString title(ShortcutAction action)
{
    const Row& r = row(action);
    if (r.title)
        return QString::fromUtf8(r.title);
    return QStringLiteral("Paste ") + QString::number(*quickPastePosition(action) + 1) +
           QStringLiteral("th newest item");
}

std::optional<FloatingToolID> tool(ShortcutAction action)
{
    return row(action).tool;
}

std::optional<ShortcutAction> forTool(FloatingToolID tool)
{
    const FloatingToolID host = tool == FloatingToolID::kavoList ? FloatingToolID::clipboard : tool;
    for (const auto& r : rows) {
        if (r.tool == host && inProgram(r))
            return r.action;
    }
    return std::nullopt;
}

std::optional<int> quickPastePosition(ShortcutAction action)
{
    const int i = int(action) - int(ShortcutAction::quickPaste1);
    if (i < 0 || action > ShortcutAction::quickPaste9)
        return std::nullopt;
    return i + 1;
}

KeyCombo defaultCombo(ShortcutAction action)
{
    return row(action).combo;
}

} // namespace ShortcutActions
