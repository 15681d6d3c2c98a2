#include "Clipboard/ClipboardModel.h"

#include "Clipboard/ClipboardPaster.h"

#include "AppSupport/AppStoreOverride.h"
#include "Clipboard/HotkeyCenter.h"
#include "ClipboardHistoryKit/ClipboardCloudSync.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QPointer>

namespace {

// True unless the key holds the Boolean false.
bool switchValue(const QString& key)
{
    const auto value = Platform::userDefaults().value(key);
    return !(value && value->isBool() && !value->toBool());
}

} // namespace

ClipboardModel::ClipboardModel(std::unique_ptr<ClipboardStore> container,
                               Platform::PasteboardBoard& pasteboard, QObject* parent)
    : QObject(parent), container_(std::move(container)), pasteboard_(pasteboard)
{
    auto& defaults = Platform::userDefaults();
    historyLimit_ = ClipboardHistoryLimits::fromRawValue(defaults.integer(historyLimitKey))
                        .value_or(ClipboardHistoryLimits::defaultLimit);
    storageLimits_ =
        ClipboardStorageLimits::load(defaults.data(storageLimitsKey).value_or(QByteArray()));
    const double stamp = defaults.doubleValue(historyLimitUpdatedAtKey);
    historyLimitUpdatedAt_ = stamp != 0 ? ClipDates::dateTime(stamp) : ClipDates::distantPast();
    hotkeyChoice_ = HotkeyChoices::fromStored(defaults.string(hotkeyChoiceKey));
    autoPasteEnabled_ = switchValue(autoPasteKey);
    closeAfterPaste_ = switchValue(closeAfterPasteKey);
    isEnabled_ = switchValue(enabledKey);

    monitor_ = std::make_unique<ClipboardMonitor>(pasteboard_);
    QPointer<ClipboardModel> self(this);
    monitor_->onChange = [self] {
        if (self)
            self->bumpGeneration();
    };
    monitor_->maximumFileBytes = [self]() -> qint64 {
        return self ? ClipboardStorageLimits::bytes(self->storageLimits_.maxCaptureMB) : 0;
    };
    monitor_->onTooLarge = [self](qint64 bytes) {
        if (self)
            self->dropCopy(DropReason::tooLarge, bytes);
    };
    monitor_->onProblem = [self](Platform::PasteboardBoard::Problem problem) {
        if (self)
            self->dropCopy(problem == Platform::PasteboardBoard::Problem::cannotOwn
                               ? DropReason::cannotOwn
                               : DropReason::tooManyTypes,
                           std::nullopt);
    };
    pasteboard_.setReadLimit(ClipboardStorageLimits::bytes(storageLimits_.maxCaptureMB));
    connect(container_.get(), &ClipboardStore::saveFailed, this,
            [this] { dropCopy(DropReason::notSaved, std::nullopt); });
    // The records the file held come back beside this run's: the limits apply to them all.
    connect(container_.get(), &ClipboardStore::fileOpened, this, [this] { prune(); });
    connect(container_.get(), &ClipboardStore::savingChanged, this, &ClipboardModel::changed);
    connect(container_.get(), &ClipboardStore::itemsChanged, this, [this] {
        emit historyChanged();
        emit changed();
    });

    purgeKnownSelfTestJunkIfNeeded();
    refreshStorageActivation();
    prune();
    applyAccess(true);
    // A history whose file could not be opened keeps this run's copies in memory only until
    // it opens; the window says so, as it does for a write that failed.
    if (container_->isWaitingForFile())
        dropCopy(DropReason::notSaved, std::nullopt);
}

ClipboardModel::~ClipboardModel()
{
    monitor_->stop();
    monitor_->onChange = nullptr;
}

void ClipboardModel::bumpGeneration()
{
    ++clipboardGeneration_;
    emit clipboardGenerationChanged();
    emit changed();
}

