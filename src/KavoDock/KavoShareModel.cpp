#include "KavoDock/KavoShareModel.h"

#include "AppSupport/LaunchLog.h"
#include "KavoDock/KavoDockPromises.h"
#include "KavoDock/KavoSharePromise.h"
#include "Platform/Bundle.h"
#include "Platform/Clock.h"
#include "Platform/FolderEvents.h"
#include "Platform/Log.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SyncFolderKit/SyncHealth.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace {

const QString quoteOpen = QStringLiteral("\u201C");
const QString quoteClose = QStringLiteral("\u201D");
const QString tryAgain =
    QStringLiteral(" couldn't be added to Kavo Share. Make sure the sync folder is available and "
                   "try again.");

// A peer's name or origin as a log line may carry it: its control characters could forge
// lines of their own.
QString printable(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return text;
}

} // namespace

std::optional<QString> KavoShareRoot::root()
{
    return SyncStorage::shared().directory(KavoShareModel::folderName);
}

KavoShareStore KavoShareModel::defaultStore()
{
    return KavoShareStore(
        []() -> std::optional<QString> { return KavoShareRoot::current().root(); });
}

KavoShareModel::KavoShareModel(QString deviceName) : KavoShareModel(defaultStore(), deviceName) {}

KavoShareModel::KavoShareModel(KavoShareStore store, QString deviceName, QObject* parent)
    : QObject(parent), store_(std::move(store)), deviceName_(std::move(deviceName))
{
    LaunchLog::record(QStringLiteral("KavoShareModel.init"));
}

KavoShareModel::~KavoShareModel()
{
    // Work that is nearly done may finish; work stuck on the sync folder is left behind, so the
    // end of the run waits a bounded time at most.
    workPool().waitForDone(quitWaitMilliseconds);
    downloadPool().waitForDone(quitWaitMilliseconds);
}

// The pools are made once and never destroyed: a pool's destructor waits for its threads
// without a bound, and at exit that would hold up the quit behind a sync folder that hangs.
QThreadPool& KavoShareModel::workPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("Kavo Share"));
        // An add or a removal never waits behind a slow listing; refreshes never overlap.
        made->setMaxThreadCount(2);
        // Its threads stay: one made again for each resting listing would wake the app twice
        // more.
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

QThreadPool& KavoShareModel::downloadPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("Kavo Share downloads"));
        made->setMaxThreadCount(4);
        return made;
    }();
    return *pool;
}

void KavoShareModel::waitForWorkForTesting()
{
    workPool().waitForDone();
    downloadPool().waitForDone();
}

QString KavoShareModel::copyOutFolder()
{
    const QString bundle = Platform::installed().bundle
                               ? Platform::bundle().identifier().value_or(QString())
                               : QString();
    return Platform::paths().cacheHome() + u'/' +
           (bundle.isEmpty() ? QStringLiteral("com.varnoli.tolvane") : bundle) +
           QStringLiteral("/KavoShareOut");
}

void KavoShareModel::start()
{
    LaunchLog::record(QStringLiteral("KavoShareModel.start"));
    if (timer_)
        return;
    if (!active_) {
        active_ = true;
        emit changed();
    }
    ++cleanUpsStarted_;
    // Partial copies go only while nothing is being shared: at launch, a copy that a killed run
    // left behind.
    workPool().start([store = store_, device = deviceName_, now = Platform::clock().now(),
                      partials = sharing_.isEmpty()] {
        store.removeUnfinishedShares(device, unfinishedShareLifetime, now);
        if (partials)
            store.removePartialCopies(device);
    });
    refresh();
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(refreshIntervalMilliseconds);
    connect(timer_.get(), &QTimer::timeout, this, &KavoShareModel::refresh);
    timer_->start();
}

