#pragma once

#include "Platform/RequestShows.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <functional>
#include <optional>

namespace Platform {

// One calendar of the event store.
struct EventStoreCalendar {
    QString identifier;
    QString title;
    std::optional<QString> colorHex; // "#" and six upper-case hexadecimal digits
    bool allowsContentModifications = false;
    // Kept on this computer only (the self-check runner's temporary calendars live there).
    bool isLocal = true;

    friend bool operator==(const EventStoreCalendar&, const EventStoreCalendar&) = default;
};

// One alarm of an event: relative to its start, or at a fixed instant.
struct EventStoreAlarm {
    std::optional<double> relativeOffset; // seconds; negative before the start
    std::optional<QDateTime> absoluteDate;

    friend bool operator==(const EventStoreAlarm&, const EventStoreAlarm&) = default;
};

enum class EventStoreFrequency { secondly, minutely, hourly, daily, weekly, monthly, yearly };

// A repeat rule as the app writes and reads it.
struct EventStoreRecurrenceRule {
    EventStoreFrequency frequency = EventStoreFrequency::weekly;
    int interval = 1;
    std::optional<int> occurrenceCount; // ends after this many occurrences; none: never ends

    friend bool operator==(const EventStoreRecurrenceRule&,
                           const EventStoreRecurrenceRule&) = default;
};

// One occurrence of an event, or a new event to save (`identifier` empty). All occurrences of
// a series share `identifier`; `occurrenceDate` (the start the series gives the occurrence,
// before any move) tells them apart for writes.
struct EventStoreEvent {
    QString identifier;
    QString title;
    QDateTime start;
    QDateTime end; // exclusive
    bool isAllDay = false;
    std::optional<QString> calendarIdentifier;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    QList<EventStoreRecurrenceRule> recurrenceRules;
    bool isDetached = false; // an occurrence of a series with changes of its own
    // Called off by its organiser (STATUS:CANCELLED): still in the calendar, but not to be held.
    bool isCancelled = false;
    QList<EventStoreAlarm> alarms;
    QDateTime occurrenceDate;

    friend bool operator==(const EventStoreEvent&, const EventStoreEvent&) = default;
};

// A window of time, from its first instant to the one after its last.
using EventStoreWindow = QPair<QDateTime, QDateTime>;

enum class EventStoreSpan {
    thisEvent,    // only this occurrence
    futureEvents, // this occurrence and every later one of its series
};

enum class EventStoreAccess { notDetermined, denied, fullAccess };

// Why a write left an event or a calendar as it was. The store acts on the kind (a full disk
// asks for room), and the feature that tells the user words it.
struct EventStoreWriteError {
    enum class Kind {
        gone,               // the event or its file is no longer there
        unreadable,         // its file no longer parses as a calendar
        sharedFile,         // its file holds other events too
        linkToNothing,      // its file is a link whose target is gone
        notRegular,         // a folder, a FIFO, a device … stands at its file
        readOnly,           // its file may not be written
        ownerNotKept,       // the new file cannot be given the old one's owner
        systemRefused,      // the system refused the write (`systemError` says why)
        folderNotMade,      // the calendar's folder could not be made (`systemError` says why)
        noCalendarFolder,   // a new event has nowhere to go
        nameTaken,          // the other calendar already has a file of that name
        copiedNotRemoved,   // moved to another calendar, but the old file stayed
        notRemoved,         // the event's file could not be removed
        noSuchCalendar,     // the calendar to remove is not the store's
        calendarNotRemoved, // the calendar's folder could not be removed
    };
    Kind kind = Kind::systemRefused;
    // The system's error number where the kind has one, else 0.
    int systemError = 0;

    // The disk or the user's quota is full: the same write succeeds once there is room, and
    // until then it left everything as it was.
    bool isStorageFull() const { return systemError == ENOSPC || systemError == EDQUOT; }
    friend bool operator==(const EventStoreWriteError&, const EventStoreWriteError&) = default;
};

// What a read of events left out or read otherwise, as its kind with the file it concerns and
// how many: the calendar that shows it words it. Equal notices are one notice.
struct EventStoreReadNotice {
    enum class Kind {
        tooSlow,         // `name` takes too long to read: skipped until it changes
        tooLarge,        // `name` is larger than `limit` MB
        tooManyZones,    // `name` defines more time zones than any calendar needs
        costlyZones,     // `name` has `zones` that change more often than any real zone
        misnamedFiles,   // the calendar titled `name` holds `count` files not named in UTF-8
        misnamedFolder,  // the root `name` holds a calendar folder not named in UTF-8
        pastTotalBytes,  // `name` and `count` - 1 more files: the calendars pass `limit` MB
        pastTotalEvents, // `name` and `count` - 1 more files: the window passes `limit` events
        notReadInTime,   // `count` files not reached within the whole read's time
    };
    // A time zone read elsewhere than it says: in UTC, or else in the system's zone.
    struct Zone {
        QString name;
        bool readInUtc = false;
        friend bool operator==(const Zone&, const Zone&) = default;
    };
    EventStoreReadNotice(Kind kind_ = Kind::tooSlow, QString name_ = {}, int count_ = 1,
                         qint64 limit_ = 0, QList<Zone> zones_ = {})
        : kind(kind_), name(std::move(name_)), count(count_), limit(limit_),
          zones(std::move(zones_))
    {}

