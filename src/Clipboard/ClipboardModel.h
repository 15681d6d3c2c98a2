#pragma once

// The clipboard history: turns each captured copy into a record (or a bump of one), keeps the
// history within its count and size limits, writes records back to the pasteboard, adopts a
// history length from another device, and holds the clipboard's settings and its switch, each
// read once from the standard user defaults and written whenever it changes.
//
// The app model makes one on the store and the general pasteboard (a private named one in
// test-isolation runs) and hands it to the panels, quick paste and sync. Main thread only.

#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipboardMonitor.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/HotkeyChoice.h"
#include "ClipboardHistoryKit/ClipValues.h"
#include "ClipboardHistoryKit/ClipboardStorage.h"
#include "Platform/Pasteboard.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ClipboardModel : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("clipboard.enabled");
    static inline const QString autoPasteKey = QStringLiteral("clipboard.autoPaste");
    static inline const QString closeAfterPasteKey = QStringLiteral("clipboard.closeAfterPaste");
    static inline const QString historyLimitKey = QStringLiteral("history.limit");
    static inline const QString historyLimitUpdatedAtKey =
        QStringLiteral("history.limit.updatedAt");
    static inline const QString hotkeyChoiceKey = QStringLiteral("hotkey.choice");
    static inline const QString purgedSelfTestJunkKey =
        QStringLiteral("clipboard.purgedSelfTestJunk.v1");
    static inline const QString storageLimitsKey = QStringLiteral("clipboard.storageLimits");
    static inline const QString totalActivatedKey =
        QStringLiteral("clipboard.storageLimits.totalActivated");

    ClipboardModel(std::unique_ptr<ClipboardStore> container, Platform::PasteboardBoard& pasteboard,
                   QObject* parent = nullptr);
    ~ClipboardModel() override;

    ClipboardStore& container() const { return *container_; }
    ClipboardMonitor& monitor() const { return *monitor_; }
    Platform::PasteboardBoard& pasteboard() const { return pasteboard_; }
    // Every record, newest first (waits for the older records while they are still being
    // read at start).
    const QList<ClipItemPtr>& items() const { return container_->items(); }
    // The newest records and the size of the history, without waiting for the older records.
    QList<ClipItemPtr> newest(int count) const { return container_->newest(count); }
    qsizetype count() const { return container_->count(); }

    std::optional<ClipFilter> sidebar() const { return sidebar_; }
    void setSidebar(std::optional<ClipFilter> sidebar);
    ClipboardHistoryLimit historyLimit() const { return historyLimit_; }
    void setHistoryLimit(ClipboardHistoryLimit limit);
    const ClipboardStorageLimits& storageLimits() const { return storageLimits_; }
    void setStorageLimits(const ClipboardStorageLimits& limits);
    const ClipboardStoragePolicy::Activation& storageActivation() const
    {
        return storageActivation_;
    }
    const ClipboardStoragePolicy::Plan& storageStatus() const { return storageStatus_; }
    std::optional<qint64> lastSkippedCaptureBytes() const { return lastSkippedCaptureBytes_; }
    // Why the latest copy that should have been recorded was not, or (`deletionsForgotten`) why
    // copies deleted here may come back; each emits `copyDropped` once, which the clipboard
    // window shows as a notice.
    enum class DropReason { tooLarge, notSaved, deletionsForgotten, cannotOwn, tooManyTypes };
    static QString dropNotice(DropReason reason);
    // The notice of the latest drop that no window has shown yet; taking it marks it shown.
    std::optional<QString> takeDropNotice();
    // The list of deleted copies did not read: told in the clipboard window once, as a drop is.
    void noteForgottenDeletions();
    // What the clipboard windows show for as long as copies wait to be written (a full disk):
    // how many, and what for; none once everything is in the file.
    std::optional<QString> unsavedNotice() const;
    // Peers' sync files the last pass could not read for names that are not UTF-8, said in the
    // window; set by the sync.
    int misnamedPeerFiles() const { return misnamedPeerFiles_; }
    void setMisnamedPeerFiles(int count);
    const QDateTime& historyLimitUpdatedAt() const { return historyLimitUpdatedAt_; }
    HotkeyChoice hotkeyChoice() const { return hotkeyChoice_; }
    // Every assignment, also of the current choice, stores it and registers it anew.
    void setHotkeyChoice(HotkeyChoice choice);
    int clipboardGeneration() const { return clipboardGeneration_; }
    // What the pasteboard holds now, as a payload to tell items by (a rich text's plain text is
    // only the copying app's own: `ClipboardMonitor::captureToCompare`), read once per change
    // of the pasteboard. Cheap to ask again, so views and labels ask this instead of reading
    // the pasteboard.
    const std::optional<ClipPayload>& clipboardPayload() const;
    bool hotkeyRegistrationFailed() const { return hotkeyRegistrationFailed_; }
    bool autoPasteEnabled() const { return autoPasteEnabled_; }
    void setAutoPasteEnabled(bool enabled);
    bool closeAfterPaste() const { return closeAfterPaste_; }
    void setCloseAfterPaste(bool close);
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);

    void recordClip(const ClipPayload& payload, bool remote);
    void prune();
    void refreshStorageActivation();
    void approveStorageLimit();
    void applyRemoteHistoryLimit(ClipboardHistoryLimit limit, const QDateTime& updatedAt);
    // Deletes every unpinned record.
    void clearHistory();
    // What the "Clear History" controls call: clears once `authorizeClear` allows it (the
    // privacy lock asks for the password while the history is locked), at once without one.
    // A refusal clears nothing.
    void requestClearHistory();
    std::function<void(std::function<void(bool allowed)>)> authorizeClear;
    // Deletes one record (the panels' delete).
    void remove(const ClipItemPtr& item);
    void recopy(const ClipItemPtr& item);
    static void write(const ClipItem& item, Platform::PasteboardBoard& pasteboard);

    // A paste that leaves the user's clipboard as it was: keeps the pasteboard's items, puts
    // `write`'s content there, runs `paste` (which calls its argument once done) and 0.35 s
    // later puts the kept items back, unless something else was copied meanwhile (that copy
    // then stays and is recorded). Nothing is captured in between. A writer that writes
    // nothing gets the kept items back at once and no paste. `done` runs at the very end.
    using PasteStep = std::function<void(std::function<void()> done)>;
    static constexpr int restoreDelayMilliseconds = 350;
    // How long the paste waits for the user's clipboard to be read before it goes ahead
    // without putting it back.
    static constexpr int keepDeadlineMilliseconds = 250;
    void
    pasteWithoutDisturbingClipboard(const std::function<void(Platform::PasteboardBoard&)>& write,
                                    PasteStep paste, std::function<void()> done = {});
    void pasteWithoutDisturbingClipboard(const ClipItemPtr& item, PasteStep paste,
                                         std::function<void()> done = {});
    // With true: monitor and hot key as the switch says; with false: both stopped.
    void applyAccess(bool allowed);

    void performExternalWriteRoundTripForTesting(const QByteArray& data, const QString& type);

    // Asked to register the global shortcuts again after the switch or the hot key changed
    // (the app connects the global shortcuts, which live above this folder).
    std::function<void()> onShortcutsNeedRegistering;