void KavoShareModel::stop()
{
    LaunchLog::record(QStringLiteral("KavoShareModel.stop"));
    timer_.reset();
    unfollow();
    refreshAgain_ = false;
    const bool changes = active_ || !items_.isEmpty();
    active_ = false;
    items_.clear();
    arriving_.clear();
    // No listing comes any more to bring what was being shared.
    const bool settled = !settling_.isEmpty();
    settle(std::numeric_limits<int>::max());
    if (changes || settled)
        emit changed();
}

void KavoShareModel::refresh()
{
    const qint64 now = Platform::clock().monotonicMilliseconds();
    if (refreshing_) {
        if (now - refreshStartedAt_ < refreshGiveUpMilliseconds)
            return;
        // The file system holds that listing (a hung mount): it is given up, so the share
        // goes on listing once the folder answers again.
        Platform::log().warning(logCategory,
                                QStringLiteral("a listing of the share did not come back within "
                                               "%1 s; starting another")
                                    .arg(refreshGiveUpMilliseconds / 1000));
    }
    refreshing_ = true;
    refreshAgain_ = false;
    refreshStartedAt_ = now;
    ++refreshesStarted_;
    workPool().start([self = QPointer(this), store = store_, device = deviceName_,
                      generation = listingGeneration_, started = refreshesStarted_] {
        Listing listing;
        for (const KavoShareStore::Upload& upload : store.confirmUploads(device))
            if (upload.second && SyncHealth::isQuotaError(*upload.second))
                listing.full = true;
        listing.itemsFolder = store.itemsFolder();
        listing.records = store.list(&listing.refused, &listing.folders);
        for (const KavoShareRecord& record : listing.records)
            if (record.uploaded && !store.hasCompleteContent(record))
                listing.arriving.insert(record.id);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, listing, generation, started] {
                if (self)
                    self->takeListing(listing, generation, started);
            },
            Qt::QueuedConnection);
    });
}

void KavoShareModel::takeListing(Listing listing, quint64 generation, int started)
{
    if (started != refreshesStarted_)
        return; // a listing given up on; a later one is under way
    refreshing_ = false;
    if (active_) {
        follow(listing.itemsFolder.value_or(QString()), listing.folders);
        if (refreshAgain_)
            QMetaObject::invokeMethod(this, &KavoShareModel::refresh, Qt::QueuedConnection);
    }
    for (auto it = removing_.begin(); it != removing_.end();) {
        if (it->has_value() && **it < started) {
            it = removing_.erase(it); // this listing began after the folder was gone
        } else {
            listing.records.removeIf([&](const KavoShareRecord& r) { return r.id == it.key(); });
            ++it;
        }
    }
    for (const QString& refusal : listing.refused)
        if (!refusalsLogged_.contains(refusal)) {
            refusalsLogged_.insert(refusal);
            Platform::log().warning(logCategory, QStringLiteral("skipped ") + refusal);
        }
    // A listing that ends after `stop` is dropped: the column shows nothing while inactive.
    if (!active_ || generation != listingGeneration_)
        return;
    bool changes = false;
    if (listing.records != items_) {
        QSet<QUuid> known;
        for (const KavoShareRecord& r : items_)
            known.insert(r.id);
        for (const KavoShareRecord& r : listing.records)
            if (!known.contains(r.id) && r.origin != deviceName_)
                Platform::log().info(logCategory, QStringLiteral("listed %1 \u201C%2\u201D from %3")
                                                      .arg(KavoShareRecord::kindName(r.kind),
                                                           printable(r.name), printable(r.origin)));
        items_ = listing.records;
        changes = true;
    }
    if (listing.arriving != arriving_) {
        arriving_ = listing.arriving;
        changes = true;
    }
    if (listing.full != waitingForSpace_) {
        waitingForSpace_ = listing.full;
        changes = true;
    }
    pace();
    if (!settling_.isEmpty()) {
        const qsizetype before = sharing_.size();
        settle(started);
        changes = changes || sharing_.size() != before;
    }
    if (changes)
        emit changed();
}

void KavoShareModel::settle(int started)
{
    for (auto it = settling_.begin(); it != settling_.end();) {
        if (started < it->first) {
            ++it;
            continue;
        }
        for (const QString& name : it->second)
            sharing_.removeOne(name);
        it = settling_.erase(it);
    }
}