const std::optional<ClipPayload>& ClipboardModel::clipboardPayload() const
{
    // Also a change the monitor has not polled yet: a card's paste hint tells what the
    // clipboard holds now, not half a second ago.
    const PayloadKey key{clipboardGeneration_, pasteboard_.changeCount()};
    if (!payloadCache_ || payloadCache_->first != key)
        payloadCache_.emplace(key, ClipboardMonitor::captureToCompare(pasteboard_));
    return payloadCache_->second;
}

void ClipboardModel::setSidebar(std::optional<ClipFilter> sidebar)
{
    if (sidebar == sidebar_)
        return;
    sidebar_ = sidebar;
    emit changed();
}

QList<ClipboardStoredItem> ClipboardModel::storedItems() const
{
    QList<ClipboardStoredItem> result;
    result.reserve(items().size());
    for (const auto& item : items())
        result.append({item->uuid(), item->storedBytes(), item->isStarred(), item->createdAt()});
    return result;
}

void ClipboardModel::recordClip(const ClipPayload& payload, bool remote)
{
    // Neither the bump of the newest record nor the look for a repeat needs the whole history
    // in memory: the file is asked for what is not.
    const auto newest = container_->newest(1);
    const QDateTime now = Platform::clock().now();
    if (!newest.isEmpty() && newest.first()->matches(payload)) {
        newest.first()->setCreatedAt(now);
        return;
    }
    if (remote) {
        if (const ClipItemPtr found = remoteRepeat(payload)) {
            found->setCreatedAt(now);
            return;
        }
    }
    const ClipItemPtr record = ClipItem::make(payload);
    if (!storageLimits_.allowsCapture(record->storedBytes())) {
        dropCopy(DropReason::tooLarge, record->storedBytes());
        return;
    }
    container_->insert(record);
    prune();
}

ClipItemPtr ClipboardModel::remoteRepeat(const ClipPayload& payload)
{
    const auto repeats = [&payload](const ClipItem& item) {
        return payload.isRemoteRepeat(ClipKinds::storedKind(item.kind()), item.text(),
                                      item.remoteRepeatData());
    };
    // Rows on their way from the file are waited for: the file is not asked for them.
    if (container_->isReadingRest())
        container_->finishReading();
    ClipItemPtr found;
    for (const auto& item : container_->loaded()) {
        if (repeats(*item)) {
            found = item;
            break;
        }
    }
    if (container_->isRead())
        return found;
    // In memory are the newest records and those this run touched (which may be older than
    // some in the file): the newest repeat of the two wins, as in the whole list.
    QList<ClipKind> kinds;
    std::optional<qint64> bytes;
    switch (payload.kind()) {
    case ClipPayload::Case::text:
        kinds = {ClipKind::text, ClipKind::richText};
        break;
    case ClipPayload::Case::image:
        kinds = {ClipKind::image};
        bytes = payload.bytes().size();
        break;
    case ClipPayload::Case::gif:
        kinds = {ClipKind::gif};
        bytes = payload.bytes().size();
        break;
    case ClipPayload::Case::richText:
        kinds = {ClipKind::richText};
        break;
    }
    const auto newer = [&found](const ClipItem& item) {
        return !found || item.createdAt() > found->createdAt() ||
               (item.createdAt() == found->createdAt() && item.rowId() > found->rowId());
    };
    const ClipItemPtr inFile = container_->firstInFile(
        kinds, bytes, [&](const ClipItem& item) { return newer(item) && repeats(item); });
    return inFile ? inFile : found;
}

void ClipboardModel::dropCopy(DropReason reason, std::optional<qint64> bytes)
{
    if (reason == DropReason::tooLarge)
        Platform::log().info(QStringLiteral("clipboard"),
                             QStringLiteral("A copy of %1 bytes is too large to keep (over %2 MB); "
                                            "it is not recorded")
                                 .arg(bytes.value_or(0))
                                 .arg(storageLimits_.maxCaptureMB));
    if (bytes) {
        lastSkippedCaptureBytes_ = bytes;
        emit storageChanged();
        emit changed();
    }
    unshownDrop_ = reason;
    emit copyDropped(reason);
}

