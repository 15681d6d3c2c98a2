#include "App/NavigationWiring.h"

#include "App/AppModel.h"
#include "App/SettingsBridge.h"
#include "App/ToolTable.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/HotkeyChoice.h"
#include "Clipboard/QuickPaste.h"
#include "Currency/CurrencyModel.h"
#include "CurrencyKit/RateTable.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/ListPanels/ListPanelController.h"
#include "InputSounds/InputSoundSettings.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockHost.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ModuleBar.h"
#include "Navigation/NavigationLinks.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Privacy/PrivacyLockModel.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/FloatingShelfHost.h"
#include "Shelf/ItemDrag.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Weather/WeatherModel.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace NavigationWiring {

namespace {

// What the dock needs of the app: the Shelf's drags and button, the settings window and the
// usage hints switch.
class AppKavoDockHost final : public KavoDockHost {
public:
    explicit AppKavoDockHost(AppModel& app) : app_(&app) {}
    bool isInternalShelfDrag(const QString& text) const override
    {
        return ItemDrag::isInternalShelfDrag(text);
    }
    std::optional<Platform::ScreenRect> shelfButtonFrame() const override
    {
        return MenuBarController::shared().revealButtonScreenFrame();
    }
    void openSettings() override
    {
        SettingsBridge::selectTab(SettingsTab::kavoDock);
        SettingsBridge::open();
    }
    bool showUsageHints() const override { return !app_ || app_->showUsageHints(); }

private:
    QPointer<AppModel> app_;
};

// The capsule navigation and the Shelf's panel never show together.
class AppShelfHost final : public FloatingShelfHost {
public:
    void dismissNavigation() override
    {
        if (CapsuleNavigation::shared().isPanelVisible())
            CapsuleNavigation::shared().dismiss();
    }
};

// The per-tool icons of other builds: their live texts follow the models' own change signals.
void configureModuleBar(AppModel& model)
{
    auto& bar = ModuleBar::shared();
    QPointer<AppModel> weak(&model);
    bar.currencyIconText = [weak]() -> std::optional<QString> {
        if (!weak)
            return std::nullopt;
        return CurrencyKit::CurrencyDisplay::iconText(weak->currency().pinnedPair(),
                                                      weak->currency().table());
    };
    QObject::connect(&model.currency(), &CurrencyModel::changed, &bar,
                     [] { ModuleBar::shared().updateCurrencyIcon(); });
    // The weather icon shows the current condition's symbol and temperature in the chosen unit.
    bar.weather = [weak]() -> std::optional<ModuleBar::Weather> {
        if (!weak || !weak->weather().snapshot())
            return std::nullopt;
        const WeatherModel& weather = weak->weather();
        return ModuleBar::Weather{
            weather.snapshot()->symbolName,
            WeatherForecastKit::WeatherIconText::menuBarTitle(weather.snapshot(), weather.unit())
                .value_or(QString())};
    };
    QObject::connect(&model.weather(), &WeatherModel::changed, &bar,
                     [] { ModuleBar::shared().updateWeatherIcon(); });
    bar.isInternalShelfDrag = [](const QString& text) {
        return ItemDrag::isInternalShelfDrag(text);
    };
    // The Shelf opens Tolvane's own icons through the module bar, with no button.
    OrganizerModel::shared().openOwnModule = [](OwnModule module) {
        ModuleBar::shared().open(module, nullptr);
    };
    // The capsule navigation and the Shelf's panel never show together.
    NavigationLinks::shared().dismissShelf = [] {
        if (FloatingShelf::shared().isVisible())
            FloatingShelf::shared().dismiss();
    };
    FloatingShelfHost::install(std::make_shared<AppShelfHost>());
    // Each module's icon opens the list panel its page's folder hands in, readied at launch over
    // the app model so that a panel opened another way (the self-check's pictures) has its
    // content too, and a new tool's panel is made over the model as every other's.
    QHash<OwnModule, QPointer<ListPanelController>> panels;
    for (const ModuleBar::Module& m : ModuleBar::modules()) {
        ListPanelController* panel = ToolTable::listPanel(m.module, model);
        if (panel && !panel->isConfigured())
            panel->configure(&model);
        panels.insert(m.module, panel);
    }
    bar.toggleListPanel = [panels](OwnModule module, const Platform::StatusBarButton* button) {
        ListPanelController* controller = panels.value(module);
        if (!controller) {
            LaunchLog::record(OwnModules::rawValue(module) +
                              (button ? QStringLiteral(" panel toggle(near:)")
                                      : QStringLiteral(" panel toggleCentered()")));
            return;
        }
        if (button)
            controller->toggle(button->frame());
        else
            controller->toggleCentered();
    };
    // KavoDock: the floating dock comes back from its icon, and the module's icon counts what
    // the dock holds; a Shelf tile on the move pops no dock up (the host above says which).
    bar.restoreFloatingKavoDock = [] {
        LaunchLog::record(QStringLiteral("FloatingKavoDock.restore"));
        FloatingKavoDock::shared().restore();
    };
    bar.showKavoDockForDrag = [] {
        LaunchLog::record(QStringLiteral("KavoDockPanelController.showForDrag"));
        KavoDockPanelController::shared().showForDrag();
    };
    KavoDockPanelController::shared().setModel(model.kavoDock());
    KavoDockHost::install(std::make_shared<AppKavoDockHost>(model));
    if (KavoDockModel* dock = model.kavoDock()) {
        QPointer<KavoDockModel> weakDock(dock);
        bar.kavoDockItemCount = [weakDock] { return weakDock ? weakDock->count() : 0; };
        bar.kavoDockEnabled = [weakDock] { return weakDock && weakDock->isEnabled(); };
        QObject::connect(dock, &KavoDockModel::itemsChanged, &bar,
                         [] { ModuleBar::shared().updateKavoDockIcon(); });
    }
    // A tool switched on or off shows or hides its icon at once.
    QObject::connect(&NavigationLinks::shared(), &NavigationLinks::toolSwitchesChanged, &bar, [] {
        ModuleBar::shared().applyVisibility();
        ModuleBar::shared().applyKavoDockDragMonitor();
    });
}

} // namespace

