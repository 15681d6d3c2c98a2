#include "WorldClock/WorldClockSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QCoreApplication>

namespace {
const QString logCategory = QStringLiteral("worldclock.sync");
}

namespace CloudSync = WorldClockKit::WorldClockCloudSync;

WorldClockSync::WorldClockSync(WorldClockModel* model, QString deviceName, QObject* parent)
    : QObject(parent), model_(model), deviceName_(std::move(deviceName)),
      storage_(SyncStorage::shared())
{
    LaunchLog::record(QStringLiteral("WorldClockSync.init"));
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
    if (model) {
        QPointer<WorldClockSync> self(this);
        model->onLocalChange = [self] {
            // Only while the poll runs, so nothing reaches the folder with sync off.
            if (self && self->ticks_.isRunning())
                self->publishMine();
        };
    }
    connect(&watch_, &SyncFolderWatch::noticed, &ticks_, &SyncTicks::request);
}

WorldClockSync::~WorldClockSync()
{
    if (model_)
        model_->onLocalChange = nullptr;
    worker_.waitForDone();
}

void WorldClockSync::startSync()
{
    stopSync();
    // Checked against the file itself again: it may have gone while sync was off.
    published_.reset();
    ticks_.start();
    LaunchLog::record(QStringLiteral("WorldClockSync.startSync"));
    pollOnce();
}

void WorldClockSync::stopSync()
{
    ticks_.stop();
    watch_.clear();
}

void WorldClockSync::askForTickIfNeeded()
{
    if (reading_ || publishing_)
        return; // asked again when the worker is back
    // A name the folder refuses is refused at every poll.
    if (watch_.hasChange() || (!published_ && !reportedInvalidName_))
        ticks_.request();
}

void WorldClockSync::publishMine()
{
    if (AppStoreOverride::isOverridden() || !model_)
        return;
    const WorldClockKit::WorldClockSyncedList list{model_->zones(), model_->zonesUpdatedAt()};
    // The worker's digest would find it unchanged too; this spares it the wake-up.
    if (publishing_ || (published_ && *published_ == list))
        return;
    publishing_ = true;
    worker_.start([this, list, device = deviceName_, &storage = storage_] {
        const auto result = CloudSync::publish(list, device, storage, files_);
        QMetaObject::invokeMethod(
            this, [this, result, list] { report(result, list); }, Qt::QueuedConnection);
    });
}

void WorldClockSync::pollOnce()
{
    ticks_.taken();
    if (AppStoreOverride::isOverridden() || !model_)
        return;
    publishMine();
    if (reading_)
        return;
    if (!watch_.takeChange()) {
        askForTickIfNeeded();
        return;
    }
    reading_ = true;
    worker_.start([this, device = deviceName_, &storage = storage_, now = Platform::clock().now()] {
        auto read = CloudSync::readChangedOtherDevices(device, storage, files_, now, peers_);
        QMetaObject::invokeMethod(
            this,
            [this, read = std::move(read)] {
                reading_ = false;
                if (read.folder.isEmpty() || !ticks_.isRunning())
                    watch_.clear();
                else
                    watch_.watch({read.folder}, read.paths);
                if (read.changed || !read.reading.tooLarge.isEmpty())
                    takeReading(read.reading);
                askForTickIfNeeded();
            },
            Qt::QueuedConnection);
    });
}

void WorldClockSync::report(CloudSync::PublishResult result,
                            const WorldClockKit::WorldClockSyncedList& list)
{
    publishing_ = false;
    if (result == CloudSync::PublishResult::published ||
        result == CloudSync::PublishResult::unchanged) {
        published_ = list;
        failureLogged_ = false;
        // A change made while this write ran goes out now; a failed write waits for the poll.
        if (ticks_.isRunning())
            publishMine();
    } else {
        published_.reset();
    }
    askForTickIfNeeded();
    switch (result) {
    case CloudSync::PublishResult::invalidName:
        if (!reportedInvalidName_)
            Platform::log().warning(logCategory,
                                    QStringLiteral("This device's name cannot name a sync file; "
                                                   "the world clock's list is not published"));
        reportedInvalidName_ = true;
        break;
    case CloudSync::PublishResult::failed:
    case CloudSync::PublishResult::storageFull:
        if (!failureLogged_)
            Platform::log().warning(
                logCategory,
                result == CloudSync::PublishResult::storageFull
                    ? QStringLiteral("Could not write this device's world-clock file: the disk "
                                     "is full; trying again at the next poll")
                    : QStringLiteral("Could not write this device's world-clock file; "
                                     "trying again at the next poll"));
        failureLogged_ = true;
        if (result == CloudSync::PublishResult::storageFull)
            emit storageFull();
        break;
    case CloudSync::PublishResult::published:
    case CloudSync::PublishResult::unchanged:
    case CloudSync::PublishResult::noFolder:
        break;
    }
}

void WorldClockSync::takeReading(const CloudSync::Reading& reading)
{
    for (const QString& path : reading.tooLarge)
        logOnce(path, QStringLiteral("Skipped the world-clock file ") + path +
                          QStringLiteral(": it is too large to be a list of clocks"));

    const WorldClockKit::WorldClockSyncedList* newest = nullptr;
    for (const CloudSync::PeerList& peer : reading.peers) {
        const auto& decoded = peer.decoded;
        if (!decoded.list) {
            logOnce(peer.deviceName, QStringLiteral("Ignored the world-clock list of ") +
                                         peer.deviceName + QStringLiteral(": ") + decoded.problem);
            continue;
        }
        if (!decoded.unknownZoneIds.isEmpty())
            logOnce(peer.deviceName,
                    QStringLiteral("Left out zones unknown here from the world-clock list of ") +
                        peer.deviceName + QStringLiteral(": ") +
                        decoded.unknownZoneIds.join(QStringLiteral(", ")));
        else
            logged_.remove(peer.deviceName);
        if (!newest || decoded.list->updatedAt > newest->updatedAt)
            newest = &*decoded.list;
    }
    // Decided here, against the stamp the model has now: a local change made while the worker
    // was reading wins over a list that is not newer than it.
    if (newest && model_ && newest->updatedAt > model_->zonesUpdatedAt())
        model_->applyRemote(newest->zones, newest->updatedAt);
}

void WorldClockSync::logOnce(const QString& device, const QString& message)
{
    if (logged_.value(device) == message)
        return;
    logged_.insert(device, message);
    Platform::log().warning(logCategory, message);
}

void WorldClockSync::waitForWorkForTesting()
{
    worker_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
