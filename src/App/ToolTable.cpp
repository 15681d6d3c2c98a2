#include "App/ToolTable.h"

#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "App/SettingsPage.h"
#include "Calculator/CalculatorModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Currency/CurrencyModel.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/ToolParts.h"
#include "InputSounds/InputSoundSettings.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoList/KavoListModel.h"
#include "Timer/TimerModel.h"
#include "Weather/WeatherModel.h"
#include "WorldClock/WorldClockModel.h"

namespace {

// The switches, by where each tool keeps its own: a model of the app's, a switch of the tool's
// own, one of the two in the input sound settings.
template <auto model> bool modelOn(AppModel& app)
{
    return (app.*model)().isEnabled();
}

// A model that tells of its switch on a signal of its own.
template <auto model, auto signal>
void modelSignal(AppModel& app, const std::function<void()>& changed)
{
    auto& source = (app.*model)();
    QObject::connect(&source, signal, &source, changed);
}

// A source that tells of every change at once: only a change of its switch counts.
template <class Source, class Signal, class IsOn>
void onFlip(Source& source, Signal signal, IsOn isOn, const std::function<void()>& changed)
{
    QObject::connect(&source, signal, &source,
                     [&source, isOn, changed, last = isOn(source)]() mutable {
                         if (isOn(source) == last)
                             return;
                         last = isOn(source);
                         changed();
                     });
}

template <auto model, auto signal>
void modelFlip(AppModel& app, const std::function<void()>& changed)
{
    onFlip((app.*model)(), signal, [](const auto& m) { return m.isEnabled(); }, changed);
}

template <auto shared> bool ownOn(AppModel&)
{
    return shared().isEnabled();
}

template <auto shared> void ownSwitch(AppModel&, const std::function<void()>& changed)
{
    shared().observeChanges(changed);
}

template <auto on> bool soundOn(AppModel&)
{
    return (InputSoundSettings::shared().*on)();
}

template <auto on> void soundFlip(AppModel&, const std::function<void()>& changed)
{
    onFlip(
        InputSoundSettings::shared(), &InputSoundSettings::changed,
        [](const InputSoundSettings& s) { return (s.*on)(); }, changed);
}

using namespace FloatingToolsSetup;
using namespace SettingsPage;
using M = AppModel;

// The tools whose wiring, page or switch reach the app's model, wired here; a tool of its
// folder's parts alone has no row here (ToolParts.h).
constexpr std::array wiredByApp{
    ToolDescriptor{.id = FloatingToolID::calculator,
                   .configure = configureCalculator,
                   .settingsPane = calculatorPane,
                   .isOn = modelOn<&M::calculator>,
                   .observeSwitch = modelFlip<&M::calculator, &CalculatorModel::changed>},
    ToolDescriptor{.id = FloatingToolID::currency,
                   .configure = configureCurrency,
                   .settingsPane = currencyPane,
                   .isOn = modelOn<&M::currency>,
                   .observeSwitch = modelFlip<&M::currency, &CurrencyModel::changed>},
    ToolDescriptor{.id = FloatingToolID::worldClock,
                   .configure = configureWorldClock,
                   .settingsPane = worldClockPane,
                   .isOn = modelOn<&M::worldClock>,
                   .observeSwitch = modelSignal<&M::worldClock, &WorldClockModel::enabledChanged>},
    ToolDescriptor{.id = FloatingToolID::timer,
                   .configure = configureTimer,
                   .settingsPane = timerPane,
                   .isOn = modelOn<&M::timer>,
                   .observeSwitch = modelSignal<&M::timer, &TimerModel::enabledChanged>},
    // The calendar half has a page and a switch of its own, handed in beside the table.
    ToolDescriptor{.id = FloatingToolID::weatherCalendar,
                   .configure = configureWeatherCalendar,
                   .settingsPane = weatherPane,
                   .isOn = modelOn<&M::weather>,
                   .observeSwitch = modelSignal<&M::weather, &WeatherModel::enabledChanged>},
    ToolDescriptor{.id = FloatingToolID::desktop,
                   .configure = configureDesktop,
                   .settingsPane = desktopPane,
                   .isOn = ownOn<&FloatingDesktopState::shared>,
                   .observeSwitch = ownSwitch<&FloatingDesktopState::shared>},
    ToolDescriptor{.id = FloatingToolID::kavoLaunch,
                   .configure = configureKavoLaunch,
                   .settingsPane = kavoLaunchPane,
                   .isOn = ownOn<&FloatingLaunchState::shared>,
                   .observeSwitch = ownSwitch<&FloatingLaunchState::shared>},
    ToolDescriptor{.id = FloatingToolID::clipboard,
                   .configure = configureClipboard,
                   .settingsPane = clipboardPane,
                   .isOn = modelOn<&M::clipboard>,
                   .observeSwitch = modelSignal<&M::clipboard, &ClipboardModel::isEnabledChanged>},
    ToolDescriptor{.id = FloatingToolID::kavoList,
                   .settingsPane = kavoListPane,
                   .isOn = modelOn<&M::kavoList>,
                   .observeSwitch = modelSignal<&M::kavoList, &KavoListModel::enabledChanged>},
    ToolDescriptor{.id = FloatingToolID::keyboard,
                   .configure = configureKeyboardSounds,
                   .settingsPane = keyboardPane,
                   .isOn = soundOn<&InputSoundSettings::keyboardEnabled>,
                   .observeSwitch = soundFlip<&InputSoundSettings::keyboardEnabled>},
    ToolDescriptor{.id = FloatingToolID::mouse,
                   .configure = configureMouseSounds,
                   .settingsPane = mousePane,
                   .isOn = soundOn<&InputSoundSettings::mouseEnabled>,
                   .observeSwitch = soundFlip<&InputSoundSettings::mouseEnabled>},
};

constexpr const ToolDescriptor* wiredRow(FloatingToolID tool)
{
    for (const ToolDescriptor& row : wiredByApp) {
        if (row.id == tool)
            return &row;
    }
    return nullptr;
}

template <FloatingToolID tool> QWidget* partsContent(AppModel&)
{
    return toolParts<tool>().content();
}
template <FloatingToolID tool> QWidget* partsPane(AppModel&)
{
    return toolParts<tool>().settingsPane();
}
template <FloatingToolID tool> bool partsOn(AppModel&)
{
    return toolParts<tool>().isOn();
}
template <FloatingToolID tool> void partsSwitch(AppModel&, const std::function<void()>& changed)
{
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
        row.settingsPane = parts.settingsPane ? partsPane<tool> : nullptr;
        row.isOn = parts.isOn ? partsOn<tool> : nullptr;
        row.observeSwitch = parts.observeSwitch ? partsSwitch<tool> : nullptr;
    }
    row.settingsTab = FloatingToolIDs::settingsTab(tool);
    row.shortcut = ShortcutActions::forTool(tool);
    return row;
}

} // namespace

namespace ToolTable {

const QList<ToolDescriptor>& rows()
{
    static const QList<ToolDescriptor> table = [] {
        QList<ToolDescriptor> list(FloatingToolIDs::allCases().size());
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) floating
#define TOOL(name, number, title, kind) list[number] = describe<FloatingToolID::name>();
#include "AppSupport/Tools.def"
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