signals:
    void changed();
    void misnamedPeerFilesChanged();
    void historyChanged();
    void isEnabledChanged();
    void clipboardGenerationChanged();
    void hotkeyRegistrationFailedChanged();
    void storageChanged();
    // Records left the history by a delete or a clear (not by pruning).
    void itemsDeleted(const QList<QUuid>& ids);
    void copyDropped(DropReason reason);

private:
    void purgeKnownSelfTestJunkIfNeeded();
    void start();
    void stopAccess();
    void registerHotkey();
    void setHotkeyRegistrationFailed(bool failed);
    void bumpGeneration();
    QList<ClipboardStoredItem> storedItems() const;
    // The newest record a copy from another device repeats.
    ClipItemPtr remoteRepeat(const ClipPayload& payload);
    void dropCopy(DropReason reason, std::optional<qint64> bytes);
    void pasteKeeping(std::optional<QList<Platform::PasteboardItem>> kept,
                      const std::function<void(Platform::PasteboardBoard&)>& write, PasteStep paste,
                      std::function<void()> done);

    std::unique_ptr<ClipboardStore> container_;
    Platform::PasteboardBoard& pasteboard_;
    std::unique_ptr<ClipboardMonitor> monitor_;
    std::optional<ClipFilter> sidebar_ = ClipFilter::all;
    ClipboardHistoryLimit historyLimit_ = ClipboardHistoryLimits::defaultLimit;
    bool isApplyingRemoteHistoryLimit_ = false;
    ClipboardStorageLimits storageLimits_;
    ClipboardStoragePolicy::Activation storageActivation_;
    ClipboardStoragePolicy::Plan storageStatus_;
    std::optional<qint64> lastSkippedCaptureBytes_;
    std::optional<DropReason> unshownDrop_;
    QDateTime historyLimitUpdatedAt_;
    HotkeyChoice hotkeyChoice_ = HotkeyChoice::commandShiftV;
    int clipboardGeneration_ = 0;
    int misnamedPeerFiles_ = 0;
    using PayloadKey = std::pair<int, qint64>; // generation, change count
    mutable std::optional<std::pair<PayloadKey, std::optional<ClipPayload>>> payloadCache_;
    bool hotkeyRegistrationFailed_ = false;
    bool autoPasteEnabled_ = true;
    bool closeAfterPaste_ = true;
    bool isEnabled_ = true;
};