void KavoShareModel::refreshSoon()
{
    if (!active_)
        return;
    if (refreshing_)
        refreshAgain_ = true;
    else
        refresh();
}

void KavoShareModel::follow(const QString& itemsFolder, const QStringList& folders)
{
    Platform::FolderEvents* events = Platform::installed().folderEvents.get();
    if (!events || itemsFolder.isEmpty()) {
        unfollow();
        return;
    }
    const QPointer self(this);
    // What changed between the listing's look at a folder and the start of its watch tells
    // nothing: a folder followed anew is listed once more.
    bool followedAnew = false;
    // A folder the kernel would not follow is asked again at the next listing.
    if (itemsFolder != followedItemsFolder_ || !itemsWatch_) {
        followedAnew = true;
        unfollow();
        followedItemsFolder_ = itemsFolder;
        itemsWatch_ = events->watch(itemsFolder, [self](const Platform::FolderEventBatch& batch) {
            if (!self)
                return;
            // The folder went (the sync folder moved): the next listing follows it anew.
            if (batch.rootChanged)
                self->followedItemsFolder_.clear();
            self->refreshSoon();
        });
    }
    for (auto it = folderWatches_.begin(); it != folderWatches_.end();)
        it = folders.contains(it->first) ? std::next(it) : folderWatches_.erase(it);
    followsEveryFolder_ = itemsWatch_ && folders.size() <= maximumFollowedFolders;
    if (followsEveryFolder_) {
        // A record is written into its folder last, and a peer's content may come after it:
        // the items folder tells of neither.
        for (const QString& folder : folders) {
            if (folderWatches_.count(folder))
                continue;
            followedAnew = true;
            folderWatches_[folder] =
                events->watch(folder, [self](const Platform::FolderEventBatch&) {
                    if (self)
                        self->refreshSoon();
                });
        }
    }
    if (followedAnew && itemsWatch_)
        refreshAgain_ = true;
}

void KavoShareModel::unfollow()
{
    followedItemsFolder_.clear();
    itemsWatch_.reset();
    folderWatches_.clear();
    followsEveryFolder_ = false;
}

void KavoShareModel::pace()
{
    if (!timer_)
        return;
    const bool uploading = waitingForSpace_ ||
                           std::any_of(items_.begin(), items_.end(), [&](const KavoShareRecord& r) {
                               return !r.uploaded && r.origin == deviceName_;
                           });
    const bool followed = followsEveryFolder_ && !uploading;
    if (followed && itemsWatch_->seesEveryChange()) {
        timer_->stop();
        return;
    }
    const int interval =
        followed ? restingRefreshIntervalMilliseconds : refreshIntervalMilliseconds;
    if (timer_->interval() != interval || !timer_->isActive())
        timer_->start(interval);
}

QStringList KavoShareModel::followedFoldersForTesting() const
{
    QStringList folders;
    if (itemsWatch_)
        folders << followedItemsFolder_;
    for (const auto& [folder, watch] : folderWatches_)
        if (watch)
            folders << folder;
    return folders;
}

bool KavoShareModel::isArriving(const KavoShareRecord& record) const
{
    return arriving_.contains(record.id);
}

void KavoShareModel::setMessage(std::optional<QString> message)
{
    if (message == message_)
        return;
    message_ = std::move(message);
    emit changed();
}

void KavoShareModel::setFolderStatus(bool carried, QString folder)
{
    if (carried == folderCarried_ && folder == syncFolder_)
        return;
    const bool moved = folder != syncFolder_;
    folderCarried_ = carried;
    syncFolder_ = std::move(folder);
    emit changed();
    if (moved)
        refreshSoon();
}

QString KavoShareModel::uncarriedNotice(const QString& folder)
{
    return QStringLiteral("Kavo Share keeps shared items in your sync folder, ") + folder +
           QStringLiteral(". No sync program on this computer carries that folder yet: point "
                          "yours at it, or choose another in Settings, General.");
}

