#pragma once

#include "Calendar/EventKitBridge.h"
#include "CalendarKit/CalendarEvent.h"
#include "FileKit/KeptWrite.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <memory>
#include <optional>

// The app's one calendar model: whether the calendars may be read, the events of the next 14
// days, the user's calendars and which of them are switched off, month lists on demand with a
// cache, the edits, and quick add with its remembered choices ("Calendar.json"). `AppModel`
// builds it at launch; the calendar list panel, its quick-add field, the Calendar settings
// pane and the weather-and-calendar panel read and call it. It alone talks to the bridge.
//
// The calendars live in folders: the default root ($XDG_DATA_HOME/Tolvane/Calendars, or
// "Calendars" in the scratch store of an isolated run) and, outside isolated runs, the folders
// of the user default "calendar.folders".
//
// Outside isolated runs it polls from launch while it is on and may read the calendars: a
// change in the folders refreshes it at once, and without one the next read comes when the
// upcoming window changes by itself (an event in it starts or ends, the next one comes into
// it) and at no other time, so an app at rest with no event near does not wake for it. Only
// where the store cannot hear every change (a folder on a network file system, one another
// machine syncs, a system out of watches) does it also read after a minute at most. A read that
// finds nothing changed only looks at each file's size and time. Edits return none on success,
// else the message to show. Main thread only.
//
// Over a store that can be read off the main thread (the calendar folders), every read of the
// store runs on a thread of the model's own and lands with `changed()`: a folder of many
// thousand files or an endless repeat rule never holds up the panels, which show what has
// landed so far (a month not yet read lists nothing until it lands; one read before lists what
// it had until its new read lands).
class CalendarModel : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("calendar.enabled");
    static inline const QString foldersKey = QStringLiteral("calendar.folders");
    static constexpr int lookaheadDays = 14;
    // The longest wait between reads where the store does not hear every change.
    static constexpr int longestPollMilliseconds = 60 * 1000;
    // A refresh also reads this far past the upcoming window, to know when the next event comes
    // into it; with none that near, the window is read again after this long.
    static constexpr int beyondWindowMilliseconds = 24 * 3600 * 1000;
    // A read at an event's start or end comes this long after it, so that a timer firing a
    // little early still reads the window the event already entered or left.
    static constexpr int boundaryMarginMilliseconds = 1000;

    // Over the installed platform store.
    CalendarModel();
    explicit CalendarModel(Platform::EventStore& store);
    ~CalendarModel() override;

    // Where the calendars are read: the default root first, then the user's own folders.
    static QString defaultRoot();
    QStringList userFolders() const { return userFolders_; }
    // Stores the user's folders (without the default root; blanks and repeats dropped) and
    // reads the calendars again.
    void setUserFolders(const QStringList& folders);
    QStringList roots() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool accessGranted() const { return accessGranted_; }
    const QList<CalendarKit::CalendarSource>& calendarSources() const { return sources_; }
    // What the last refresh could not read as it stands (a calendar file skipped, a time zone
    // refused), one sentence each, for the panel to show.
    const QStringList& readNotices() const { return readNotices_; }
    QList<CalendarKit::CalendarSource> writableCalendarSources() const;
    int dataGeneration() const { return dataGeneration_; }
    const std::optional<QSet<QString>>& enabledCalendarIDs() const { return enabledIDs_; }

    // The upcoming events of the enabled calendars, in the store's order.
    QList<CalendarKit::CalendarEvent> events() const;
    // Those of them on the day of `date` in `zone`, as `UpcomingGrouping::events` lists them
    // (by start, equal starts in the store's order). A crowded calendar's day is found among
    // twenty thousand upcoming events without a look at each, nor a sort.
    QList<CalendarKit::CalendarEvent> upcomingOnDay(const QDateTime& date,
                                                    const QTimeZone& zone) const;
    // Every upcoming event, of the calendars switched off too (the test events in a test run).
    const QList<CalendarKit::CalendarEvent>& allEvents() const { return allEvents_; }
    // The instant the upcoming window starts at (the last refresh with access).
    const QDateTime& windowStart() const { return windowStart_; }
    // Whether the whole day of `date` in `zone` lies in the upcoming window.
    bool windowHoldsDay(const QDateTime& date, const QTimeZone& zone) const;

    void refresh();
    // True while a read of the store is under way (off the main thread).
    bool isLoading() const { return readsInFlight_ > 0 || !pendingMonths_.isEmpty(); }
    // Asks for access unless it is held; `done` runs after the answer.
    void requestAccessIfNeeded(std::function<void()> done = {});
    bool isPolling() const { return polling_; }
    // How long until the poll reads again; none while it does not run.
    std::optional<int> nextPollMillisecondsForTesting() const;

    QList<CalendarKit::CalendarEvent> events(const QDateTime& day, const QTimeZone& zone);
    QList<CalendarKit::CalendarEvent> eventsInMonth(const QDateTime& date, const QTimeZone& zone);

    std::optional<QString> createEvent(const NewCalendarEvent& event);
    std::optional<QString> updateEvent(const CalendarKit::CalendarEvent& event,
                                       const NewCalendarEvent& values, bool futureEvents,
                                       bool alertChanged);
    std::optional<QString> deleteEvent(const CalendarKit::CalendarEvent& event, bool wholeSeries);
    CalendarEventDetails details(const CalendarKit::CalendarEvent& event) const;
    // The event's own file in its calendar folder; none for test events.
    std::optional<QString> eventFilePath(const CalendarKit::CalendarEvent& event) const;
    void setCalendarEnabled(const QString& id, bool enabled);
    bool isCalendarShown(const QString& id) const;

    // The calendar a new event goes to unless the user picks another for it: the one chosen for
    // new events, else the store's default (the first writable calendar of Tolvane's own
    // folder, listed before the first save makes it). Never a calendar of an added folder by
    // itself.
    std::optional<QString> newEventCalendarID() const;

    // Quick add. Every assignment saves "Calendar.json", also of an unchanged value.
    const std::optional<QString>& quickAddCalendarID() const { return quickAddCalendarID_; }
    void setQuickAddCalendarID(const std::optional<QString>& id);
    bool quickAddAlertEnabled() const { return quickAddAlertEnabled_; }
    void setQuickAddAlertEnabled(bool enabled);
    qint64 quickAddAlertMinutesBefore() const { return quickAddAlertMinutesBefore_; }
    void setQuickAddAlertMinutesBefore(qint64 minutes);
    const std::optional<QString>& quickAddError() const { return quickAddError_; }

    // Edits the store could not write for want of room (a full disk) are kept, in order, and
    // written as soon as a write succeeds: tried again on the retry every store keeps (a second,
    // then twice as long each time up to half a minute), before each new edit and at the model's
    // end. What waits, for the panels to say; none when nothing.
    const FileKit::SaveRetry& retryTimer() const { return retry_; }
    int waitingChanges() const { return int(waiting_.size()); }
    std::optional<QString> waitingNotice() const;
    // Writes what waits; true when nothing is left waiting.
    bool writeWaitingChanges();
    // Parses the line and adds its event, or tells why not in `quickAddError`.
    void submitQuickAdd(const QString& text);

    // Self-check hooks: fixed test events replace the store for good. Edits and deletes then
    // change only them, and a refresh (the poll, an access answer) keeps them as they are.
    void setEventsForTesting(const QList<CalendarKit::CalendarEvent>& events,
                             const QList<CalendarKit::CalendarSource>& sources,
                             const QHash<QString, CalendarEventDetails>& details);
    void setAccessForTesting(bool granted);
    // Lists the calendar's events for this run whatever the saved selection says, or stops
    // doing so; nothing is saved.
    void showCalendarForTesting(const QString& id, bool shown);
    const std::optional<QString>& lastDeleteForTesting() const { return lastDelete_; }
    const std::optional<QString>& lastUpdateSpanForTesting() const { return lastUpdateSpan_; }

    EventKitBridge& bridge() { return bridge_; }
    // The user's zone, where quick-add lines are read; the system's unless a test pins one.
    const QTimeZone& timeZone() const { return zone_; }
    void setTimeZone(const QTimeZone& zone) { zone_ = zone; }

