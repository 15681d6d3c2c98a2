#pragma once

#include "AppSupport/Installed.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "KavoDockKit/KavoShareStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>

class KavoSharePromise;

// The root of the default share store: the sync folder's "KavoShare" by default; the self-check
// installs a `FixedKavoShareRoot` over a scratch folder that stands for the shared one. Main
// thread only (asked when the store is made and when it resolves its folder).
class KavoShareRoot : public Installed<KavoShareRoot> {
public:
    virtual ~KavoShareRoot() = default;
    virtual std::optional<QString> root();
};

class FixedKavoShareRoot final : public KavoShareRoot {
public:
    explicit FixedKavoShareRoot(QString root) : root_(std::move(root)) {}
    std::optional<QString> root() override { return root_; }

private:
    QString root_;
};
namespace Platform {
class FolderWatch;
}

// The share column of the floating dock: the items every computer of the user shares through
// the sync folder, as the store last listed them, the names being shared right now, one message
// for the user and whether this computer's uploads wait for space. The app model builds one,
// first of its models, and starts it while sync is on; the dock shows, drags and removes its
// records. Main thread only: every store operation runs on the model's own pools and hands its
// result back queued, so the main thread never waits for the sync folder.
class KavoShareModel final : public QObject {
    Q_OBJECT
public:
    // The share lists its folder again whenever the folder or one of its item folders tells of
    // a change. It also lists on a timer: every few seconds while its changes cannot be
    // followed (no folder events, too many item folders) or while this computer's uploads
    // wait for the sync program, which tells nothing in the folder; otherwise only now and
    // then where the folder events cannot see everything (a network file system's changes
    // made elsewhere), and not at all where they can.
    static constexpr int refreshIntervalMilliseconds = 5000;
    static constexpr int restingRefreshIntervalMilliseconds = 60000;
    // More item folders than this are not followed one by one: the share lists on the short
    // timer instead.
    static constexpr int maximumFollowedFolders = 256;
    // Unfinished folders this computer began are removed at start once older than this.
    static constexpr qint64 unfinishedShareLifetime = 86400;
    // How long a receiver's request for a dragged file waits for its copy.
    static constexpr int deliveryWaitMilliseconds = 5000;
    // A listing that has not come back after this long no longer holds back the next one.
    static constexpr qint64 refreshGiveUpMilliseconds = 30000;
    // How long the end of the run waits for file work still running.
    static constexpr int quitWaitMilliseconds = 500;
    static inline const QString logCategory = QStringLiteral("kavoshare");
    static inline const QString folderName = QStringLiteral("KavoShare");

    // The store over the sync folder's "KavoShare".
    static KavoShareStore defaultStore();

    explicit KavoShareModel(QString deviceName);
    KavoShareModel(KavoShareStore store, QString deviceName, QObject* parent = nullptr);
    // Running file work holds a copy of the store, never the model, and is waited for only
    // `quitWaitMilliseconds`: a stuck sync folder cannot hold up the end of the run.
    ~KavoShareModel() override;

    const QString& deviceName() const { return deviceName_; }
    const KavoShareStore& store() const { return store_; }

    void start();
    void stop();
    bool isActive() const { return active_; }
    // Lists the share again (the timer's tick); skipped while a refresh runs.
    void refresh();
    // The folder changed: lists it again now, or once the listing under way is back.
    void refreshSoon();

    // Every readable record of every computer at the last refresh, oldest first.
    const QList<KavoShareRecord>& items() const { return items_; }
    // Display names of the items `add` still works on, in the order added.
    const QStringList& sharing() const { return sharing_; }
    const std::optional<QString>& message() const { return message_; }
    void setMessage(std::optional<QString> message);
    // Whether a sync program found on this computer carries the sync folder, and the folder:
    // where none does, shared items stay in that folder until the user's sync program takes
    // them, and the share says so. The app tells; carried until it does.
    bool isFolderCarried() const { return folderCarried_; }
    const QString& syncFolder() const { return syncFolder_; }
    void setFolderStatus(bool carried, QString folder);
    // Said once, after the first share that no sync program carries.
    static QString uncarriedNotice(const QString& folder);
    static inline const QString uncarriedNoticeKey =
        QStringLiteral("kavoShare.uncarriedNoticeShown");
    // At the last refresh one of this computer's unfinished uploads met a full storage.
    bool waitingForSpace() const { return waitingForSpace_; }
    // True while an uploaded file or image is not here in full yet: the folder-sync tool
    // carried its record first. Such a record cannot be dragged out yet.
    bool isArriving(const KavoShareRecord& record) const;