std::optional<QString> ClipboardModel::takeDropNotice()
{
    if (!unshownDrop_)
        return std::nullopt;
    return dropNotice(*std::exchange(unshownDrop_, std::nullopt));
}

void ClipboardModel::noteForgottenDeletions()
{
    unshownDrop_ = DropReason::deletionsForgotten;
    emit copyDropped(DropReason::deletionsForgotten);
}

std::optional<QString> ClipboardModel::unsavedNotice() const
{
    if (!container_->isKeepingUnsaved())
        return std::nullopt;
    const int copies = container_->unsavedCopies();
    const QString what = copies == 1  ? QStringLiteral("1 copy is")
                         : copies > 1 ? QStringLiteral("%1 copies are").arg(copies)
                                      : QStringLiteral("Changes are");
    return what + (container_->isWaitingForRoom() ? QStringLiteral(" waiting for room on the disk")
                                                  : QStringLiteral(" waiting to be saved"));
}

void ClipboardModel::setMisnamedPeerFiles(int count)
{
    if (count == misnamedPeerFiles_)
        return;
    misnamedPeerFiles_ = count;
    emit misnamedPeerFilesChanged();
}

QString ClipboardModel::dropNotice(DropReason reason)
{
    switch (reason) {
    case DropReason::tooLarge:
        return tr("Copy too large to keep");
    case DropReason::notSaved:
        return tr("Clipboard history could not be saved");
    case DropReason::deletionsForgotten:
        return tr("Deleted copies may come back from other devices");
    case DropReason::cannotOwn:
        return tr("The clipboard could not be taken: pastes may be wrong");
    case DropReason::tooManyTypes:
        return tr("Copy offering too many types not kept");
    }
    return {};
}

void ClipboardModel::prune()
{
    const qint64 countLimit = ClipboardHistoryLimits::count(historyLimit_);
    const qint64 totalLimit = ClipboardStorageLimits::bytes(storageLimits_.maxTotalMB);
    const bool enforce = storageActivation_.isActive();
    // While the older records are not all in memory, the file works the plan out.
    std::optional<ClipboardStoragePolicy::Plan> inFile;
    if (!container_->isRead())
        inFile = container_->planInFile(countLimit, totalLimit, enforce);
    const auto plan =
        inFile ? *inFile
               : ClipboardStoragePolicy::plan(storedItems(), countLimit, totalLimit, enforce);
    if (!plan.remove.isEmpty()) {
        QList<ClipItemPtr> remove;
        // Records the file planned away are brought in alone, not the whole history.
        for (const auto& item : container_->recordsWithUuids(plan.remove)) {
            if (!item->isStarred())
                remove << item;
        }
        container_->remove(remove);
    }
    if (plan != storageStatus_) {
        storageStatus_ = plan;
        emit storageChanged();
        emit changed();
    }
}

void ClipboardModel::refreshStorageActivation()
{
    ClipboardStoragePolicy::Activation next;
    if (AppStoreOverride::isOverridden()) {
        next = ClipboardStoragePolicy::Activation::active();
    } else {
        auto& defaults = Platform::userDefaults();
        const qint64 countLimit = ClipboardHistoryLimits::count(historyLimit_);
        const qint64 totalLimit = ClipboardStorageLimits::bytes(storageLimits_.maxTotalMB);
        const bool alreadyActive = defaults.boolValue(totalActivatedKey);
        std::optional<ClipboardStoragePolicy::Plan> countOnly;
        std::optional<ClipboardStoragePolicy::Plan> enforced;
        std::optional<qint64> bytes;
        if (!alreadyActive && !container_->isRead()) {
            if (auto inFile = container_->storageInFile(countLimit, totalLimit)) {
                countOnly = std::move(inFile->countOnly);
                enforced = std::move(inFile->enforced);
                bytes = inFile->bytes;
            }
        }
        if (alreadyActive)
            next = ClipboardStoragePolicy::Activation::active();
        else if (countOnly && enforced && bytes)
            next = ClipboardStoragePolicy::activation(*countOnly, *enforced, *bytes);
        else
            next = ClipboardStoragePolicy::activation(storedItems(), countLimit, totalLimit,
                                                      alreadyActive);
        if (next.isActive())
            defaults.setBool(totalActivatedKey, true);
    }
    if (next != storageActivation_) {
        storageActivation_ = next;
        emit storageChanged();
        emit changed();
    }
}

