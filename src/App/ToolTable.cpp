#include "App/ToolTable.h"

#include "App/AppModel.h"
#include "App/AppToolServices.h"
#include "AppSupport/ToolList.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Settings/ToolPage.h"

namespace {

// Each asks a folder for its part (`toolParts<>` or `pageParts<>`) with the app's services over
// `model` in place.
template <ToolParts (*parts)()> QWidget* partsContent(AppModel& model)
{
    AppToolServices::installFor(model);
    return parts().content();
}
template <ToolParts (*parts)()> FloatingTools::Wiring partsConfigure(AppModel& model)
{
    AppToolServices::installFor(model);
    return parts().configure();
}
template <ToolParts (*parts)()> QWidget* partsPane(AppModel& model)
{
    AppToolServices::installFor(model);
    return parts().settingsPane();
}
// The page a tool's or a page-only part is of.
SettingsTab pageOf(FloatingToolID tool)
{
    return FloatingToolIDs::settingsTab(tool);
}
SettingsTab pageOf(SettingsTab page)
{
    return page;
}

// A page of the folder's own sections under the parts every tool's page has; `owner` is the
// tool or the page.
template <ToolParts (*parts)(), auto owner> QWidget* partsPage(AppModel& model)
{
    AppToolServices::installFor(model);
    const ToolParts handed = parts();
    ToolPage::Switch toolSwitch;
    if (handed.isOn)
        toolSwitch.isOn = handed.isOn;
    if (handed.setOn)
        toolSwitch.setOn = handed.setOn;
    if (handed.observeSwitch)
        toolSwitch.observe = handed.observeSwitch;
    return new ToolPage(pageOf(owner), handed.settingsBody(), std::move(toolSwitch));
}
template <ToolParts (*parts)()> ListPanelController* partsListPanel(AppModel& model)
{
    AppToolServices::installFor(model);
    return parts().listPanel();
}
template <ToolParts (*parts)()> bool partsOn(AppModel& model)
{
    AppToolServices::installFor(model);
    return parts().isOn();
}
template <ToolParts (*parts)()> void partsSet(AppModel& model, bool on)
{
    AppToolServices::installFor(model);
    parts().setOn(on);
}
template <ToolParts (*parts)()>
void partsSwitch(AppModel& model, const std::function<void()>& changed)
{
    AppToolServices::installFor(model);
    parts().observeSwitch(changed);
}

// The page's pane as the folder hands it in: whole, or its own sections under the common parts.
using PaneMaker = QWidget* (*)(AppModel& model);
template <ToolParts (*parts)(), auto owner> PaneMaker paneOf(const ToolParts& handed)
{
    if (handed.settingsPane)
        return partsPane<parts>;
    if (handed.settingsBody)
        return partsPage<parts, owner>;
    return nullptr;
}

template <FloatingToolID tool> ToolDescriptor describe()
{
    constexpr auto parts = &toolParts<tool>;
    const ToolParts handed = parts();
    return {.id = tool,
            .settingsTab = FloatingToolIDs::settingsTab(tool),
            .shortcut = ShortcutActions::forTool(tool),
            .content = handed.content ? partsContent<parts> : nullptr,
            .configure = handed.configure ? partsConfigure<parts> : nullptr,
            .settingsPane = paneOf<parts, tool>(handed),
            .isOn = handed.isOn ? partsOn<parts> : nullptr,
            .setOn = handed.setOn ? partsSet<parts> : nullptr,
            .observeSwitch = handed.observeSwitch ? partsSwitch<parts> : nullptr,
            .listPanel = handed.listPanel ? partsListPanel<parts> : nullptr};
}

template <SettingsTab page> PageDescriptor describePage()
{
    constexpr auto parts = &pageParts<page>;
    const ToolParts handed = parts();
    return {.page = page,
            .settingsPane = paneOf<parts, page>(handed),
            .isOn = handed.isOn ? partsOn<parts> : nullptr,
            .setOn = handed.setOn ? partsSet<parts> : nullptr,
            .observeSwitch = handed.observeSwitch ? partsSwitch<parts> : nullptr,
            .listPanel = handed.listPanel ? partsListPanel<parts> : nullptr};
}

} // namespace

// A program without the test tool has no parts of it, and its table no row of it
// (AppSupport/ToolList.h): the test program that has it links its own parts in place of these.
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind)                                                            \
    template <> [[gnu::weak]] ToolParts toolParts<FloatingToolID::name>()                          \
    {                                                                                              \
        return {};                                                                                 \
    }
#include "AppSupport/Tools.def"

namespace ToolTable {

const QList<ToolDescriptor>& rows()
{
    static const QList<ToolDescriptor> table = [] {
        QList<ToolDescriptor> list(FloatingToolIDs::allCases().size());
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) list[number] = describe<FloatingToolID::name>();
#include "AppSupport/Tools.def"
        if (ToolList::hasTestTool()) {
#define TOLVANE_TEST_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind)                                                            \
    list[int(FloatingToolID::name)] = describe<FloatingToolID::name>();
#include "AppSupport/Tools.def"
        }
        return list;
    }();
    return table;
}

const ToolDescriptor* forPage(SettingsTab tab)
{
    for (const ToolDescriptor& row : rows()) {
        if (row.settingsTab == tab)
            return &row;
    }
    return nullptr;
}

const QList<PageDescriptor>& pages()
{
    // Made from the entries with no floating tool: each entry's floating field names the one of
    // the two below that fits it.
    static const QList<PageDescriptor> list{
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating(page)
#define TOOL(name, number, title, kind) TOLVANE_HAS_TOOL
#define NO_TOOL TOLVANE_PAGE_ONLY
#define TOLVANE_HAS_TOOL(page)
#define TOLVANE_PAGE_ONLY(page) describePage<SettingsTab::page>(),
#include "AppSupport/Tools.def"
#undef TOLVANE_HAS_TOOL
#undef TOLVANE_PAGE_ONLY
    };
    return list;
}

const PageDescriptor* forPageOnly(SettingsTab tab)
{
    for (const PageDescriptor& row : pages()) {
        if (row.page == tab)
            return &row;
    }
    return nullptr;
}

ListPanelController* listPanel(OwnModule module, AppModel& model)
{
    for (const ToolDescriptor& row : rows()) {
        if (row.listPanel && OwnModules::ofPage(row.settingsTab) == module)
            return row.listPanel(model);
    }
    for (const PageDescriptor& row : pages()) {
        if (row.listPanel && OwnModules::ofPage(row.page) == module)
            return row.listPanel(model);
    }
    return nullptr;
}

QList<FloatingTools::Wiring> wirings(AppModel& model)
{
    QList<FloatingTools::Wiring> list;
    for (const ToolDescriptor& row : rows()) {
        if (row.configure) {
            list.append(row.configure(model));
        } else if (row.content) {
            const auto content = row.content;
            AppModel* app = &model;
            list.append({row.id, [content, app] { return content(*app); }, {}, {}, {}});
        }
    }
    return list;
}

} // namespace ToolTable