    // Shares items dropped on the share zone; nothing while inactive.
    void add(const QList<KavoDockItem>& items);
    // Drops the records at once and deletes their folders in the background.
    void remove(const QList<QUuid>& ids);
    // What a drag of the record offers: its text, or its file copied out of the share for the
    // receiver; none while it uploads or arrives.
    std::optional<DockPasteboardWriter> pasteboardWriter(const KavoShareRecord& record);
    // The drag of these records ended; `removeOnDrop` when the drop takes them.
    void dragEnded(const QList<KavoShareRecord>& records, bool removeOnDrop);
    // A promise's report: its file reached the receiver (no error) or could not.
    void delivered(const KavoShareRecord& record, std::optional<KavoShareError> error);

    // For the dock's tests and the self-check modes, which show a share without a folder; a
    // listing already under way gives way to the list set here.
    void setItems(QList<KavoShareRecord> items);
    void setSharing(QStringList names);
    void setWaitingForSpace(bool waiting);

    bool hasTimerForTesting() const { return timer_ != nullptr; }
    // 0 while no listing comes on the timer.
    int timerIntervalForTesting() const
    {
        return timer_ && timer_->isActive() ? timer_->interval() : 0;
    }
    int refreshesStartedForTesting() const { return refreshesStarted_; }
    // The folders whose changes the share follows now: the items folder first, then the item
    // folders, sorted.
    QStringList followedFoldersForTesting() const;
    int cleanUpsStartedForTesting() const { return cleanUpsStarted_; }
    bool isRefreshingForTesting() const { return refreshing_; }
    int pendingTakesForTesting() const { return int(takes_.size()); }
    // Waits for every running file work of the share (tests).
    static void waitForWorkForTesting();
    // Listings, adds, removals and the clean-up; and the copies out for receivers, several of
    // which may run at once.
    static QThreadPool& workPool();
    static QThreadPool& downloadPool();
    // Where dragged files are copied out for their receivers.
    static QString copyOutFolder();

    static QString description(KavoShareError error);
    static QString messageFor(KavoShareError error, const QString& name);
    static QString addFailureMessage(const QStringList& failedNames);

signals:
    void changed();

private:
    struct Take {
        std::optional<bool> removeOnDrop;
        std::optional<bool> delivered;
    };
    struct Listing {
        QList<KavoShareRecord> records;
        QSet<QUuid> arriving;
        QStringList refused;
        bool full = false;
        std::optional<QString> itemsFolder;
        QStringList folders;
    };

    void takeListing(Listing listing, quint64 generation, int started);
    // Follows the changes of the items folder and of each item folder in it.
    void follow(const QString& itemsFolder, const QStringList& folders);
    void unfollow();
    // The timer's interval for what the share holds now.
    void pace();
    void finishAdd(const QStringList& names, const QStringList& failed);

    KavoShareStore store_;
    QString deviceName_;
    bool active_ = false;
    QList<KavoShareRecord> items_;
    QSet<QUuid> arriving_;
    QStringList sharing_;
    // Names shared that stay in `sharing_` until a listing begun after their add is taken, so
    // an item is never in neither list (the dock would count it as holding nothing).
    QList<std::pair<int, QStringList>> settling_;
    void settle(int started);
    std::optional<QString> message_;
    bool waitingForSpace_ = false;
    bool folderCarried_ = true;
    QString syncFolder_;

    std::unique_ptr<QTimer> timer_;
    QString followedItemsFolder_;
    std::unique_ptr<Platform::FolderWatch> itemsWatch_;
    std::map<QString, std::unique_ptr<Platform::FolderWatch>> folderWatches_;
    bool followsEveryFolder_ = false;
    bool refreshing_ = false;
    // A change was told while a listing ran, which may have read the folder before it.
    bool refreshAgain_ = false;
    qint64 refreshStartedAt_ = 0;
    QHash<QUuid, std::shared_ptr<KavoSharePromise>> promises_;
    QHash<QUuid, Take> takes_;
    // Items being removed: none while the removal runs, then the number of refreshes started
    // by the time it ended.
    QHash<QUuid, std::optional<int>> removing_;
    // Each refused folder is told once per run, not at every refresh.
    QSet<QString> refusalsLogged_;
    // Grows when the list is set by hand, so a listing begun before gives way to it.
    quint64 listingGeneration_ = 0;
    int refreshesStarted_ = 0;
    int cleanUpsStarted_ = 0;
};