void ClipboardModel::approveStorageLimit()
{
    Platform::userDefaults().setBool(totalActivatedKey, true);
    if (!storageActivation_.isActive()) {
        storageActivation_ = ClipboardStoragePolicy::Activation::active();
        emit storageChanged();
        emit changed();
    }
    prune();
}

void ClipboardModel::setHistoryLimit(ClipboardHistoryLimit limit)
{
    if (limit == historyLimit_)
        return;
    historyLimit_ = limit;
    auto& defaults = Platform::userDefaults();
    defaults.setInteger(historyLimitKey, ClipboardHistoryLimits::count(limit));
    emit changed();
    if (isApplyingRemoteHistoryLimit_)
        return;
    historyLimitUpdatedAt_ = Platform::clock().now();
    defaults.setDouble(historyLimitUpdatedAtKey, ClipDates::seconds(historyLimitUpdatedAt_));
    prune();
}

void ClipboardModel::applyRemoteHistoryLimit(ClipboardHistoryLimit limit,
                                             const QDateTime& updatedAt)
{
    isApplyingRemoteHistoryLimit_ = true;
    setHistoryLimit(limit);
    isApplyingRemoteHistoryLimit_ = false;
    historyLimitUpdatedAt_ = updatedAt;
    Platform::userDefaults().setDouble(historyLimitUpdatedAtKey, ClipDates::seconds(updatedAt));
    emit changed();
    prune();
}

void ClipboardModel::setStorageLimits(const ClipboardStorageLimits& limits)
{
    if (limits == storageLimits_)
        return;
    storageLimits_ = limits;
    pasteboard_.setReadLimit(ClipboardStorageLimits::bytes(limits.maxCaptureMB));
    Platform::userDefaults().setData(storageLimitsKey, limits.save());
    emit storageChanged();
    emit changed();
    refreshStorageActivation();
    prune();
}

void ClipboardModel::clearHistory()
{
    QList<ClipItemPtr> remove;
    QList<QUuid> ids;
    for (const auto& item : items()) {
        if (!item->isStarred()) {
            remove << item;
            ids << item->uuid();
        }
    }
    if (remove.isEmpty())
        return;
    container_->remove(remove);
    emit itemsDeleted(ids);
}

void ClipboardModel::requestClearHistory()
{
    if (!authorizeClear) {
        clearHistory();
        return;
    }
    QPointer<ClipboardModel> self(this);
    authorizeClear([self](bool allowed) {
        if (self && allowed)
            self->clearHistory();
    });
}

void ClipboardModel::remove(const ClipItemPtr& item)
{
    // A copy still on its way to the file (a picture being written, or one kept on a full disk)
    // is in the history all the same.
    if (!item || (!item->isInserted() && !container_->loaded().contains(item)))
        return;
    const QUuid id = item->uuid();
    container_->remove(item);
    emit itemsDeleted({id});
}

void ClipboardModel::recopy(const ClipItemPtr& item)
{
    if (!item)
        return;
    switch (item->kind()) {
    case ClipKind::text:
        monitor_->copyText(item->text());
        break;
    case ClipKind::image:
        if (const auto data = item->imageData())
            monitor_->copyImage(*data);
        break;
    case ClipKind::gif:
        if (const auto data = item->imageData())
            monitor_->copyGif(*data);
        break;
    case ClipKind::richText:
        if (const auto rich = item->richTextData()) {
            monitor_->writeAsSelf([&](Platform::PasteboardBoard& board) {
                ClipboardMonitor::writeRichText(*rich, item->text(), board);
            });
        }
        break;
    }
}

