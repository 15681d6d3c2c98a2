#include "Calendar/CalendarModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "Calendar/CalendarStore.h"
#include "Calendar/EventWriteMessage.h"
#include "CalendarKit/DayBounds.h"
#include "CalendarKit/QuickAddParser.h"
#include "CalendarKit/UpcomingGrouping.h"
#include "Platform/Application.h"
#include "Platform/Clock.h"
#include "Platform/EventStore.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

using CalendarKit::CalendarEvent;
using CalendarKit::CalendarSource;

namespace {

const QString readOnlyMessage = QStringLiteral("This calendar is read-only.");
const QString notFoundMessage = QStringLiteral("Couldn't find the event.");

QString monthKey(const QDate& date, const QTimeZone& zone)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month())
        .arg(QString::fromUtf8(zone.id()));
}

std::optional<int> clampedMinutes(qint64 minutes)
{
    return int(std::clamp<qint64>(minutes, std::numeric_limits<int>::min() / 60,
                                  std::numeric_limits<int>::max() / 60));
}

} // namespace

CalendarModel::CalendarModel() : CalendarModel(Platform::eventStore()) {}

CalendarModel::CalendarModel(Platform::EventStore& store) : bridge_(store)
{
    // One thread: reads land in the order they were asked for.
    readers_.setMaxThreadCount(1);
    // The thread stays: one made again for each read would wake the app twice more.
    readers_.setExpiryTimeout(-1);
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &CalendarModel::refresh);

    auto& defaults = Platform::userDefaults();
    enabled_ = defaults.optionalBool(enabledKey).value_or(true);
    if (!AppStoreOverride::isOverridden()) {
        if (const auto stored = defaults.value(foldersKey); stored && stored->isArray()) {
            for (const QJsonValue& v : stored->toArray()) {
                if (v.isString() && !v.toString().trimmed().isEmpty())
                    userFolders_ << v.toString();
            }
        }
    }
    if (const auto cache = CalendarCache::load()) {
        enabledIDs_ = cache->enabledCalendarIDs;
        quickAddCalendarID_ = cache->quickAddCalendarID;
        quickAddAlertEnabled_ = cache->quickAddAlertEnabled.value_or(true);
        quickAddAlertMinutesBefore_ = cache->quickAddAlertMinutesBefore.value_or(0);
    }

    store.setFolders(roots());
    QPointer<CalendarModel> self(this);
    // The store settles a burst of changes itself; only a running poll follows them.
    store.setChangeHandler([self] {
        if (self && self->isPolling())
            self->refresh();
    });

    accessGranted_ = store.authorizationStatus() == Platform::EventStoreAccess::fullAccess;
    if (enabled_ && accessGranted_) {
        refresh();
        if (!AppStoreOverride::isOverridden())
            startPolling();
    }
}

// The store's change handler holds the model weakly; the store may already be gone here.
CalendarModel::~CalendarModel()
{
    // A read under way (the store is there while it is) ends at the next file rather than
    // after every file of the folders: the end waits for it.
    if (readsInFlight_ > 0)
        bridge_.store().stopReads();
    // A last try at the end: room may have come since the last one.
    if (!waiting_.isEmpty())
        writeWaitingChanges();
}

QString CalendarModel::defaultRoot()
{
    if (const auto store = AppStoreOverride::directory())
        return *store + QStringLiteral("/Calendars");
    return Platform::paths().dataHome() + QStringLiteral("/Tolvane/Calendars");
}

QStringList CalendarModel::roots() const
{
    QStringList list{QDir::cleanPath(defaultRoot())};
    for (const QString& folder : userFolders_) {
        const QString clean = QDir::cleanPath(folder);
        if (!list.contains(clean))
            list << clean;
    }
    return list;
}

void CalendarModel::setUserFolders(const QStringList& folders)
{
    QStringList kept;
    const QString root = QDir::cleanPath(defaultRoot());
    for (const QString& folder : folders) {
        const QString clean = QDir::cleanPath(folder.trimmed());
        if (folder.trimmed().isEmpty() || clean == root || kept.contains(clean))
            continue;
        kept << clean;
    }
    userFolders_ = kept;
    if (!AppStoreOverride::isOverridden())
        Platform::userDefaults().setValue(foldersKey, QJsonArray::fromStringList(kept));
    bridge_.store().setFolders(roots());
    if (enabled_)
        refresh();
    emit changed();
}

void CalendarModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    if (enabled) {
        if (accessGranted_) {
            refresh();
            startPolling();
        }
    } else {
        polling_ = false;
        refreshTimer_.stop();
    }
    emit enabledChanged();
    emit changed();
}

std::optional<QString> CalendarModel::newEventCalendarID() const
{
    const QList<CalendarSource> writable = writableCalendarSources();
    const auto isWritable = [&writable](const std::optional<QString>& id) {
        return id && std::any_of(writable.begin(), writable.end(),
                                 [&id](const CalendarSource& s) { return s.id == *id; });
    };
    // The choice stands as made; a refresh clears it once its calendar is gone.
    if (quickAddCalendarID_)
        return quickAddCalendarID_;
    // Test events stand in for the store, so their first writable calendar is its default.
    if (usesTestEvents_)
        return writable.isEmpty() ? std::nullopt : std::optional<QString>(writable.first().id);
    const std::optional<QString> fallback = bridge_.store().defaultCalendarForNewEvents();
    return isWritable(fallback) ? fallback : std::nullopt;
}

QList<CalendarSource> CalendarModel::writableCalendarSources() const
{
    QList<CalendarSource> list;
    for (const auto& s : sources_) {
        if (s.allowsContentModifications)
            list << s;
    }
    return list;
}

QList<CalendarEvent> CalendarModel::events() const
{
    if (!enabledIDs_)
        return allEvents_;
    return CalendarKit::UpcomingGrouping::filter(allEvents_, *enabledIDs_);
}

bool CalendarModel::windowHoldsDay(const QDateTime& date, const QTimeZone& zone) const
{
    if (!windowStart_.isValid())
        return false;
    const QDate day = date.toTimeZone(zone).date();
    const QDateTime dayStart = CalendarKit::firstInstantOfDay(day, zone);
    const QDateTime dayEnd = CalendarKit::firstInstantOfDay(day.addDays(1), zone);
    return dayStart >= CalendarKit::firstInstantOfDay(windowStart_.toTimeZone(zone).date(), zone) &&
           dayEnd <= windowStart_.addSecs(qint64(lookaheadDays) * 86400);
}

void CalendarModel::setAllEvents(const QList<CalendarEvent>& events)
{
    if (events == allEvents_)
        return;
    allEvents_ = events;
    emit changed();
}

void CalendarModel::setSources(const QList<CalendarSource>& sources)
{
    if (sources == sources_)
        return;
    sources_ = sources;
    emit changed();
}

void CalendarModel::invalidate()
{
    // Read afresh in the background, a month shows what it showed until its new read lands
    // instead of going blank in between.
    if (readsInBackground())
        staleMonths_.insert(monthCache_);
    else
        staleMonths_.clear();
    monthCache_.clear();
    // Month reads under way read what is now out of date: theirs never land.
    monthsInFlight_.clear();
    pendingMonths_.clear();
    ++readGeneration_;
    ++dataGeneration_;
    emit changed();
}

bool CalendarModel::readsInBackground() const
{
    return !usesTestEvents_ && bridge_.store().readsOffMainThread();
}

template <typename Result>
void CalendarModel::readInBackground(const int& current, std::function<Result()> read,
                                     std::function<void(Result)> land)
{
    const int generation = current;
    ++readsInFlight_;
    // The model waits for its reading thread before it goes, so `this` outlives the read.
    const int* counter = &current;
    readers_.start([this, counter, generation, read = std::move(read), land = std::move(land)] {
        Result result = read();
        QMetaObject::invokeMethod(
            this,
            [this, counter, generation, land, result = std::move(result)]() mutable {
                --readsInFlight_;
                if (generation == *counter)
                    land(result);
                // What the landing replaced goes on the reading thread: the twenty thousand
                // events of a crowded calendar take milliseconds to free.
                readers_.start([spent = std::move(result)] { Q_UNUSED(spent); });
            },
            Qt::QueuedConnection);
    });
}

