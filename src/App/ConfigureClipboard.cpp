#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "Clipboard/ClipboardListView.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Clipboard/FloatingCollectionsView.h"
#include "Clipboard/QuickPaste.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "KavoList/FloatingKavoListView.h"
#include "KavoList/KavoListListView.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPanelController.h"
#include "KavoList/KavoListSync.h"
#include "Navigation/GlobalShortcuts.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/System.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockModel.h"

namespace FloatingToolsSetup {

// The collection window of the clipboard host: the floating clipboard behind the clipboard's
// lock, and the Kavo List tab. The tab switch follows both features' switches.
FloatingTools::Wiring configureClipboard(AppModel& model)
{
    ClipboardModel* clipboard = &model.clipboard();
    KavoListModel* kavoList = &model.kavoList();
    PrivacyLockModel* privacy = &model.privacy();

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

    // The list panel of the builds with one icon per tool, behind the same lock.
    ClipboardPanelController::shared().makeContent = [clipboard, privacy](QObject*) -> QWidget* {
        return new LockGateView(OwnModule::clipboard, *privacy, [clipboard]() -> QWidget* {
            ClipboardListView::Actions actions;
            actions.hide = [] { ClipboardPanelController::shared().hide(); };
            actions.openSettings = [] {
                FloatingSettingsOpener::current().open(SettingsTab::clipboard, std::nullopt);
            };
            actions.showUsageHints = [] { return AppModel::shared().showUsageHints(); };
            actions.pasteAtCursor = [] { ClipboardPaster::pasteAtCursor(); };
            return new ClipboardListView(*clipboard, std::move(actions));
        });
    };

    // KavoList's list panel of the same builds, behind KavoList's lock.
    KavoListPanelController::shared().makeContent = [kavoList, privacy](QObject*) -> QWidget* {
        return new LockGateView(OwnModule::kavoList, *privacy, [kavoList]() -> QWidget* {
            KavoListListView::Actions actions;
            actions.hide = [] { KavoListPanelController::shared().hide(); };
            actions.openSettings = [] {
                FloatingSettingsOpener::current().open(SettingsTab::kavoList, std::nullopt);
            };
            actions.showUsageHints = [] { return AppModel::shared().showUsageHints(); };
            return new KavoListListView(*kavoList, std::move(actions));
        });
    };

    auto makeClipboard = [clipboard, privacy, kavoList](QWidget* parent) -> QWidget* {
        FloatingClipboardServices services;
        services.saveToKavoList = [kavoList](const ClipItemPtr& item) {
            return kavoList->save(*item) == KavoListModel::SaveResult::saved;
        };
        services.isTrusted = [] { return Platform::System::isAccessibilityTrusted(); };
        services.paste = [clipboard](const ClipItemPtr& item) {
            clipboard->pasteWithoutDisturbingClipboard(item, [](std::function<void()> done) {
                ClipboardPaster::pasteAtCursorAwaiting(std::move(done));
            });
        };
        services.quickPasteLabels = [clipboard](const QList<ClipItemPtr>& items) {
            return QuickPaste::labels(items, *clipboard);
        };
        services.watchShortcuts = [](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&GlobalShortcuts::shared(), &GlobalShortcuts::changed, receiver,
                             std::move(changed));
        };
        services.gate = [privacy](std::function<QWidget*()> build, QWidget* gateParent) {
            return new LockGateView(OwnModule::clipboard, *privacy, std::move(build), gateParent);
        };
        return new FloatingClipboardView(*clipboard, FloatingClipboardState::shared(),
                                         std::move(services), parent);
    };
    // The Kavo List tab, behind KavoList's own lock.
    KavoListSync* kavoListSync = &model.kavoListSync();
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

} // namespace FloatingToolsSetup