signals:
    // Any observed value changed.
    void changed();
    void enabledChanged();

private:
    // A cached month: the events in the store's order, and an index of them ordered as a
    // day lists them (all-day first, then by start) with their bounds in milliseconds, so a
    // day's events are found by a binary search instead of a pass over the month.
    struct MonthEvents {
        QList<CalendarKit::CalendarEvent> events;
        QList<qsizetype> order;
        QList<qint64> startMs;
        QList<qint64> endMs;
        qsizetype allDayCount = 0;
        qint64 longestAllDayMs = 0;
        qint64 longestTimedMs = 0;
    };
    static MonthEvents indexed(const QList<CalendarKit::CalendarEvent>& events);
    // The upcoming events by start, worked out with the read that brings them (off the main
    // thread where the store reads there): the events of a valid start, ordered, each with its
    // place in `allEvents_`, and how long the longest lasts.
    struct UpcomingIndex {
        QList<qint64> startMs;
        // The end of each, or the start where the end is not valid.
        QList<qint64> endMs;
        QList<qsizetype> order;
        qint64 longestMs = 0;
    };
    static UpcomingIndex indexedByStart(const QList<CalendarKit::CalendarEvent>& events);
    // None when the date or zone gives no month.
    const MonthEvents* month(const QDateTime& date, const QTimeZone& zone);
    // Starts one read of the months asked for since the last.
    void readPendingMonths();
    struct PendingMonth {
        QString key;
        QDateTime start;
        QDateTime end;
    };

    void startPolling();
    void armPoll();
    void invalidate();
    bool readsInBackground() const;
    // Runs `read` on the model's reading thread and hands its result to `land` on the main
    // thread, unless `current` (a generation counter of the model's) moved on meanwhile.
    template <typename Result>
    void readInBackground(const int& current, std::function<Result()> read,
                          std::function<void(Result)> land);
    // `beyond` holds what was read past the window's end, to tell when the next event enters.
    struct Refresh {
        QDateTime start;
        // The upcoming events as the read began, and whether it found them as they were: a
        // crowded calendar's twenty thousand are held against each other off the main thread.
        QList<CalendarKit::CalendarEvent> previous;
        bool unchanged = false;
        QList<CalendarKit::CalendarEvent> events;
        QList<CalendarKit::CalendarEvent> beyond;
        UpcomingIndex index;
        QList<CalendarKit::CalendarSource> sources;
        QList<Platform::EventStoreReadNotice> notices;
    };
    // Reads the window from `start` and the day past it, with what the store says of the read.
    Refresh readRefresh(const QDateTime& start,
                        const QList<CalendarKit::CalendarEvent>& previous) const;
    void landRefresh(const Refresh& read);
    void save() const;
    void setAllEvents(const QList<CalendarKit::CalendarEvent>& events);
    void setSources(const QList<CalendarKit::CalendarSource>& sources);
    std::optional<QString> colorOf(const std::optional<QString>& calendarID) const;

    using Write = std::function<std::optional<EventKitBridge::WriteError>()>;
    // Keeps `write`, which has just failed with `error`, for later when that was for want of
    // room; false, keeping nothing, for any other failure.
    bool keepForLater(const EventKitBridge::WriteError& error, Write write);

    EventKitBridge bridge_;
    QList<Write> waiting_;
    FileKit::SaveRetry retry_{[this] {
        if (!writeWaitingChanges())
            retry_.failed();
    }};
    QList<CalendarKit::CalendarEvent> allEvents_;
    // Of `allEvents_` as the last refresh landed them; none while test events stand in.
    std::optional<UpcomingIndex> upcomingIndex_;
    QList<CalendarKit::CalendarSource> sources_;
    QStringList readNotices_;
    bool accessGranted_ = false;
    bool polling_ = false;
    QTimer refreshTimer_;
    std::optional<QString> quickAddError_;
    std::optional<QSet<QString>> enabledIDs_;
    std::optional<QString> quickAddCalendarID_;
    bool quickAddAlertEnabled_ = true;
    qint64 quickAddAlertMinutesBefore_ = 0;
    QHash<QString, MonthEvents> monthCache_;
    // Months read before the last invalidation, shown while their new read is under way.
    QHash<QString, MonthEvents> staleMonths_;
    bool usesTestEvents_ = false;
    int dataGeneration_ = 0;
    bool enabled_ = true;
    std::optional<QString> lastDelete_;
    QHash<QString, CalendarEventDetails> testDetails_;
    std::optional<QString> lastUpdateSpan_;
    QStringList userFolders_;
    QDateTime windowStart_;
    // When the first event past the window comes into it (or the window is to be read again for
    // want of one near); invalid before the first refresh lands.
    QDateTime nextEntry_;
    QTimeZone zone_ = QTimeZone::systemTimeZone();
    // Reads in flight and the months among them. A month read that lands after an
    // invalidation, or a refresh after a later refresh began, is dropped.
    int readsInFlight_ = 0;
    QSet<QString> monthsInFlight_;
    QList<PendingMonth> pendingMonths_;
    int readGeneration_ = 0;
    int refreshGeneration_ = 0;
    // Last: its threads are waited for before anything they land into goes.
    QThreadPool readers_;
};