void CalendarModel::refresh()
{
    // Armed before the read too: a read that never lands must not end the poll.
    if (polling_)
        armPoll();
    // Reading the store now would put its events over the test events and lose what was
    // edited or deleted among them.
    if (usesTestEvents_) {
        invalidate();
        return;
    }
    if (!accessGranted_) {
        upcomingIndex_.reset();
        setAllEvents({});
        setSources({});
        return;
    }
    const QDateTime start = Platform::clock().now();
    ++refreshGeneration_;
    if (!readsInBackground()) {
        landRefresh(readRefresh(start, allEvents_));
        return;
    }
    readInBackground<Refresh>(
        refreshGeneration_,
        [this, start, previous = allEvents_] { return readRefresh(start, previous); },
        [this](Refresh read) { landRefresh(read); });
}

void CalendarModel::requestAccessIfNeeded(std::function<void()> done)
{
    if (accessGranted_) {
        if (done)
            done();
        return;
    }
    Platform::application().activate();
    QPointer<CalendarModel> self(this);
    bridge_.requestAccess([self, done](bool granted) {
        if (!self)
            return;
        if (self->accessGranted_ != granted) {
            self->accessGranted_ = granted;
            emit self->changed();
        }
        if (granted) {
            self->refresh();
            self->startPolling();
        }
        if (done)
            done();
    });
}

namespace {
// An instant as milliseconds that order as the instants do: an invalid one before every other.
qint64 orderedMs(const QDateTime& instant)
{
    return instant.isValid() ? instant.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}
} // namespace

CalendarModel::MonthEvents CalendarModel::indexed(const QList<CalendarEvent>& events)
{
    MonthEvents month;
    month.events = events;
    const qsizetype count = events.size();
    QList<qint64> starts(count);
    for (qsizetype i = 0; i < count; ++i)
        starts[i] = orderedMs(events[i].start);
    month.order.resize(count);
    std::iota(month.order.begin(), month.order.end(), qsizetype(0));
    std::stable_sort(month.order.begin(), month.order.end(), [&](qsizetype a, qsizetype b) {
        if (events[a].isAllDay != events[b].isAllDay)
            return events[a].isAllDay;
        return starts[a] < starts[b];
    });
    month.startMs.reserve(count);
    month.endMs.reserve(count);
    for (const qsizetype i : month.order) {
        const CalendarEvent& e = events[i];
        const qint64 start = starts[i];
        const qint64 end = orderedMs(e.end);
        month.startMs << start;
        month.endMs << end;
        if (e.start.isValid() && e.end.isValid()) {
            qint64& longest = e.isAllDay ? month.longestAllDayMs : month.longestTimedMs;
            longest = std::max(longest, end - start);
        }
        if (e.isAllDay)
            ++month.allDayCount;
    }
    return month;
}

const CalendarModel::MonthEvents* CalendarModel::month(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid() || !zone.isValid())
        return nullptr;
    const QDate day = date.toTimeZone(zone).date();
    const QDate first(day.year(), day.month(), 1);
    const QDateTime start = CalendarKit::firstInstantOfDay(first, zone);
    const QDateTime end = CalendarKit::firstInstantOfDay(first.addMonths(1), zone);
    if (!start.isValid() || !end.isValid())
        return nullptr;
    const QString key = monthKey(day, zone);
    if (const auto it = monthCache_.constFind(key); it != monthCache_.constEnd())
        return &*it;
    QList<CalendarEvent> list;
    if (usesTestEvents_) {
        for (const auto& e : allEvents_) {
            // A zero-length event at the month's first instant belongs to it, as in the store.
            if (e.start < end && (e.end > start || (e.start == e.end && e.start >= start)))
                list << e;
        }
    } else {
        if (!accessGranted_)
            return nullptr;
        if (readsInBackground()) {
            // Nothing for now; the month lands with `changed()`, together with the other
            // months asked for in this turn of the event loop, read in one pass.
            if (!monthsInFlight_.contains(key)) {
                monthsInFlight_.insert(key);
                pendingMonths_.append(PendingMonth{key, start, end});
                if (pendingMonths_.size() == 1)
                    QMetaObject::invokeMethod(
                        this, [this] { readPendingMonths(); }, Qt::QueuedConnection);
            }
            const auto stale = staleMonths_.constFind(key);
            return stale != staleMonths_.constEnd() ? &*stale : nullptr;
        }
        list = bridge_.events(start, end);
        if (enabledIDs_)
            list = CalendarKit::UpcomingGrouping::filter(list, *enabledIDs_);
    }
    return &*monthCache_.insert(key, indexed(list));
}