void ClipboardModel::write(const ClipItem& item, Platform::PasteboardBoard& pasteboard)
{
    switch (item.kind()) {
    case ClipKind::text:
        pasteboard.setString(item.text());
        break;
    case ClipKind::image:
        if (const auto data = item.imageData())
            pasteboard.setData(*data, ClipboardMonitor::imageType(*data));
        break;
    case ClipKind::gif:
        if (const auto data = item.imageData())
            pasteboard.setData(*data, ClipboardMonitor::gifType);
        break;
    case ClipKind::richText:
        if (const auto rich = item.richTextData())
            ClipboardMonitor::writeRichText(*rich, item.text(), pasteboard);
        break;
    }
}

void ClipboardModel::pasteWithoutDisturbingClipboard(
    const std::function<void(Platform::PasteboardBoard&)>& write, PasteStep paste,
    std::function<void()> done)
{
    monitor_->isWritingSelf = true;
    // The user's content is kept from what the pasteboard has read already; a read still
    // under way gets a short while, then the paste goes ahead without putting it back.
    QPointer<ClipboardModel> self(this);
    QElapsedTimer asked;
    asked.start();
    pasteboard_.whenContentRead(
        keepDeadlineMilliseconds, this, [self, write, paste, done, asked](bool read) {
            if (!self)
                return;
            std::optional<QList<Platform::PasteboardItem>> kept;
            if (!read) {
                Platform::log().info(QStringLiteral("clipboard"),
                                     QStringLiteral("The clipboard was not read in time; the paste "
                                                    "goes ahead and leaves the pasted item there"));
            } else {
                kept = ClipboardMonitor::restorableItems(self->monitor_->snapshotItems());
                if (!kept)
                    Platform::log().info(QStringLiteral("clipboard"),
                                         QStringLiteral("The clipboard's content is too large to "
                                                        "keep; the paste leaves the pasted item "
                                                        "there"));
            }
            Platform::log().info(
                QStringLiteral("clipboard"),
                QStringLiteral("Paste starts %1 ms after it was asked for").arg(asked.elapsed()));
            self->pasteKeeping(std::move(kept), write, paste, done);
        });
}

void ClipboardModel::pasteKeeping(std::optional<QList<Platform::PasteboardItem>> kept,
                                  const std::function<void(Platform::PasteboardBoard&)>& write,
                                  PasteStep paste, std::function<void()> done)
{
    const auto finish = [done] {
        if (done)
            done();
    };
    const auto putBack = [this, kept] {
        if (kept) {
            pasteboard_.clearContents();
            if (!kept->isEmpty())
                pasteboard_.writeItems(*kept);
        }
        monitor_->lastChangeCount = pasteboard_.changeCount();
        monitor_->isWritingSelf = false;
        if (monitor_->onChange)
            monitor_->onChange();
    };
    pasteboard_.clearContents();
    write(pasteboard_);
    if (pasteboard_.types().isEmpty()) {
        putBack();
        finish();
        return;
    }
    const qint64 written = pasteboard_.changeCount();
    QPointer<ClipboardModel> self(this);
    paste([self, written, putBack, finish] {
        ClipboardPaster::wait(restoreDelayMilliseconds, [self, written, putBack, finish] {
            if (!self) {
                finish();
                return;
            }
            if (self->pasteboard_.changeCount() == written) {
                putBack();
            } else {
                // The copy made meanwhile is recorded by the poll that follows.
                self->monitor_->lastChangeCount = written;
                self->monitor_->isWritingSelf = false;
                self->monitor_->pollSoon();
            }
            finish();
        });
    });
}

void ClipboardModel::pasteWithoutDisturbingClipboard(const ClipItemPtr& item, PasteStep paste,
                                                     std::function<void()> done)
{
    if (!item) {
        if (done)
            done();
        return;
    }
    pasteWithoutDisturbingClipboard(
        [item](Platform::PasteboardBoard& board) { write(*item, board); }, std::move(paste),
        std::move(done));
}

