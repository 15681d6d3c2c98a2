#include "Navigation/NavigationState.h"

#include "AppSupport/RunKinds.h"
#include "AppSupport/ToolList.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

namespace {

struct CategoryRow {
    const char* raw;
    const char* title;
    const char* symbol;
    const char* hint;
    double r, g, b;
};

const CategoryRow categoryRows[] = {
    {"clipboard", "Clipboard & Kavo List", "doc.on.clipboard",
     "Your copy history and saved items, in one panel", 0.2, 0.7, 0.7},
    {"kavoList", "Kavo List", "character.cursor.ibeam", "Your saved items and text shortcuts", 0.62,
     0.45, 0.92},
    {"desktop", "Desktop", "menubar.dock.rectangle",
     "Browse documents, images, movies, and screenshots", 0.25, 0.55, 0.95},
    {"weatherCalendar", "Weather & Calendar", "cloud.sun",
     "Your weather forecast and appointments together", 0.3, 0.7, 0.95},
    {"kavoLaunch", "Kavo Launch", "square.grid.3x3.square",
     "Open favorite apps, files, and recent documents", 0.35, 0.75, 0.45},
    {"utilities", "Utilities", "square.grid.2x2",
     "Calculator, Currency, World Clock, Timer, Keyboard and Mouse", 0.95, 0.58, 0.2},
};

struct ItemRow {
    NavItem item{};
    const char* raw = nullptr;
    const char* title = nullptr;
    const char* symbol = nullptr;
    const char* hint = nullptr;
    std::optional<FloatingToolID> tool; // none: a section of Kavo Launch
};

// A Utilities entry is named after the tool it opens.
constexpr auto utilityRows = ToolList::byNumber(
    std::array{
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) navigation
#define NAV(name, number, title, symbol, hint)                                                     \
    ItemRow{NavItem::name, #name, title, symbol, hint, FloatingToolID::name},
#include "AppSupport/Tools.def"
    },
    [](const ItemRow& r) { return r.item; });

constexpr ItemRow launchRows[] = {
    {NavItem::faveApps, "faveApps", "Fave Apps", "square.grid.2x2",
     "Your favorite apps, one click away", std::nullopt},
    {NavItem::myFF, "myFF", "My Files & Folders", "star",
     "Favorite files and folders, including cloud ones", std::nullopt},
    {NavItem::recents, "recents", "Recent Documents", "clock.arrow.circlepath",
     "Documents you opened recently", std::nullopt},
};

constexpr ItemRow testRows[] = {
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) navigation
#define NAV(name, number, title, symbol, hint)                                                     \
    ItemRow{NavItem::name, #name, title, symbol, hint, FloatingToolID::name},
#include "AppSupport/Tools.def"
};

constexpr auto itemRows =
    ToolList::followedBy(ToolList::followedBy(utilityRows, launchRows), testRows);
static_assert(itemRows[static_cast<std::size_t>(NavItem::faveApps)].item == NavItem::faveApps &&
              itemRows[itemRows.size() - std::size(testRows) - 1].item == NavItem::recents);

// The test tool's entry, after Kavo Launch's sections: only a program that has the tool has it.
bool inProgram(const ItemRow& r)
{
    return r.item <= NavItem::recents || ToolList::hasTestTool();
}

struct FileRow {
    const char* raw;
    const char* title;
    const char* symbol;
};

const FileRow fileRows[] = {
    {"pdfs", "PDFs", "doc.richtext"},
    {"images", "Images", "photo"},
    {"movies", "Movies", "film"},
    {"screenshots", "Screenshots", "camera.viewfinder"},
    {"documents", "Documents", "doc.text"},
    {"appsInstallers", "Apps & Installers", "shippingbox"},
    {"archives", "Archives", "archivebox"},
    {"folders", "Folders", "folder"},
    {"other", "Other", "doc"},
};

bool on(SettingsTab page)
{
    return NavigationLinks::shared().isOn(page);
}

} // namespace