void CalendarModel::readPendingMonths()
{
    if (pendingMonths_.isEmpty())
        return;
    const QList<PendingMonth> months = std::exchange(pendingMonths_, {});
    const auto enabled = enabledIDs_;
    readInBackground<QList<MonthEvents>>(
        readGeneration_,
        [this, months, enabled] {
            QList<Platform::EventStoreWindow> windows;
            for (const PendingMonth& m : months)
                windows << Platform::EventStoreWindow{m.start, m.end};
            QList<MonthEvents> read;
            for (auto list : bridge_.eventsInWindows(windows)) {
                if (enabled)
                    list = CalendarKit::UpcomingGrouping::filter(list, *enabled);
                read << indexed(list);
            }
            return read;
        },
        [this, months](QList<MonthEvents> read) {
            bool changes = false;
            for (qsizetype i = 0; i < months.size() && i < read.size(); ++i) {
                const QString& key = months[i].key;
                monthsInFlight_.remove(key);
                // A month read again that lists what it listed (a read at an event's start, a
                // change elsewhere) has its views redrawn for nothing.
                const auto stale = staleMonths_.constFind(key);
                changes =
                    changes || stale == staleMonths_.constEnd() || stale->events != read[i].events;
                staleMonths_.remove(key);
                monthCache_.insert(key, std::move(read[i]));
            }
            if (!changes)
                return;
            ++dataGeneration_;
            emit changed();
        });
}

QList<CalendarEvent> CalendarModel::eventsInMonth(const QDateTime& date, const QTimeZone& zone)
{
    const MonthEvents* cached = month(date, zone);
    return cached ? cached->events : QList<CalendarEvent>{};
}

QList<CalendarEvent> CalendarModel::events(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid() || !zone.isValid())
        return {};
    const QDate day = date.toTimeZone(zone).date();
    const QDateTime dayStart = CalendarKit::firstInstantOfDay(day, zone);
    const QDateTime dayEnd = CalendarKit::firstInstantOfDay(day.addDays(1), zone);
    if (!dayStart.isValid() || !dayEnd.isValid())
        return {};
    const MonthEvents* cached = month(date, zone);
    if (!cached)
        return {};
    const qint64 from = dayStart.toMSecsSinceEpoch();
    const qint64 to = dayEnd.toMSecsSinceEpoch();
    QList<CalendarEvent> list;
    const auto take = [&](qsizetype k) {
        const CalendarEvent& e = cached->events[cached->order[k]];
        const qint64 start = cached->startMs[k];
        // A zero-length event lies on its start's day, at midnight too.
        if (start < to &&
            (cached->endMs[k] > from || ((e.isAllDay || e.start == e.end) && start >= from)))
            list << e;
    };
    // Each group is ordered by start: past the events without a valid start (which sort
    // first), only those that start before the day's end and late enough to reach into it
    // (the group's longest event bounds that) need a look.
    const auto collect = [&](qsizetype groupBegin, qsizetype groupEnd, qint64 longest) {
        const auto begin = cached->startMs.begin();
        qsizetype k = groupBegin;
        for (; k < groupEnd && cached->startMs[k] == std::numeric_limits<qint64>::min(); ++k)
            take(k);
        const qint64 earliest = from < std::numeric_limits<qint64>::min() + longest
                                    ? std::numeric_limits<qint64>::min()
                                    : from - longest;
        k = std::lower_bound(begin + k, begin + groupEnd, earliest) - begin;
        const qsizetype last = std::lower_bound(begin + k, begin + groupEnd, to) - begin;
        for (; k < last; ++k)
            take(k);
    };
    collect(0, cached->allDayCount, cached->longestAllDayMs);
    collect(cached->allDayCount, cached->startMs.size(), cached->longestTimedMs);
    return list;
}

