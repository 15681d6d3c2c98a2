#include "App/ToolTable.h"

#include "App/AppModel.h"
#include "App/AppToolServices.h"
#include "App/FloatingToolsSetup.h"
#include "App/SettingsPage.h"
#include "AppSupport/ToolList.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Settings/ToolPage.h"
#include "Weather/WeatherModel.h"
#include "WorldClock/WorldClockModel.h"

namespace {

// The switches of the tools wired here, each in a model of the app's.
template <auto model> bool modelOn(AppModel& app)
{
    return (app.*model)().isEnabled();
}
template <auto model> void modelSet(AppModel& app, bool on)
{
    (app.*model)().setEnabled(on);
}

// A model that tells of its switch on a signal of its own.
template <auto model, auto signal>
void modelSignal(AppModel& app, const std::function<void()>& changed)
{
    auto& source = (app.*model)();
    QObject::connect(&source, signal, &source, changed);
}

using namespace FloatingToolsSetup;
using namespace SettingsPage;
using M = AppModel;

// The tools whose wiring, page or switch reach the app's model, wired here; a tool of its
// folder's parts alone has no row here (ToolParts.h).
constexpr std::array wiredByApp{
    ToolDescriptor{.id = FloatingToolID::worldClock,
                   .configure = configureWorldClock,
                   .settingsPane = worldClockPane,
                   .isOn = modelOn<&M::worldClock>,
                   .setOn = modelSet<&M::worldClock>,
                   .observeSwitch = modelSignal<&M::worldClock, &WorldClockModel::enabledChanged>},
    // The calendar half has a page and a switch of its own, handed in beside the table.
    ToolDescriptor{.id = FloatingToolID::weatherCalendar,
                   .configure = configureWeatherCalendar,
                   .settingsPane = weatherPane,
                   .isOn = modelOn<&M::weather>,
                   .setOn = modelSet<&M::weather>,
                   .observeSwitch = modelSignal<&M::weather, &WeatherModel::enabledChanged>},
};

constexpr const ToolDescriptor* wiredRow(FloatingToolID tool)
{
    for (const ToolDescriptor& row : wiredByApp) {
        if (row.id == tool)
            return &row;
    }
    return nullptr;
}

// Each asks the tool's folder for its part with the app's services over `model` in place.
template <FloatingToolID tool> QWidget* partsContent(AppModel& model)
{
    AppToolServices::installFor(model);
    return toolParts<tool>().content();
}
template <FloatingToolID tool> FloatingTools::Wiring partsConfigure(AppModel& model)
{
    AppToolServices::installFor(model);
    return toolParts<tool>().configure();
}
template <FloatingToolID tool> QWidget* partsPane(AppModel& model)
{
    AppToolServices::installFor(model);
    return toolParts<tool>().settingsPane();
}
// A page of the tool's own sections under the parts every tool's page has.
template <FloatingToolID tool> QWidget* partsPage(AppModel& model)
{
    AppToolServices::installFor(model);
    const ToolParts parts = toolParts<tool>();
    ToolPage::Switch toolSwitch;
    if (parts.isOn)
        toolSwitch.isOn = parts.isOn;
    if (parts.setOn)
        toolSwitch.setOn = parts.setOn;
    if (parts.observeSwitch)
        toolSwitch.observe = parts.observeSwitch;
    return new ToolPage(FloatingToolIDs::settingsTab(tool), parts.settingsBody(),
                        std::move(toolSwitch));
}
template <FloatingToolID tool> bool partsOn(AppModel& model)
{
    AppToolServices::installFor(model);
    return toolParts<tool>().isOn();
}
template <FloatingToolID tool> void partsSet(AppModel& model, bool on)
{
    AppToolServices::installFor(model);
    toolParts<tool>().setOn(on);
}
template <FloatingToolID tool>
void partsSwitch(AppModel& model, const std::function<void()>& changed)
{
    AppToolServices::installFor(model);
    toolParts<tool>().observeSwitch(changed);
}

template <FloatingToolID tool> ToolDescriptor describe()
{
    ToolDescriptor row{.id = tool};
    if constexpr (wiredRow(tool) != nullptr) {
        row = *wiredRow(tool);
    } else {
        const ToolParts parts = toolParts<tool>();
        row.content = parts.content ? partsContent<tool> : nullptr;
        row.configure = parts.configure ? partsConfigure<tool> : nullptr;
        row.settingsPane = parts.settingsPane   ? partsPane<tool>
                           : parts.settingsBody ? partsPage<tool>
                                                : nullptr;
        row.isOn = parts.isOn ? partsOn<tool> : nullptr;
        row.setOn = parts.setOn ? partsSet<tool> : nullptr;
        row.observeSwitch = parts.observeSwitch ? partsSwitch<tool> : nullptr;
    }
    row.settingsTab = FloatingToolIDs::settingsTab(tool);
    row.shortcut = ShortcutActions::forTool(tool);
    return row;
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