void KavoShareModel::add(const QList<KavoDockItem>& items)
{
    if (!active_ || items.isEmpty())
        return;
    message_.reset();
    QStringList names;
    for (const KavoDockItem& item : items)
        names.append(item.displayName());
    sharing_ += names;
    emit changed();
    workPool().start([self = QPointer(this), items, names, store = store_, device = deviceName_] {
        QStringList failed;
        QList<KavoShareError> errors;
        QStringList copiedFrom;
        // A drop's own copies of what it received are needed no longer, shared or not.
        const auto tidyDrop = qScopeGuard([&copiedFrom] { KavoDockPromises::shared(copiedFrom); });
        for (qsizetype i = 0; i < items.size(); ++i) {
            const KavoDockItem& item = items.at(i);
            std::optional<KavoShareStore::Added> added;
            switch (item.kind) {
            case KavoDockKind::file:
                if (item.fileURL && item.fileURL->isLocalFile()) {
                    added = store.addFile(item.fileURL->toLocalFile(), device);
                    copiedFrom.append(item.fileURL->toLocalFile());
                }
                break;
            case KavoDockKind::image:
                if (item.imageData)
                    added =
                        store.addImageData(*item.imageData, std::nullopt, device, item.fileName);
                break;
            case KavoDockKind::text:
                if (!item.text || item.text->isEmpty())
                    continue; // nothing to share, and nothing failed
                added = store.addText(*item.text, device);
                break;
            }
            if (!added) {
                failed.append(names.at(i));
            } else if (const auto* error = std::get_if<KavoShareError>(&*added)) {
                errors.append(*error);
                failed.append(names.at(i));
            }
        }
        // Told on the main thread, like everything the model says.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, names, failed, errors] {
                if (!self)
                    return;
                for (KavoShareError error : errors)
                    Platform::log().info(logCategory,
                                         QStringLiteral("share failed: ") + description(error));
                self->finishAdd(names, failed);
            },
            Qt::QueuedConnection);
    });
}

void KavoShareModel::finishAdd(const QStringList& names, const QStringList& failed)
{
    QStringList shared = names;
    for (const QString& name : failed) {
        sharing_.removeOne(name);
        shared.removeOne(name);
    }
    // What was shared shows as being shared until the listing that brings it.
    if (!shared.isEmpty())
        settling_.append({refreshesStarted_ + 1, shared});
    if (!failed.isEmpty()) {
        message_ = addFailureMessage(failed);
    } else if (!folderCarried_ && !syncFolder_.isEmpty() &&
               !Platform::userDefaults().boolValue(uncarriedNoticeKey)) {
        message_ = uncarriedNotice(syncFolder_);
        Platform::userDefaults().setBool(uncarriedNoticeKey, true);
    }
    emit changed();
    refreshSoon();
}

void KavoShareModel::remove(const QList<QUuid>& ids)
{
    if (ids.isEmpty())
        return;
    const qsizetype before = items_.size();
    items_.removeIf([&](const KavoShareRecord& r) { return ids.contains(r.id); });
    if (items_.size() != before)
        emit changed();
    // Until a listing begun after the folders are gone comes back, a listing may still hold
    // them: such a listing shows no removed item again.
    for (const QUuid& id : ids)
        removing_.insert(id, std::nullopt);
    workPool().start([self = QPointer(this), ids, store = store_] {
        for (const QUuid& id : ids)
            store.remove(id);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ids] {
                if (!self)
                    return;
                for (const QUuid& id : ids)
                    self->removing_.insert(id, self->refreshesStarted_);
            },
            Qt::QueuedConnection);
    });
}