QString NavDestination::description() const
{
    switch (kind) {
    case Kind::tool:
        return QStringLiteral("tool(") + FloatingToolIDs::rawValue(tool) + u')';
    case Kind::launch:
        return QStringLiteral("launch(") + value + u')';
    case Kind::desktop:
        return QStringLiteral("desktop(") + value + u')';
    case Kind::kavoList:
        return QStringLiteral("kavoList");
    case Kind::clipboard:
        return QStringLiteral("clipboard");
    case Kind::settings:
        return QStringLiteral("settings");
    }
    return {};
}

namespace NavCategories {

const QList<NavCategory>& allCases()
{
    static const QList<NavCategory> all{NavCategory::clipboard,  NavCategory::kavoList,
                                        NavCategory::desktop,    NavCategory::weatherCalendar,
                                        NavCategory::kavoLaunch, NavCategory::utilities};
    return all;
}
QString rawValue(NavCategory c)
{
    return QString::fromLatin1(categoryRows[int(c)].raw);
}
QString title(NavCategory c)
{
    return QString::fromUtf8(categoryRows[int(c)].title);
}
QString symbol(NavCategory c)
{
    return QString::fromLatin1(categoryRows[int(c)].symbol);
}
QString hint(NavCategory c)
{
    return QString::fromUtf8(categoryRows[int(c)].hint);
}
QColor tint(NavCategory c)
{
    const auto& row = categoryRows[int(c)];
    return QColor::fromRgbF(float(row.r), float(row.g), float(row.b));
}
std::optional<NavDestination> destination(NavCategory c)
{
    switch (c) {
    case NavCategory::clipboard:
        return NavDestination::toTool(FloatingToolID::clipboard);
    case NavCategory::kavoList:
        return NavDestination::toTool(FloatingToolID::kavoList);
    case NavCategory::desktop:
        return NavDestination::toTool(FloatingToolID::desktop);
    case NavCategory::weatherCalendar:
        return NavDestination::toTool(FloatingToolID::weatherCalendar);
    case NavCategory::kavoLaunch:
    case NavCategory::utilities:
        return std::nullopt;
    }
    return std::nullopt;
}
bool isEnabled(NavCategory c)
{
    switch (c) {
    case NavCategory::clipboard:
        return on(SettingsTab::clipboard) || on(SettingsTab::kavoList);
    case NavCategory::weatherCalendar:
        return on(SettingsTab::weather) || on(SettingsTab::calendar);
    case NavCategory::kavoLaunch:
        return on(SettingsTab::kavoLaunch);
    case NavCategory::utilities:
        return true;
    case NavCategory::kavoList:
    case NavCategory::desktop:
        return on(FloatingToolIDs::settingsTab(destination(c)->tool));
    }
    return false;
}
QList<NavItem> items(NavCategory c)
{
    if (c == NavCategory::kavoLaunch)
        return {NavItem::faveApps, NavItem::myFF, NavItem::recents};
    QList<NavItem> list;
    if (c == NavCategory::utilities) {
        for (const ItemRow& r : utilityRows)
            list << r.item;
        for (const ItemRow& r : testRows) {
            if (inProgram(r))
                list << r.item;
        }
    }
    return list;
}

} // namespace NavCategories

namespace NavItems {

const QList<NavItem>& allCases()
{
    static const QList<NavItem> all = [] {
        QList<NavItem> list;
        for (const ItemRow& r : itemRows) {
            if (inProgram(r))
                list << r.item;
        }
        return list;
    }();
    return all;
}
QString rawValue(NavItem i)
{
    return QString::fromLatin1(itemRows[int(i)].raw);
}
QString title(NavItem i)
{
    return QString::fromUtf8(itemRows[int(i)].title);
}
QString symbol(NavItem i)
{
    return QString::fromLatin1(itemRows[int(i)].symbol);
}
QString hint(NavItem i)
{
    return QString::fromUtf8(itemRows[int(i)].hint);
}
NavDestination destination(NavItem i)
{
    if (const auto tool = itemRows[int(i)].tool)
        return NavDestination::toTool(*tool);
    switch (i) {
    case NavItem::faveApps:
        return NavDestination::launch(QStringLiteral("apps"));
    case NavItem::myFF:
        return NavDestination::launch(QStringLiteral("files"));
    case NavItem::recents:
        return NavDestination::launch(QStringLiteral("recents"));
    default:
        break;
    }
    return NavDestination::settings();
}
bool isEnabled(NavItem i)
{
    // A launcher section is on with the launcher.
    const NavDestination d = destination(i);
    return on(d.kind == NavDestination::Kind::tool ? FloatingToolIDs::settingsTab(d.tool)
                                                   : SettingsTab::kavoLaunch);
}

} // namespace NavItems

