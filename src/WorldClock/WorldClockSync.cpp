#include "WorldClock/WorldClockSync.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

namespace {
const QString logCategory = QStringLiteral("worldclock.sync");
}

namespace CloudSync = WorldClockKit::WorldClockCloudSync;

WorldClockSync::WorldClockSync(WorldClockModel* model, QString deviceName, QObject* parent)
    : QObject(parent), model_(model), deviceName_(std::move(deviceName)),
      storage_(SyncStorage::shared())
{
    LaunchLog::record(QStringLiteral("WorldClockSync.init"));
    if (model) {
        QPointer<WorldClockSync> self(this);
        model->onLocalChange = [self] {
            if (!self)
                return;
            // Published at once, but only while the poll runs, so nothing reaches the folder
            // with sync off.
            self->driver_.noteLocalChange();
            self->driver_.passSoon();
        };
    }
    connect(&driver_, &SyncDriver::storageFull, this, &WorldClockSync::storageFull);
}

WorldClockSync::~WorldClockSync()
{
    if (model_)
        model_->onLocalChange = nullptr;
}

void WorldClockSync::startSync()
{
    driver_.stop();
    driver_.start();
    LaunchLog::record(QStringLiteral("WorldClockSync.startSync"));
    driver_.tick();
}

void WorldClockSync::stopSync()
{
    driver_.stop();
}

bool WorldClockSync::canPass()
{
    if (AppStoreOverride::isOverridden() || !model_)
        return false;
    if (SyncFiles::isValidDeviceName(deviceName_))
        return true;
    if (!reportedInvalidName_)
        Platform::log().warning(logCategory,
                                QStringLiteral("This device's name cannot name a sync file; "
                                               "the world clock's list is not published"));
    reportedInvalidName_ = true;
    return false;
}

std::function<SyncPassFound()> WorldClockSync::preparePass(const SyncPassPlan& plan)
{
    std::optional<WorldClockKit::WorldClockSyncedList> list;
    if (plan.publish)
        list = WorldClockKit::WorldClockSyncedList{model_->zones(), model_->zonesUpdatedAt()};
    return [this, list, device = deviceName_, now = Platform::clock().now()] {
        SyncPassFound found;
        if (list) {
            switch (CloudSync::publish(*list, device, storage_, driver_.files())) {
            case CloudSync::PublishResult::published:
                found.outcome = SyncPublishOutcome::written;
                break;
            case CloudSync::PublishResult::unchanged:
                found.outcome = SyncPublishOutcome::unchanged;
                break;
            case CloudSync::PublishResult::failed:
                found.outcome = SyncPublishOutcome::failed;
                break;
            case CloudSync::PublishResult::storageFull:
                found.outcome = SyncPublishOutcome::storageFull;
                break;
            case CloudSync::PublishResult::noFolder:
            case CloudSync::PublishResult::invalidName:
                break; // nothing to say: tried again at the next poll
            }
        }
        auto read =
            CloudSync::readChangedOtherDevices(device, storage_, driver_.files(), now, peers_);
        if (!read.folder.isEmpty())
            found.folders = {read.folder};
        found.peerFiles = read.paths;
        found.peersChanged = read.changed || !read.reading.tooLarge.isEmpty();
        found.handBack = [this, reading = std::move(read.reading)](bool merge) {
            if (merge)
                takeReading(reading);
        };
        return found;
    };
}

void WorldClockSync::say(const QString& line)
{
    Platform::log().warning(logCategory, line);
}

void WorldClockSync::takeReading(const CloudSync::Reading& reading)
{
    for (const QString& path : reading.tooLarge)
        logOnce(path, QStringLiteral("Skipped the world-clock file ") + path +
                          QStringLiteral(": it is too large to be a list of clocks"));

    const WorldClockKit::DecodedSyncedList* newest = nullptr;
    for (const CloudSync::PeerList& peer : reading.peers) {
        const auto& decoded = peer.decoded;
        if (!decoded.list) {
            logOnce(peer.deviceName, QStringLiteral("Ignored the world-clock list of ") +
                                         peer.deviceName + QStringLiteral(": ") + decoded.problem);
            continue;
        }
        QStringList left;
        if (!decoded.unknownZoneIds.isEmpty())
            left << QStringLiteral("zones unknown here");
        if (decoded.skippedZones > 0)
            left << QStringLiteral("%1 unreadable zone%2")
                        .arg(decoded.skippedZones)
                        .arg(decoded.skippedZones == 1 ? QString() : QStringLiteral("s"));
        if (!left.isEmpty())
            logOnce(peer.deviceName, QStringLiteral("Left out ") +
                                         left.join(QStringLiteral(" and ")) +
                                         QStringLiteral(" from the world-clock list of ") +
                                         peer.deviceName + QStringLiteral(": ") +
                                         (decoded.unknownZoneIds.isEmpty()
                                              ? QStringLiteral("the rest is read")
                                              : decoded.unknownZoneIds.join(QStringLiteral(", "))));
        else
            logged_.remove(peer.deviceName);
        if (!newest || decoded.list->updatedAt > newest->list->updatedAt)
            newest = &decoded;
    }
    // Decided here, against the stamp the model has now: a local change made while the worker
    // was reading wins over a list that is not newer than it.
    if (newest && model_ && newest->list->updatedAt > model_->zonesUpdatedAt()) {
        model_->applyRemote(WorldClockKit::adoptedZones(*newest, model_->zones()),
                            newest->list->updatedAt);
        // The adopted list goes into this device's file with the next poll.
        driver_.noteLocalChange();
    }
}

void WorldClockSync::logOnce(const QString& device, const QString& message)
{
    if (logged_.value(device) == message)
        return;
    logged_.insert(device, message);
    Platform::log().warning(logCategory, message);
}
