#pragma once

#include "Platform/EventStore.h"

#include "Platform/linux/vdir/VdirEventWriter.h"
#include "Platform/linux/vdir/VdirFolderWatcher.h"
#include "Platform/linux/vdir/VdirOccurrences.h"
#include "Platform/linux/vdir/VdirParsedFiles.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimeZone>

#include <atomic>
#include <mutex>
#include <optional>

namespace Platform::linux_backend {

// The calendars the user already keeps on disk, in vdir form: every sub-folder of a root is
// one calendar (its "displayname" and "color" files name and colour it), every ".ics" file in
// it one event with its repeat rule and changed occurrences. Read and written through libical;
// nothing but the file of the event being changed is ever written, always atomically, and a
// file that does not parse is skipped, never rewritten. Access is always full: the files are
// the user's own. Reading (`calendars`, `calendar`, `events`, `event`) may happen on any
// thread, so the calendar model can load a folder of many files off the main thread; writing
// and the folder settings stay on the main thread. The parsing (`VdirParsedFiles`), the
// expansion of series (`VdirOccurrences`), the writes (`VdirEventWriter`) and the watching of
// the folders (`VdirFolderWatcher`) are each their own class; this one lists the calendars and
// puts the four together.
class VdirEventStore final : public QObject, public EventStore {
public:
    // `zone` is where floating and all-day times and new events are read and written. With
    // `indexPath`, what the files came to is kept in that file between runs, and a start
    // parses only the files that changed since (VdirParsedFiles::useIndex).
    explicit VdirEventStore(QTimeZone zone = QTimeZone::systemTimeZone(),
                            std::function<QString()> indexPath = {});
    ~VdirEventStore() override;

    EventStoreAccess authorizationStatus() const override;
    // The folders are the user's own: nothing to ask.
    RequestShows fullAccessRequestShows() const override { return RequestShows::nothing; }
    void requestFullAccess(
        std::function<void(bool granted, std::optional<QString> error)> done) override;
    QList<EventStoreCalendar> calendars() const override;
    std::optional<EventStoreCalendar> calendar(const QString& identifier) const override;
    std::optional<QString> defaultCalendarForNewEvents() const override;
    QList<EventStoreEvent> events(const QDateTime& from, const QDateTime& to) const override;
    QList<QList<EventStoreEvent>>
    eventsInWindows(const QList<EventStoreWindow>& windows) const override;
    std::optional<EventStoreEvent> event(const QString& identifier) const override;
    std::optional<EventStoreWriteError> save(const EventStoreEvent& event,
                                             EventStoreSpan span) override;
    std::optional<EventStoreWriteError> remove(const EventStoreEvent& event,
                                               EventStoreSpan span) override;
    std::optional<QString> makeLocalCalendar(const QString& title) override;
    std::optional<EventStoreWriteError> removeCalendar(const QString& identifier) override;
    void setFolders(const QStringList& roots) override;
    void setChangeHandler(std::function<void()> handler) override;
    bool seesEveryChange() const override { return watcher_.seesEveryChange(); }
    std::optional<QString> filePath(const QString& identifier) const override;
    // What the last read of events could not use: the files it skipped or read otherwise.
    QList<EventStoreReadNotice> readNotices() const override;

    // The calendar the first save of a new event makes in the first root when it has no
    // writable one; listed before it is made.
    static inline const QString ownCalendarTitle = QStringLiteral("Personal");
    static QString ownCalendarPath(const QString& root);

    // Files larger than this are never parsed.
    static constexpr qint64 maximumFileSize = VdirParsedFiles::maximumFileSize;
    // What one read of all the folders may take together: the files past these are skipped
    // and said, the others still show. The sizes bound the memory the parsed files keep.
    static constexpr qint64 maximumTotalBytes = 32 * 1024 * 1024;
    static constexpr int maximumTotalOccurrences = 20000;
    static constexpr qint64 defaultWholeReadBudgetNanoseconds = 4'000'000'000;
    static qint64 wholeReadBudgetNanoseconds();
    static void setWholeReadBudgetNanosecondsForTesting(qint64 nanoseconds);
    // Occurrences of one series in one query, at most: an endless rule every second gives a
    // month's window no more than this.
    static constexpr int maximumOccurrences = VdirOccurrences::maximumOccurrences;
    // Windows whose expansion the file of a repeating event keeps; the panel asks for a handful
    // of months at a time.
    static constexpr int cachedWindowsPerFile = 32;
    // Files a read parses afresh past which it hands the freed memory back to the system.
    static constexpr int freshFilesWorthATrim = 500;
    bool readsOffMainThread() const override { return true; }
    void stopReads() override { ++stops_; }

private:
    // A calendar folder's ".ics" names in order and how many names were not UTF-8, as they
    // were when the folder last changed: a read of many thousand files lists them once.
    struct Listing {
        qint64 modifiedNs = -1;
        qint64 listedNs = 0;
        QStringList names;
        // The same as whole paths, made once: a read of ten thousand files joins none again.
        QStringList paths;
        int misnamed = 0;
        // Each file's stamp as the last whole read of the folder looked, and the watcher's
        // count of changes before that read: while the count stays and the watcher hears every
        // change, a read takes these instead of looking at ten thousand files again.
        QList<VdirFileStamp> stamps;
        std::optional<quint64> stampsAtChange;
    };
    Listing listingOf(const QString& folder) const;
    // One read of the folders for `eventsInWindows`.
    struct WindowsRead;
    QStringList roots() const;
    // The roots and every calendar folder in them.
    QStringList watchedFolders() const;
    // The roots holding a folder whose name is not UTF-8, which no calendar can be read from.
    QStringList misnamedFolders() const;

    QTimeZone zone_;
    // How many times the reads under way were asked to stop: a read that sees it move leaves
    // the files it has not reached.
    std::atomic<quint64> stops_{0};
    // Guards `roots_`, `notices_` and `listings_`, which readers on other threads share.
    mutable std::mutex lock_;
    QStringList roots_;
    mutable QList<EventStoreReadNotice> notices_;
    mutable QHash<QString, Listing> listings_;

    VdirParsedFiles files_;
    VdirEventWriter writer_;
    VdirFolderWatcher watcher_;
};

} // namespace Platform::linux_backend
