#include "Floating/Panels/FloatingToolID.h"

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
struct Row {
    FloatingToolID tool;
    const char* raw;
    const char* title;
    SettingsTab tab;
    bool utility;
    bool avoids;
    bool allEdges; // false: top and bottom only
};

constexpr std::array rows{
    Row{FloatingToolID::calculator, "calculator", "Calculator", SettingsTab::calculator, true, true,
        true},
    Row{FloatingToolID::currency, "currency", "Currency", SettingsTab::currency, true, true, true},
    Row{FloatingToolID::worldClock, "worldClock", "World Clock", SettingsTab::worldClock, false,
        false, true},
    Row{FloatingToolID::timer, "timer", "Timer", SettingsTab::timer, true, true, true},
    Row{FloatingToolID::weatherCalendar, "weatherCalendar", "Weather & Calendar",
        SettingsTab::weather, false, false, false},
    Row{FloatingToolID::desktop, "desktop", "Desktop", SettingsTab::desktop, false, false, true},
    Row{FloatingToolID::kavoLaunch, "kavoLaunch", "Kavo Launch", SettingsTab::kavoLaunch, false,
        false, true},
    Row{FloatingToolID::clipboard, "clipboard", "Clipboard", SettingsTab::clipboard, true, false,
        true},
    Row{FloatingToolID::kavoList, "kavoList", "Kavo List", SettingsTab::kavoList, true, false,
        true},
    Row{FloatingToolID::keyboard, "keyboard", "Keyboard", SettingsTab::keyboard, true, true, true},
    Row{FloatingToolID::mouse, "mouse", "Mouse", SettingsTab::mouse, true, true, true},
};

const Row& row(FloatingToolID tool)
{
    return rows[static_cast<size_t>(tool)];
}
} // namespace

const QList<FloatingToolID>& allCases()
{
    static const QList<FloatingToolID> all = [] {
        QList<FloatingToolID> list;
        for (const auto& r : rows)
            list << r.tool;
        return list;
    }();
    return all;
}

QList<FloatingToolID> hostedCases()
{
    QList<FloatingToolID> list;
    for (const auto& r : rows) {
        if (r.tool != FloatingToolID::kavoList)
            list << r.tool;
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
        if (raw == QLatin1String(r.raw))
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
    return row(tool).utility;
}

bool avoidsCollisions(FloatingToolID tool)
{
    return row(tool).avoids;
}

const QList<FloatingCollectionEdge>& allowedEdges(FloatingToolID tool)
{
    static const QList<FloatingCollectionEdge> topAndBottom{FloatingCollectionEdge::top,
                                                            FloatingCollectionEdge::bottom};
    return row(tool).allEdges ? FloatingCollectionEdges::allCases() : topAndBottom;
}

} // namespace FloatingToolIDs