std::optional<QString> CalendarModel::colorOf(const std::optional<QString>& calendarID) const
{
    if (!calendarID)
        return std::nullopt;
    for (const auto& s : sources_) {
        if (s.id == *calendarID)
            return s.colorHex;
    }
    return std::nullopt;
}

std::optional<QString> CalendarModel::createEvent(const NewCalendarEvent& values)
{
    if (usesTestEvents_) {
        CalendarEvent event{.id = QStringLiteral("new-") +
                                  QUuid::createUuid().toString(QUuid::WithoutBraces),
                            .title = values.title,
                            .start = values.start,
                            .end = values.end,
                            .isAllDay = values.isAllDay,
                            .calendarID = values.calendarID.value_or(QStringLiteral("default")),
                            .calendarColorHex = colorOf(values.calendarID)};
        allEvents_ << event;
        invalidate();
        return std::nullopt;
    }
    writeWaitingChanges();
    if (const auto error = bridge_.createEvent(values)) {
        if (keepForLater(*error, [this, values] { return bridge_.createEvent(values); }))
            return std::nullopt;
        return QStringLiteral("Couldn't save: ") + eventWriteMessage(*error);
    }
    refresh();
    return std::nullopt;
}

std::optional<QString> CalendarModel::updateEvent(const CalendarEvent& event,
                                                  const NewCalendarEvent& values, bool futureEvents,
                                                  bool alertChanged)
{
    const CalendarEventDetails old = details(event);
    if (!old.calendarWritable)
        return readOnlyMessage;
    if (usesTestEvents_) {
        const auto it = std::find_if(allEvents_.begin(), allEvents_.end(), [&](const auto& e) {
            return e.id == event.id && e.start == event.start;
        });
        if (it == allEvents_.end())
            return notFoundMessage;
        const QString calendarID = values.calendarID.value_or(it->calendarID);
        const auto newColor = colorOf(values.calendarID);
        *it = CalendarEvent{.id = it->id,
                            .title = values.title,
                            .start = values.start,
                            .end = values.end,
                            .isAllDay = values.isAllDay,
                            .calendarID = calendarID,
                            .calendarColorHex = newColor ? newColor : it->calendarColorHex};
        testDetails_.insert(
            event.id,
            CalendarEventDetails{.location = values.location,
                                 .notes = values.notes,
                                 .alertMinutesBefore = alertChanged ? values.alertMinutesBefore
                                                                    : old.alertMinutesBefore,
                                 .isRecurring = old.isRecurring,
                                 .calendarWritable = true});
        lastUpdateSpan_ = futureEvents ? QStringLiteral("future") : QStringLiteral("this");
        invalidate();
        return std::nullopt;
    }
    writeWaitingChanges();
    if (const auto error = bridge_.update(event, values, futureEvents, alertChanged)) {
        if (keepForLater(*error, [this, event, values, futureEvents, alertChanged] {
                return bridge_.update(event, values, futureEvents, alertChanged);
            }))
            return std::nullopt;
        return QStringLiteral("Couldn't save: ") + eventWriteMessage(*error);
    }
    refresh();
    return std::nullopt;
}

std::optional<QString> CalendarModel::deleteEvent(const CalendarEvent& event, bool wholeSeries)
{
    const CalendarEventDetails found = details(event);
    if (!found.calendarWritable)
        return readOnlyMessage;
    if (usesTestEvents_) {
        const auto removed = allEvents_.removeIf([&](const CalendarEvent& e) {
            return e.id == event.id && (wholeSeries || e.start == event.start);
        });
        if (removed == 0)
            return notFoundMessage;
        lastDelete_ = wholeSeries ? QStringLiteral("series") : QStringLiteral("this");
        invalidate();
        return std::nullopt;
    }
    writeWaitingChanges();
    const bool series = wholeSeries && found.isRecurring;
    if (const auto error = bridge_.remove(event, series)) {
        if (keepForLater(*error, [this, event, series] { return bridge_.remove(event, series); }))
            return std::nullopt;
        return QStringLiteral("Couldn't delete: ") + eventWriteMessage(*error);
    }
    refresh();
    return std::nullopt;
}