void ClipboardModel::purgeKnownSelfTestJunkIfNeeded()
{
    if (AppStoreOverride::isOverridden())
        return;
    auto& defaults = Platform::userDefaults();
    if (defaults.boolValue(purgedSelfTestJunkKey))
        return;
    const auto isJunk = [](const ClipItem& item) {
        return item.kind() == ClipKind::text && !item.isStarred() &&
               item.text() == ClipboardCloudSync::selfTestJunkText;
    };
    if (container_->isReadingRest())
        container_->finishReading();
    QList<ClipItemPtr> junk;
    for (const auto& item : container_->loaded()) {
        if (isJunk(*item))
            junk << item;
    }
    // Those in the file are brought in one by one, so the rest stays unread.
    while (const ClipItemPtr inFile =
               container_->firstInFile({ClipKind::text}, std::nullopt, isJunk))
        junk << inFile;
    container_->remove(junk);
    defaults.setBool(purgedSelfTestJunkKey, true);
}

void ClipboardModel::performExternalWriteRoundTripForTesting(const QByteArray& data,
                                                             const QString& type)
{
    monitor_->isWritingSelf = true;
    const auto snapshot = monitor_->snapshotItems();
    pasteboard_.clearContents();
    pasteboard_.setData(data, type);
    pasteboard_.clearContents();
    if (!snapshot.isEmpty())
        pasteboard_.writeItems(snapshot);
    monitor_->lastChangeCount = pasteboard_.changeCount();
    monitor_->isWritingSelf = false;
    bumpGeneration();
}

void ClipboardModel::setAutoPasteEnabled(bool enabled)
{
    const bool differs = enabled != autoPasteEnabled_;
    autoPasteEnabled_ = enabled;
    Platform::userDefaults().setBool(autoPasteKey, enabled);
    if (differs)
        emit changed();
}

void ClipboardModel::setCloseAfterPaste(bool close)
{
    const bool differs = close != closeAfterPaste_;
    closeAfterPaste_ = close;
    Platform::userDefaults().setBool(closeAfterPasteKey, close);
    if (differs)
        emit changed();
}

void ClipboardModel::setEnabled(bool enabled)
{
    if (enabled == isEnabled_)
        return;
    isEnabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    if (enabled)
        start();
    else
        stopAccess();
    emit isEnabledChanged();
    emit changed();
    if (onShortcutsNeedRegistering)
        onShortcutsNeedRegistering();
}

void ClipboardModel::applyAccess(bool allowed)
{
    if (allowed && isEnabled_)
        start();
    else
        stopAccess();
}

void ClipboardModel::start()
{
    QPointer<ClipboardModel> self(this);
    monitor_->start([self](const ClipPayload& payload, bool remote) {
        if (!self)
            return;
        self->payloadCache_.emplace(
            PayloadKey{self->clipboardGeneration_, self->pasteboard_.changeCount()}, payload);
        self->recordClip(payload, remote);
    });
    registerHotkey();
}

void ClipboardModel::stopAccess()
{
    monitor_->stop();
    HotkeyCenter::shared().release();
}

void ClipboardModel::registerHotkey()
{
    setHotkeyRegistrationFailed(!HotkeyCenter::shared().registerChoice(hotkeyChoice_));
}

void ClipboardModel::setHotkeyRegistrationFailed(bool failed)
{
    if (failed == hotkeyRegistrationFailed_)
        return;
    hotkeyRegistrationFailed_ = failed;
    emit hotkeyRegistrationFailedChanged();
    emit changed();
}

void ClipboardModel::setHotkeyChoice(HotkeyChoice choice)
{
    const bool differs = choice != hotkeyChoice_;
    hotkeyChoice_ = choice;
    Platform::userDefaults().setString(hotkeyChoiceKey, HotkeyChoices::rawValue(choice));
    if (differs)
        emit changed();
    if (isEnabled_)
        registerHotkey();
    if (onShortcutsNeedRegistering)
        onShortcutsNeedRegistering();
}
