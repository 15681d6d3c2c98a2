#include "App/SyncFolderChoice.h"

#include "App/AppModel.h"
#include "KavoLaunch/MyFilesSyncDriver.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QThreadPool>

#include <cerrno>
#include <cstring>

using Platform::linux_backend::FolderCloudContainer;

namespace {

const QString logCategory = QStringLiteral("sync");

// Paths and names from other programs' settings: their control characters could forge lines of
// a log of their own.
QString printable(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return text;
}

} // namespace

SyncFolderChoice& SyncFolderChoice::shared()
{
    static SyncFolderChoice* choice = new SyncFolderChoice;
    return *choice;
}

void SyncFolderChoice::applyAtLaunch()
{
    const auto stored = Platform::userDefaults().string(folderKey);
    if (stored && !QDir::isAbsolutePath(*stored)) {
        // Outside text: only a full path is taken, never one relative to wherever the app runs.
        Platform::log().warning(logCategory,
                                QStringLiteral("ignoring a sync folder that is not a full path"));
        FolderCloudContainer::setChosenFolder(std::nullopt);
    } else {
        FolderCloudContainer::setChosenFolder(stored);
    }
    const QString adopted =
        FolderCloudContainer::adoptRetiredFolder(SyncStorage::iCloudContainerID);
    if (!adopted.isEmpty())
        Platform::log().info(logCategory, QStringLiteral("sync folder: ") + printable(adopted));
}

QString SyncFolderChoice::programName(const QString& folderName)
{
    return folderName.section(u'.', 0, 0);
}

QString SyncFolderChoice::caption(const std::optional<Platform::CloudFolders::Folder>& carrier,
                                  Source source)
{
    QString text =
        carrier
            ? QStringLiteral("Tolvane syncs through this folder, which ") +
                  programName(carrier->name) + QStringLiteral(" carries to your other computers.")
            : QStringLiteral("No sync program on this computer carries this folder. Tolvane "
                             "keeps your synced items in it for your sync program to carry: "
                             "point one at it, or choose a folder one already syncs.");
    if (source == Source::environment)
        text += QStringLiteral(" TOLVANE_CLOUD_ROOT sets it for this run.");
    else if (source == Source::retired)
        text += QStringLiteral(" This is the folder earlier versions used: the new one already "
                               "holds files. Choose the new one to merge them.");
    return text;
}

QString SyncFolderChoice::folder() const
{
    return FolderCloudContainer::location(SyncStorage::iCloudContainerID).folder;
}

SyncFolderChoice::Source SyncFolderChoice::source() const
{
    return FolderCloudContainer::location(SyncStorage::iCloudContainerID).source;
}

void SyncFolderChoice::refresh()
{
    const QList<Platform::CloudFolders::Folder> found = Platform::cloudFolders().discover();
    const QString current = folder();
    auto carrier = Platform::CloudFolders::carrierOf(current, found);
    QList<Offer> offers;
    for (const auto& program : found) {
        // The program that carries the folder already has nothing better to offer.
        if (carrier && program == *carrier)
            continue;
        const Offer offer{programName(program.name),
                          QDir::cleanPath(program.path + u'/' + offeredSubfolder)};
        if (offer.folder != current && !offers.contains(offer))
            offers.append(offer);
    }
    const bool news = !lookedAt_ || *lookedAt_ != current || carrier != carrier_;
    if (!news && offers == offers_)
        return;
    lookedAt_ = current;
    if (news)
        Platform::log().info(
            logCategory,
            QStringLiteral("sync folder ") + printable(current) +
                (carrier ? QStringLiteral(" is carried by ") + printable(carrier->name)
                         : QStringLiteral(" is carried by no sync program known here")));
    carrier_ = std::move(carrier);
    offers_ = std::move(offers);
    emit changed();
}