CalendarEventDetails CalendarModel::details(const CalendarEvent& event) const
{
    if (usesTestEvents_) {
        CalendarEventDetails result = testDetails_.value(event.id);
        result.calendarWritable = true;
        for (const auto& s : sources_) {
            if (s.id == event.calendarID) {
                result.calendarWritable = s.allowsContentModifications;
                break;
            }
        }
        return result;
    }
    return bridge_.details(event).value_or(CalendarEventDetails{});
}

void CalendarModel::setCalendarEnabled(const QString& id, bool enabled)
{
    QSet<QString> ids;
    if (enabledIDs_) {
        ids = *enabledIDs_;
    } else {
        for (const auto& s : sources_)
            ids.insert(s.id);
    }
    if (enabled)
        ids.insert(id);
    else
        ids.remove(id);
    enabledIDs_ = ids;
    save();
    invalidate();
}

bool CalendarModel::isCalendarShown(const QString& id) const
{
    return !enabledIDs_ || enabledIDs_->contains(id);
}

void CalendarModel::save() const
{
    CalendarCache::save(CalendarCache{.enabledCalendarIDs = enabledIDs_,
                                      .quickAddCalendarID = quickAddCalendarID_,
                                      .quickAddAlertEnabled = quickAddAlertEnabled_,
                                      .quickAddAlertMinutesBefore = quickAddAlertMinutesBefore_});
}

void CalendarModel::setQuickAddCalendarID(const std::optional<QString>& id)
{
    const bool differs = id != quickAddCalendarID_;
    quickAddCalendarID_ = id;
    save();
    if (differs)
        emit changed();
}

void CalendarModel::setQuickAddAlertEnabled(bool enabled)
{
    const bool differs = enabled != quickAddAlertEnabled_;
    quickAddAlertEnabled_ = enabled;
    save();
    if (differs)
        emit changed();
}

void CalendarModel::setQuickAddAlertMinutesBefore(qint64 minutes)
{
    const bool differs = minutes != quickAddAlertMinutesBefore_;
    quickAddAlertMinutesBefore_ = minutes;
    save();
    if (differs)
        emit changed();
}

void CalendarModel::submitQuickAdd(const QString& text)
{
    const auto result = CalendarKit::QuickAddParser::parse(text, Platform::clock().now(), zone_);
    std::optional<QString> error;
    if (const auto message = result.ambiguousMessage()) {
        error = *message;
    } else if (const auto* parsed = result.parsedEvent()) {
        const auto alert =
            quickAddAlertEnabled_ ? clampedMinutes(quickAddAlertMinutesBefore_) : std::nullopt;
        writeWaitingChanges();
        const CalendarKit::ParsedQuickAdd event = *parsed;
        const auto calendar = quickAddCalendarID_;
        if (const auto failure = bridge_.createEvent(event, calendar, alert);
            failure && !keepForLater(*failure, [this, event, calendar, alert] {
                return bridge_.createEvent(event, calendar, alert);
            }))
            error = QStringLiteral("Couldn't save: ") + eventWriteMessage(*failure);
    }
    const bool differs = error != quickAddError_;
    quickAddError_ = error;
    if (differs)
        emit changed();
    if (!error)
        refresh();
}

void CalendarModel::setEventsForTesting(const QList<CalendarEvent>& events,
                                        const QList<CalendarSource>& sources,
                                        const QHash<QString, CalendarEventDetails>& details)
{
    accessGranted_ = true;
    allEvents_ = events;
    testDetails_ = details;
    lastUpdateSpan_.reset();
    lastDelete_.reset();
    sources_ = sources;
    usesTestEvents_ = true;
    upcomingIndex_.reset();
    // A refresh still reading the store must not land over them.
    ++refreshGeneration_;
    invalidate();
}

void CalendarModel::setAccessForTesting(bool granted)
{
    accessGranted_ = granted;
    invalidate();
}

void CalendarModel::showCalendarForTesting(const QString& id, bool shown)
{
    // No saved selection lists every calendar already.
    if (!enabledIDs_)
        return;
    if (shown)
        enabledIDs_->insert(id);
    else
        enabledIDs_->remove(id);
    invalidate();
}

std::optional<QString> CalendarModel::eventFilePath(const CalendarEvent& event) const
{
    if (usesTestEvents_)
        return std::nullopt;
    return bridge_.filePath(event);
}
