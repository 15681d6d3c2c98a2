// The clipboard's parts. Its window is the "Clipboard & Kavo List" collection window, whose
// second tab is Kavo List's, and Kavo List has no window of its own: so the window is wired in
// the folder that sees both tools (this one links Clipboard).

#include "AppSupport/RunKinds.h"
#include "AppSupport/SettingsTab.h"
#include "Clipboard/ClipboardListView.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/ClipboardSettings.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Clipboard/FloatingCollectionsView.h"
#include "Clipboard/QuickPaste.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Panels/ToolServices.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Floating/StatusItems/OwnModule.h"
#include "KavoList/FloatingKavoListView.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPaste.h"
#include "KavoList/KavoListSync.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockModel.h"
#include "Privacy/PrivacyLockSection.h"

namespace {

ClipboardModel& clipboardModel()
{
    return ToolServices::model<ClipboardModel>();
}

// The clipboard's list panel of the builds with one icon per tool, behind its module's lock
// (Kavo List's is its own, KavoListTool.cpp).
ListPanelController* clipboardListPanel()
{
    ClipboardModel* clipboard = &ToolServices::model<ClipboardModel>();
    PrivacyLockModel* privacy = &ToolServices::model<PrivacyLockModel>();
    auto& controller = ClipboardPanelController::shared();
    controller.makeContent = [clipboard, privacy](QObject*) -> QWidget* {
        return new LockGateView(OwnModule::clipboard, *privacy, [clipboard]() -> QWidget* {
            ClipboardListView::Actions actions;
            actions.hide = [] { ClipboardPanelController::shared().hide(); };
            actions.openSettings = [] {
                FloatingSettingsOpener::current().open(SettingsTab::clipboard, std::nullopt);
            };
            actions.showUsageHints = [] { return ToolServices::current().showsUsageHints(); };
            actions.pasteAtCursor = [] { ClipboardPaster::pasteAtCursor(); };
            return new ClipboardListView(*clipboard, std::move(actions));
        });
    };
    return &controller;
}

// The collection window: the floating clipboard behind the clipboard's lock and the Kavo List
// tab behind KavoList's. The tab switch follows both features' switches.
FloatingTools::Wiring configureCollectionWindow()
{
    ClipboardModel* clipboard = &ToolServices::model<ClipboardModel>();
    KavoListModel* kavoList = &ToolServices::model<KavoListModel>();
    KavoListSync* kavoListSync = &ToolServices::model<KavoListSync>();
    PrivacyLockModel* privacy = &ToolServices::model<PrivacyLockModel>();

    // Clearing a locked history takes the password, from whichever control it comes.
    clipboard->authorizeClear = [privacy](std::function<void(bool)> done) {
        privacy->requestClear(OwnModule::clipboard, std::move(done));
    };

    FloatingCollectionsState& state = FloatingCollectionsState::shared();
    state.clipboardEnabled = [clipboard] { return clipboard->isEnabled(); };
    state.kavoListEnabled = [kavoList] { return kavoList->isEnabled(); };
    QObject::connect(clipboard, &ClipboardModel::isEnabledChanged, &state,
                     [] { FloatingCollectionsState::shared().switchesChanged(); });
    QObject::connect(kavoList, &KavoListModel::enabledChanged, &state,
                     [] { FloatingCollectionsState::shared().switchesChanged(); });

    auto makeClipboard = [clipboard, privacy, kavoList](QWidget* parent) -> QWidget* {
        FloatingClipboardServices services;
        services.saveToKavoList = [kavoList](const ClipItemPtr& item) {
            return kavoList->save(*item) == KavoListModel::SaveResult::saved;
        };
        services.isTrusted = [] { return Platform::permissions().isAccessibilityTrusted(); };
        services.paste = [clipboard](const ClipItemPtr& item) {
            clipboard->pasteWithoutDisturbingClipboard(item, [](std::function<void()> done) {
                ClipboardPaster::pasteAtCursorAwaiting(std::move(done));
            });
        };
        services.quickPasteLabels = [clipboard](const QList<ClipItemPtr>& items) {
            return QuickPaste::labels(items, *clipboard);
        };
        services.watchShortcuts = [](QObject* receiver, std::function<void()> changed) {
            ToolServices::current().observeShortcuts(receiver, std::move(changed));
        };
        services.gate = [privacy](std::function<QWidget*()> build, QWidget* gateParent) {
            return new LockGateView(OwnModule::clipboard, *privacy, std::move(build), gateParent);
        };
        return new FloatingClipboardView(*clipboard, FloatingClipboardState::shared(),
                                         std::move(services), parent);
    };
    auto makeKavoList = [clipboard, kavoList, kavoListSync, privacy](QWidget* parent) -> QWidget* {
        return new LockGateView(
            OwnModule::kavoList, *privacy,
            [clipboard, kavoList, kavoListSync]() -> QWidget* {
                FloatingKavoListServices services;
                services.deleteSynced = [kavoListSync](const QUuid& id) {
                    kavoListSync->deleteSyncedCopy(id);
                };
                services.isTrusted = [] {
                    return Platform::permissions().isAccessibilityTrusted();
                };
                services.closeAfterPaste = [clipboard] { return clipboard->closeAfterPaste(); };
                services.copy = [clipboard](const TextReplacement& item) {
                    const auto write = KavoListPaste::writer(item);
                    if (!write)
                        return false;
                    clipboard->pasteboard().clearContents();
                    (*write)(clipboard->pasteboard());
                    return true;
                };
                return new FloatingKavoListView(*kavoList, FloatingKavoListState::shared(),
                                                std::move(services));
            },
            parent);
    };
    return {FloatingToolID::clipboard,
            [makeClipboard, makeKavoList] {
                return new FloatingCollectionsView(makeClipboard, makeKavoList,
                                                   FloatingCollectionsState::shared());
            },
            {},
            {},
            {}};
}

// The Clipboard pane over the app's clipboard model. Its floating section stands above its
// switch, so it places both itself; the clipboard's lock section is handed in.
QWidget* clipboardPane()
{
    ClipboardSettings::Options options;
    options.floatingTool = RunKinds::hasFloatingTools();
    options.floatingToolSection = FloatingToolSettingsSection::forPage(SettingsTab::clipboard);
    options.privacySection =
        new PrivacyLockSection(ToolServices::model<PrivacyLockModel>(), OwnModule::clipboard);
    options.hotkeyText = [](HotkeyChoice choice) {
        return ToolServices::current().comboText(HotkeyChoices::keyCode(choice),
                                                 HotkeyChoices::modifiers(choice));
    };
    options.openShortcutText =
        ToolServices::current().defaultShortcutText(FloatingToolID::clipboard);
    options.applyModuleVisibility = [] { ToolServices::current().switchTurned(); };
    options.isTrusted = [] { return Platform::permissions().isAccessibilityTrusted(); };
    options.requestAccess = [] { ClipboardPaster::requestAccess(); };
    options.openAccessibilitySettings = [] { ClipboardPaster::openAccessibilitySettings(); };
    return new ClipboardSettings(clipboardModel(), std::move(options));
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::clipboard>()
{
    return withSwitch<ModelSwitch<clipboardModel, &ClipboardModel::isEnabledChanged>>(
        {.configure = configureCollectionWindow,
         .settingsPane = clipboardPane,
         .listPanel = clipboardListPanel});
}