std::optional<DockPasteboardWriter> KavoShareModel::pasteboardWriter(const KavoShareRecord& record)
{
    if (!record.uploaded)
        return std::nullopt;
    if (record.kind == KavoDockKind::text) {
        if (!record.text)
            return std::nullopt;
        return DockPasteboardWriter{{}, record.text};
    }
    if (isArriving(record))
        return std::nullopt;
    auto promise =
        std::make_shared<KavoSharePromise>(record, this, store_, &downloadPool(), copyOutFolder());
    promises_.insert(record.id, promise);
    takes_.insert(record.id, Take{});
    DockPasteboardWriter writer;
    // The drag's data keeps the promise too: the receiver may ask again after the model has
    // heard the first answer.
    writer.promisedFile = [promise] { return promise->fileForReceiver(deliveryWaitMilliseconds); };
    writer.promisedName = record.name;
    writer.saveTo = [promise](const QString& path, std::function<void(bool)> done) {
        promise->saveTo(path, std::move(done));
    };
    return writer;
}

void KavoShareModel::dragEnded(const QList<KavoShareRecord>& records, bool removeOnDrop)
{
    QList<QUuid> removals;
    for (const KavoShareRecord& record : records) {
        if (record.kind == KavoDockKind::text) {
            if (removeOnDrop)
                removals.append(record.id);
            continue;
        }
        if (!removeOnDrop) {
            takes_.remove(record.id);
            continue;
        }
        const auto it = takes_.find(record.id);
        const std::optional<bool> delivered = it == takes_.end() ? std::nullopt : it->delivered;
        if (!delivered) {
            takes_.insert(record.id, Take{true, std::nullopt});
        } else {
            takes_.erase(it);
            if (*delivered)
                removals.append(record.id);
        }
    }
    remove(removals);
}

void KavoShareModel::delivered(const KavoShareRecord& record, std::optional<KavoShareError> error)
{
    promises_.remove(record.id);
    if (error) {
        message_ = messageFor(*error, record.name);
        if (*error == KavoShareError::gone)
            items_.removeIf([&](const KavoShareRecord& r) { return r.id == record.id; });
        emit changed();
    }
    const bool ok = !error;
    const auto it = takes_.find(record.id);
    const std::optional<bool> removeOnDrop = it == takes_.end() ? std::nullopt : it->removeOnDrop;
    if (!removeOnDrop) {
        takes_.insert(record.id, Take{std::nullopt, ok});
        return;
    }
    takes_.erase(it);
    if (*removeOnDrop && ok)
        remove({record.id});
}

void KavoShareModel::setItems(QList<KavoShareRecord> items)
{
    ++listingGeneration_;
    items_ = std::move(items);
    emit changed();
}

void KavoShareModel::setSharing(QStringList names)
{
    sharing_ = std::move(names);
    emit changed();
}

void KavoShareModel::setWaitingForSpace(bool waiting)
{
    waitingForSpace_ = waiting;
    emit changed();
}

QString KavoShareModel::description(KavoShareError error)
{
    switch (error) {
    case KavoShareError::unavailable:
        return QStringLiteral("the sync folder is not available");
    case KavoShareError::gone:
        return QStringLiteral("the item is no longer in the share");
    case KavoShareError::copyFailed:
        return QStringLiteral("the content could not be copied");
    }
    return {};
}

QString KavoShareModel::messageFor(KavoShareError error, const QString& name)
{
    switch (error) {
    case KavoShareError::unavailable:
        return QStringLiteral(
            "Kavo Share isn't available right now. Make sure the sync folder is available.");
    case KavoShareError::gone:
        return quoteOpen + name + quoteClose +
               QStringLiteral(" was already taken on another computer.");
    case KavoShareError::copyFailed:
        return quoteOpen + name + quoteClose +
               QStringLiteral(" couldn't be downloaded. Check your connection and try again "
                              "\u2014 it's still in Kavo Share.");
    }
    return {};
}

QString KavoShareModel::addFailureMessage(const QStringList& failedNames)
{
    if (failedNames.size() == 1)
        return quoteOpen + failedNames.first() + quoteClose + tryAgain;
    return QString::number(failedNames.size()) + QStringLiteral(" items") + tryAgain;
}
