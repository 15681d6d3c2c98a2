#pragma once

#include "Floating/Panels/FloatingToolID.h"
#include "Navigation/NavigationLinks.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

enum class NavLayout { horizontal, vertical };

// The capsules of the navigation panel, in their order.
enum class NavCategory { clipboard, kavoList, desktop, weatherCalendar, kavoLaunch, utilities };
// The entries of the expanding capsules: the Utilities' tools (AppSupport/Tools.def), in their
// order, then Kavo Launch's three sections; last the test tool's, which is among the Utilities
// in the test programs that have it.
enum class NavItem {
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) navigation
#define NAV(name, number, title, symbol, hint) name = number,
#include "AppSupport/Tools.def"
    faveApps = 0
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) navigation
#define NAV(name, number, title, symbol, hint) +1
#include "AppSupport/Tools.def"
    ,
    myFF,
    recents,
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) navigation
#define NAV(name, number, title, symbol, hint) name,
#include "AppSupport/Tools.def"
};

inline size_t qHash(NavCategory c, size_t seed = 0)
{
    return qHash(int(c), seed);
}
inline size_t qHash(NavItem i, size_t seed = 0)
{
    return qHash(int(i), seed);
}

// Where an entry leads.
struct NavDestination {
    enum class Kind { tool, launch, desktop, kavoList, clipboard, settings };
    Kind kind = Kind::settings;
    FloatingToolID tool = FloatingToolID::calculator; // tool
    QString value;                                    // launch section, file category

    static NavDestination toTool(FloatingToolID id) { return {Kind::tool, id, {}}; }
    static NavDestination launch(const QString& section) { return {Kind::launch, {}, section}; }
    static NavDestination desktop(const QString& category) { return {Kind::desktop, {}, category}; }
    static NavDestination settings() { return {Kind::settings, {}, {}}; }
    bool operator==(const NavDestination& o) const
    {
        return kind == o.kind && (kind != Kind::tool || tool == o.tool) && value == o.value;
    }
    QString description() const;
};

namespace NavCategories {
const QList<NavCategory>& allCases();
QString rawValue(NavCategory c);
QString title(NavCategory c);
QString symbol(NavCategory c);
QString hint(NavCategory c);
QColor tint(NavCategory c);
std::optional<NavDestination> destination(NavCategory c);
bool isEnabled(NavCategory c);
QList<NavItem> items(NavCategory c);
} // namespace NavCategories

namespace NavItems {
const QList<NavItem>& allCases();
QString rawValue(NavItem i);
QString title(NavItem i);
QString symbol(NavItem i);
QString hint(NavItem i);
NavDestination destination(NavItem i);
bool isEnabled(NavItem i);
} // namespace NavItems

// One row of a vertical submenu.
struct VerticalEntry {
    QString id;
    QString title;
    QString symbol;
    QString hint;
    NavDestination destination;
    std::optional<NavItem> item;
    bool operator==(const VerticalEntry&) const = default;
};

// The model of the navigation panel, shared by its controller and both layouts: which
// categories and entries show, what is expanded and focused, and the geometry the views
// measure. Setters notify only on a change, except the two with handlers of their own.
class NavigationState : public QObject {
    Q_OBJECT
public:
    static inline const QString layoutKey = QStringLiteral("navigation.layout.testing");

    struct Focus {
        enum class Kind { main, sub, sound, settings };
        Kind kind = Kind::main;
        int index = 0;
        static Focus mainAt(int i) { return {Kind::main, i}; }
        static Focus subAt(int i) { return {Kind::sub, i}; }
        static Focus soundAt(int i) { return {Kind::sound, i}; }
        static Focus settings() { return {Kind::settings, 0}; }
        bool operator==(const Focus& o) const
        {
            return kind == o.kind && (kind == Kind::settings || index == o.index);
        }
    };

    // Vertical, but a prototype launch may ask for the horizontal row.
    NavigationState();

    NavLayout layout() const { return layout_; }
    void setLayout(NavLayout layout); // writes "navigation.layout.testing" every time
    std::optional<NavCategory> expanded() const { return expanded_; }
    void setExpanded(std::optional<NavCategory> category); // closes a sound menu off Utilities
    std::optional<Focus> focus() const { return focus_; }
    void setFocus(std::optional<Focus> focus);
    double availableWidth() const { return availableWidth_; }
    void setAvailableWidth(double width);
    bool submenuOnLeft() const { return submenuOnLeft_; }
    void setSubmenuOnLeft(bool left);
    std::optional<SoundUtility> expandedSound() const { return expandedSound_; }
    void setExpandedSound(std::optional<SoundUtility> sound);

    // Geometry the views measure.
    QHash<NavCategory, double> capsuleMinX, capsuleMinY;
    QHash<NavItem, double> itemMinY;
    double mainWidth = 0;
    double subWidth = 0;

    QList<NavCategory> categories() const;
    QList<NavItem> items(NavCategory category) const;
    QList<VerticalEntry> verticalEntries(NavCategory category) const;
    static std::optional<NavDestination> verticalDestination(NavCategory category);

signals:
    void changed();

private:
    NavLayout layout_ = NavLayout::vertical;
    std::optional<NavCategory> expanded_;
    std::optional<Focus> focus_;
    double availableWidth_ = 1200;
    bool submenuOnLeft_ = false;
    std::optional<SoundUtility> expandedSound_;
};