NavigationState::NavigationState()
{
    if (RunKinds::isPrototypeLaunch() &&
        Platform::userDefaults().string(layoutKey) == QStringLiteral("horizontal"))
        layout_ = NavLayout::horizontal;
}

void NavigationState::setLayout(NavLayout layout)
{
    Platform::userDefaults().setString(layoutKey, layout == NavLayout::horizontal
                                                      ? QStringLiteral("horizontal")
                                                      : QStringLiteral("vertical"));
    if (layout_ == layout)
        return;
    layout_ = layout;
    emit changed();
}

void NavigationState::setExpanded(std::optional<NavCategory> category)
{
    const bool changedValue = expanded_ != category;
    expanded_ = category;
    if (category && category != NavCategory::utilities)
        setExpandedSound(std::nullopt);
    if (changedValue)
        emit changed();
}

void NavigationState::setFocus(std::optional<Focus> focus)
{
    if (focus_ == focus)
        return;
    focus_ = focus;
    emit changed();
}

void NavigationState::setAvailableWidth(double width)
{
    if (availableWidth_ == width)
        return;
    availableWidth_ = width;
    emit changed();
}

void NavigationState::setSubmenuOnLeft(bool left)
{
    if (submenuOnLeft_ == left)
        return;
    submenuOnLeft_ = left;
    emit changed();
}

void NavigationState::setExpandedSound(std::optional<SoundUtility> sound)
{
    if (expandedSound_ == sound)
        return;
    expandedSound_ = sound;
    emit changed();
}

QList<NavCategory> NavigationState::categories() const
{
    QList<NavCategory> list;
    for (const auto c : NavCategories::allCases()) {
        if (c == NavCategory::kavoList || !NavCategories::isEnabled(c))
            continue;
        if ((c == NavCategory::kavoLaunch || c == NavCategory::utilities) && items(c).isEmpty())
            continue;
        // A tool already open on this Space is not offered again; Desktop stays, its capsule
        // also reaching its categories.
        if (const auto to = NavCategories::destination(c);
            to && to->kind == NavDestination::Kind::tool && c != NavCategory::desktop) {
            if (const auto* host = FloatingTools::existingHost(to->tool); host && host->isVisible())
                continue;
        }
        list << c;
    }
    return list;
}

QList<NavItem> NavigationState::items(NavCategory category) const
{
    QList<NavItem> list;
    for (const auto i : NavCategories::items(category)) {
        if (NavItems::isEnabled(i))
            list << i;
    }
    return list;
}

QList<VerticalEntry> NavigationState::verticalEntries(NavCategory category) const
{
    QList<VerticalEntry> rows;
    if (category == NavCategory::desktop) {
        const auto& source = NavigationLinks::shared().desktopCategories;
        const QStringList categories = source ? source() : QStringList();
        for (const QString& raw : categories) {
            for (const auto& f : fileRows) {
                if (raw != QLatin1String(f.raw))
                    continue;
                const QString title = QString::fromUtf8(f.title);
                rows.append({QStringLiteral("desktop.") + raw, title, QString::fromLatin1(f.symbol),
                             QStringLiteral("Show ") + title + QStringLiteral(" on the Desktop"),
                             NavDestination::desktop(raw), std::nullopt});
            }
        }
        return rows;
    }
    for (const auto i : items(category))
        rows.append({NavItems::rawValue(i), NavItems::title(i), NavItems::symbol(i),
                     NavItems::hint(i), NavItems::destination(i), i});
    return rows;
}

std::optional<NavDestination> NavigationState::verticalDestination(NavCategory category)
{
    if (category == NavCategory::desktop)
        return std::nullopt;
    return NavCategories::destination(category);
}