    Kind kind;
    // The file's name; for the two kinds about names, the calendar's title or the root folder.
    QString name;
    int count;
    // The bound that was met, in the unit its kind says.
    qint64 limit;
    QList<Zone> zones;

    friend bool operator==(const EventStoreReadNotice&, const EventStoreReadNotice&) = default;
};

// The calendar store: the user's calendars and their events, read and written. The calendar
// bridge is its one user. Every operation runs on the main thread (reads may run elsewhere
// where `readsOffMainThread` says so) and returns when the store is done; a failed write comes
// back as its kind, never as an exception.
class EventStore {
public:
    virtual ~EventStore() = default;

    virtual EventStoreAccess authorizationStatus() const = 0;
    // Asks for full access to events; `done` gets whether it was granted and, when the request
    // itself failed, why. It may be called before this returns.
    virtual void
    requestFullAccess(std::function<void(bool granted, std::optional<QString> error)> done) = 0;
    // What that request puts on screen.
    virtual RequestShows fullAccessRequestShows() const = 0;

    virtual QList<EventStoreCalendar> calendars() const = 0;
    virtual std::optional<EventStoreCalendar> calendar(const QString& identifier) const = 0;
    // Where a new event goes when no calendar is named; none while there is none (a save into
    // no calendar may then make one).
    virtual std::optional<QString> defaultCalendarForNewEvents() const = 0;

    // Every occurrence of every calendar that overlaps [from, to), repeating ones expanded.
    virtual QList<EventStoreEvent> events(const QDateTime& from, const QDateTime& to) const = 0;
    // The occurrences of each window, as `events` gives them, in one read: a store of many
    // files looks at each file once for all the windows rather than once for each.
    virtual QList<QList<EventStoreEvent>>
    eventsInWindows(const QList<EventStoreWindow>& windows) const
    {
        QList<QList<EventStoreEvent>> lists;
        for (const EventStoreWindow& w : windows)
            lists << events(w.first, w.second);
        return lists;
    }
    // The event with this identifier (a series' first occurrence); none when unknown.
    virtual std::optional<EventStoreEvent> event(const QString& identifier) const = 0;

    // Saves a new event (empty `identifier`) or the changes to an occurrence; with
    // `futureEvents` the changes apply from this occurrence on. None on success, else why not.
    virtual std::optional<EventStoreWriteError> save(const EventStoreEvent& event,
                                                     EventStoreSpan span) = 0;
    // Removes an occurrence, or with `futureEvents` it and every later one (from the first
    // occurrence: the whole series). None on success, else why not.
    virtual std::optional<EventStoreWriteError> remove(const EventStoreEvent& event,
                                                       EventStoreSpan span) = 0;

    // A calendar of this computer's own for the self-check runner: its identifier; none when it
    // cannot be made.
    virtual std::optional<QString> makeLocalCalendar(const QString& title) = 0;
    // Removes a calendar with all its events. None on success, else why not.
    virtual std::optional<EventStoreWriteError> removeCalendar(const QString& identifier) = 0;

    // The folders that hold the calendars: each sub-folder of a root is one calendar. New
    // events without a calendar go to the first root. Stores without folders ignore this.
    virtual void setFolders(const QStringList& roots) = 0;

    // Called on the main thread whenever the store's contents may have changed underneath.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
    // Whether the change handler hears of every change, a file edited in place included, so a
    // reader need not look again on a timer. Main thread only.
    virtual bool seesEveryChange() const { return false; }

    // True when `calendars`, `calendar`, `events` and `event` may be called from any thread,
    // also while the main thread writes.
    virtual bool readsOffMainThread() const { return false; }
    // Ends the reads under way on other threads as soon as they can, leaving out the files they
    // have not reached: a quit waits for them. A read begun after it is whole. Main thread.
    virtual void stopReads() {}

    // What the last read of events left out or read otherwise, each notice once; empty when
    // all was read. May be called from any thread where reads may.
    virtual QList<EventStoreReadNotice> readNotices() const { return {}; }
    // The file that holds the event with this identifier, for stores that keep events in files
    // of their own; none otherwise.
    virtual std::optional<QString> filePath(const QString& identifier) const
    {
        Q_UNUSED(identifier);
        return std::nullopt;
    }
};

} // namespace Platform