void SyncFolderChoice::moveTo(const QString& target)
{
    if (moving_)
        return;
    const QString from = folder();
    const QString to = QDir::cleanPath(target);
    moving_ = true;
    emit changed();
    AppModel::shared().suspendSync();
    Platform::log().info(logCategory, QStringLiteral("moving the sync folder ") + printable(from) +
                                          QStringLiteral(" to ") + printable(to));
    // The syncs' passes already under way finish on their own workers first.
    QThreadPool::globalInstance()->start([self = QPointer(this), from, to] {
        const Platform::SyncFolderMoveResult result = Platform::moveSyncFolder(from, to);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, to, result] {
                if (self)
                    self->finishMove(to, result);
            },
            Qt::QueuedConnection);
    });
}

QString SyncFolderChoice::moveMessage(const Platform::SyncFolderMoveError& error)
{
    using Kind = Platform::SyncFolderMoveError::Kind;
    const QString quoted = QStringLiteral("\u201C") + error.path + QStringLiteral("\u201D");
    const QString nothingMoved = QStringLiteral(" Nothing was moved.");
    const QString systemReason =
        QString::fromLocal8Bit(std::strerror(error.systemError ? error.systemError : EIO));
    switch (error.kind) {
    case Kind::notFullPath:
        return QStringLiteral("Choose the folder by its full path.") + nothingMoved;
    case Kind::targetNotFolder:
        return quoted + QStringLiteral(" is not a folder.") + nothingMoved;
    case Kind::targetNotMade:
        return QStringLiteral("Couldn't make the folder ") + quoted + u'.';
    case Kind::sourceNotFolder:
        return QStringLiteral("The current sync folder ") + quoted +
               QStringLiteral(" is not a plain folder.") + nothingMoved;
    case Kind::targetInsideSource:
        return quoted + QStringLiteral(" is inside the current sync folder.") + nothingMoved;
    case Kind::sourceInsideTarget:
        return QStringLiteral("The current sync folder is inside ") + quoted +
               QStringLiteral("; choose a folder beside it.") + nothingMoved;
    case Kind::specialEntry:
        return quoted +
               QStringLiteral(" in the current sync folder is a link or a special file; move it "
                              "away first.") +
               nothingMoved;
    case Kind::contentsDiffer:
        return QStringLiteral("Both folders hold ") + quoted +
               QStringLiteral(", with different contents.") + nothingMoved;
    case Kind::folderNotMade:
        return QStringLiteral("Couldn't make ") + quoted + QStringLiteral(": ") + systemReason +
               u'.' + nothingMoved;
    case Kind::notCopied:
        break;
    }
    return QStringLiteral("Couldn't copy ") + quoted + QStringLiteral(": ") + systemReason + u'.' +
           nothingMoved;
}

void SyncFolderChoice::finishMove(const QString& target,
                                  const Platform::SyncFolderMoveResult& result)
{
    moving_ = false;
    auto& log = Platform::log();
    if (result.error) {
        log.warning(logCategory, QStringLiteral("sync folder not moved: ") +
                                     printable(moveMessage(*result.error)));
    } else {
        // The standard folder needs no choice kept: it follows the data folder.
        auto& defaults = Platform::userDefaults();
        if (target == FolderCloudContainer::standardFolder()) {
            defaults.remove(folderKey);
            FolderCloudContainer::setChosenFolder(std::nullopt);
        } else {
            defaults.setString(folderKey, target);
            FolderCloudContainer::setChosenFolder(target);
        }
        log.info(logCategory, QStringLiteral("sync folder moved to ") + printable(target) +
                                  (result.renamed ? QStringLiteral(" (renamed)")
                                                  : QStringLiteral(" (copied and checked)")));
        for (const QString& entry : result.leftBehind)
            log.warning(logCategory, QStringLiteral("left in the old sync folder (copied): ") +
                                         printable(entry));
    }
    AppModel::shared().resumeSync();
    if (MyFilesSyncDriver::shared().isStarted())
        MyFilesSyncDriver::shared().syncNow();
    refresh();
    emit changed();
    emit moveFinished(result);
}