void configure(AppModel& model)
{
    auto& links = NavigationLinks::shared();
    QPointer<AppModel> weak(&model);
    const auto changed = [] { NavigationLinks::shared().switchesChanged(); };
    for (const ToolDescriptor& row : ToolTable::rows()) {
        if (!row.isOn)
            continue;
        links.switches.insert(row.settingsTab,
                              [weak, isOn = row.isOn] { return !weak || isOn(*weak); });
        if (row.observeSwitch)
            row.observeSwitch(model, changed);
    }
    // The pages with no floating tool that have a switch (Weather & Calendar's calendar half).
    for (const PageDescriptor& row : ToolTable::pages()) {
        if (!row.isOn)
            continue;
        links.switches.insert(row.page, [weak, isOn = row.isOn] { return !weak || isOn(*weak); });
        if (row.observeSwitch)
            row.observeSwitch(model, changed);
    }

    links.clipboardHotkey = [weak]() -> std::optional<KeyCombo> {
        if (!weak)
            return std::nullopt;
        const auto choice = weak->clipboard().hotkeyChoice();
        return KeyCombo{HotkeyChoices::keyCode(choice), HotkeyChoices::modifiers(choice)};
    };
    QuickPaste::Links quickPaste;
    quickPaste.model = [weak]() -> ClipboardModel* { return weak ? &weak->clipboard() : nullptr; };
    quickPaste.isUnlocked = [weak] {
        return weak && weak->privacy().isUnlocked(OwnModule::clipboard);
    };
    quickPaste.unlock = [weak](std::function<void(bool)> done) {
        if (!weak)
            return done(false);
        weak->privacy().authenticate(QStringLiteral("Unlock ") +
                                         PrivacyLockModel::displayName(OwnModule::clipboard),
                                     std::move(done));
    };
    quickPaste.activeShortcut = [](int number) -> std::optional<QuickPasteLabel> {
        const auto& actions = ShortcutActions::quickPaste();
        if (number < 1 || number > actions.size())
            return std::nullopt;
        const auto combo = GlobalShortcuts::shared().activeCombo(actions[number - 1]);
        if (!combo)
            return std::nullopt;
        return NavigationWiring::quickPasteLabel(*combo);
    };
    QuickPaste::configure(std::move(quickPaste));
    links.quickPaste = [](int position) { QuickPaste::perform(position); };
    links.desktopCategories = [] { return FloatingDesktopState::shared().categories(); };
    links.desktopSelected = [] { return FloatingDesktopState::shared().selected(); };
    links.selectDesktopCategory = [](const QString& c) {
        FloatingDesktopState::shared().select(c);
    };
    links.closeLaunchFolders = [] { FloatingLaunchState::shared().closeFolders(); };
    links.setLaunchSection = [](const QString& section) {
        const auto value = section == QStringLiteral("apps")    ? LaunchSection::apps
                           : section == QStringLiteral("files") ? LaunchSection::files
                                                                : LaunchSection::recents;
        FloatingLaunchState::shared().setSection(value);
    };
    links.openGeneralSettings = [weak] {
        if (weak)
            weak->setSettingsTab(SettingsTab::general);
        SettingsBridge::open(std::nullopt);
    };
    links.soundIsOn = [](SoundUtility sound) {
        auto& s = InputSoundSettings::shared();
        return sound == SoundUtility::keyboard ? s.keyboardSoundsOn() : s.mouseSoundsOn();
    };
    links.setSoundOn = [](SoundUtility sound, bool on) {
        auto& s = InputSoundSettings::shared();
        if (sound == SoundUtility::keyboard)
            s.setKeyboardSoundsOn(on);
        else
            s.setMouseSoundsOn(on);
    };
    QObject::connect(&InputSoundSettings::shared(), &InputSoundSettings::changed, &links,
                     [] { NavigationLinks::shared().switchesChanged(); });

    configureModuleBar(model);
}

QuickPasteLabel quickPasteLabel(const KeyCombo& combo)
{
    return QuickPasteLabel::shortcut(combo.linuxText(), combo.linuxText());
}

} // namespace NavigationWiring
