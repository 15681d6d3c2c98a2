#include "Platform/linux/vdir/VdirOccurrences.h"

#include "Platform/linux/vdir/VdirIcal.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <ctime>

namespace Platform::linux_backend {

namespace vdir {

bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from,
              const QDateTime& to)
{
    // A zero-length event at the range's start still counts.
    return start < to && (end > from || (start == end && start >= from));
}

namespace {

EventStoreFrequency frequencyOf(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return EventStoreFrequency::secondly;
    case ICAL_MINUTELY_RECURRENCE:
        return EventStoreFrequency::minutely;
    case ICAL_HOURLY_RECURRENCE:
        return EventStoreFrequency::hourly;
    case ICAL_WEEKLY_RECURRENCE:
        return EventStoreFrequency::weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return EventStoreFrequency::monthly;
    case ICAL_YEARLY_RECURRENCE:
        return EventStoreFrequency::yearly;
    default:
        return EventStoreFrequency::daily;
    }
}

QList<EventStoreRecurrenceRule> rulesOf(icalcomponent* event)
{
    QList<EventStoreRecurrenceRule> rules;
    for (icalproperty* p : propertiesOf(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        EventStoreRecurrenceRule converted;
        converted.frequency = frequencyOf(rule.freq);
        converted.interval = std::max<int>(1, rule.interval);
        if (rule.count > 0)
            converted.occurrenceCount = rule.count;
        rules << converted;
    }
    return rules;
}

QList<EventStoreAlarm> alarmsOf(icalcomponent* event, const QTimeZone& userZone)
{
    QList<EventStoreAlarm> alarms;
    for (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = first(a, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            continue;
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        EventStoreAlarm alarm;
        if (!icaltime_is_null_time(value.time))
            alarm.absoluteDate = toQt(value.time, userZone);
        else
            alarm.relativeOffset = icaldurationtype_as_int(value.duration);
        alarms << alarm;
    }
    return alarms;
}

struct Expansion {
    const QString& path;
    const QString& calendarID;
    const QTimeZone& zone;
    const QDateTime& from;
    const QDateTime& to;
    QList<EventStoreEvent>& out;
    const VdirReadBudget* budget = nullptr;
    // Set once a look at the clock found the budget spent.
    mutable bool overBudget = false;
    // Set once a series met a limit on its steps or occurrences: `out` may then miss some of
    // the window's occurrences.
    mutable bool capped = false;
    // Looks at the clock: only where work is stepped through, which is what a file can make
    // costly (a file's size bounds the rest).
    bool spent() const
    {
        if (!overBudget && budget && budget->isSpent())
            overBudget = true;
        return overBudget;
    }
};

EventStoreEvent convert(icalcomponent* event, icalcomponent* master, const Expansion& e,
                        const QDateTime& start, const QDateTime& end, bool isAllDay,
                        const QDateTime& occurrence)
{
    EventStoreEvent converted;
    converted.identifier = identifierOf(e.path, text(icalcomponent_get_uid(event)));
    converted.title = text(icalcomponent_get_summary(event));
    converted.start = start;
    converted.end = end;
    converted.isAllDay = isAllDay;
    converted.calendarIdentifier = e.calendarID;
    converted.location = optionalText(icalcomponent_get_location(event));
    converted.notes = optionalText(icalcomponent_get_description(event));
    if (icalproperty* url = first(event, ICAL_URL_PROPERTY)) {
        const QUrl link(text(icalproperty_get_url(url)));
        if (link.isValid() && !link.isEmpty())
            converted.url = link;
    }
    converted.recurrenceRules = rulesOf(master ? master : event);
    converted.isDetached = event != master && master;
    converted.alarms = alarmsOf(event, e.zone);
    // An override says for its own occurrence; one without a status of its own is cancelled
    // only with its whole series.
    converted.isCancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED ||
                            (master && event != master && !first(event, ICAL_STATUS_PROPERTY) &&
                             icalcomponent_get_status(master) == ICAL_STATUS_CANCELLED);
    converted.occurrenceDate = occurrence;
    return converted;
}

// An override whose RECURRENCE-ID says RANGE=THISANDFUTURE changes its own occurrence and
// every later one of the series.
bool changesLaterOccurrences(icalcomponent* override)
{
    icalproperty* id = first(override, ICAL_RECURRENCEID_PROPERTY);
    icalparameter* range =
        id ? icalproperty_get_first_parameter(id, ICAL_RANGE_PARAMETER) : nullptr;
    return range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
}

// Occurrences of these rules are close together, so a window far from the series' start is
// reached by setting the iterator's start instead of stepping through every one before it.
bool isSubDaily(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE ||
           frequency == ICAL_HOURLY_RECURRENCE;
}

// `instant` in the representation of `like` (its zone, or floating in the user's zone).
icaltimetype sameKindOfTime(const QDateTime& instant, icaltimetype like, const QTimeZone& userZone)
{
    if (like.zone) {
        icaltimezone* zone = const_cast<icaltimezone*>(like.zone);
        icaltimetype time =
            icaltime_from_timet_with_zone(static_cast<time_t>(instant.toSecsSinceEpoch()), 0, zone);
        time.zone = zone;
        return time;
    }
    const QDateTime wall = instant.toTimeZone(userZone);
    icaltimetype time = icaltime_null_time();
    time.year = wall.date().year();
    time.month = wall.date().month();
    time.day = wall.date().day();
    time.hour = wall.time().hour();
    time.minute = wall.time().minute();
    time.second = wall.time().second();
    return time;
}

// One start the series gives, with its own end when an RDATE period names one.
struct SeriesStart {
    QDateTime at;
    QDateTime end; // invalid: the series' own length
};

// The changes a THISANDFUTURE override makes to the occurrences after its own.
struct LaterChange {
    QDateTime from; // the overridden occurrence; later ones follow it
    icalcomponent* component = nullptr;
    qint64 shift = 0; // seconds the start moves
    Span span;
};

// What a series leaves out or changes of what its rules give: the starts it skips (its
// EXDATEs and the occurrences its overrides stand for), and the overrides that change every
// later occurrence too, in order.
struct SeriesChanges {
    QSet<qint64> skipped;
    QList<LaterChange> later;
};

SeriesChanges changesOf(icalcomponent* root, icalcomponent* master,
                        const QList<icalcomponent*>& overrides, const Expansion& e)
{
    SeriesChanges changes;
    for (icalproperty* p : propertiesOf(master, ICAL_EXDATE_PROPERTY))
        changes.skipped.insert(
            toQt(zonedTime(p, icalproperty_get_exdate(p), root), e.zone).toSecsSinceEpoch());
    for (icalcomponent* o : overrides) {
        const QDateTime id = recurrenceIdOf(o, root, e.zone);
        changes.skipped.insert(id.toSecsSinceEpoch());
        if (changesLaterOccurrences(o)) {
            const Span changed = spanOf(o, root, e.zone);
            changes.later << LaterChange{id, o, id.secsTo(changed.start), changed};
        }
    }
    std::sort(changes.later.begin(), changes.later.end(),
              [](const LaterChange& a, const LaterChange& b) { return a.from < b.from; });
    return changes;
}

// Where the starts of a series are looked for: how far before the window an occurrence may
// start and still reach into it (`reach`, seconds), from `seek`, and up to `until`, past which
// none starts that a change moves back into it.
struct SeriesReach {
    qint64 reach = 0;
    QDateTime seek;
    QDateTime until;
};

SeriesReach reachOf(const Span& span, const QList<LaterChange>& later, const Expansion& e)
{
    qint64 reach = span.isAllDay ? (span.days + 1) * 86400 : span.seconds;
    qint64 pullBack = 0;
    for (const LaterChange& change : later) {
        const qint64 length =
            change.span.isAllDay ? (change.span.days + 1) * 86400 : change.span.seconds;
        reach = std::max(reach, length + std::max<qint64>(0, change.shift));
        pullBack = std::max(pullBack, -change.shift);
    }
    return {reach, e.from.addSecs(-reach), e.to.addSecs(pullBack)};
}

// The starts the series' repeat rule gives within `where`, appended to `starts`. Bounded however
// the rule reads: a rule from long ago stops after so many steps, and one that fills the window
// stops once the window has its share (`skipped` more, which are left out later). False when the
// file's budget ran out on the way.
bool ruleStarts(icalproperty* rrule, const Span& span, icaltimetype start, const SeriesReach& where,
                qsizetype skipped, const Expansion& e, QList<SeriesStart>& starts)
{
    icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    // A series in a zone is stepped through on the wall clock, with no zone, and each
    // occurrence is placed in its zone on its own: libical's iterator, stepping a zoned time,
    // carries the hour that a clock change shifted on to every later occurrence.
    icaltimezone* zone =
        icaltime_is_utc(start) || start.is_date ? nullptr : const_cast<icaltimezone*>(start.zone);
    icaltimetype stepFrom = start;
    std::optional<QDateTime> lastAllowed;
    if (zone) {
        stepFrom.zone = nullptr;
        // An UNTIL in UTC names an instant, which a time with no zone cannot be held against:
        // it is checked here instead.
        if (!icaltime_is_null_time(rule.until) && !rule.until.is_date &&
            icaltime_is_utc(rule.until)) {
            lastAllowed = toQt(rule.until, e.zone);
            rule.until = icaltime_null_time();
        }
    }
    icalrecur_iterator* it = icalrecur_iterator_new(rule, stepFrom);
    if (!it)
        return true;
    if (rule.count == 0 && isSubDaily(rule.freq) && where.seek > span.start)
        icalrecur_iterator_set_start(it, zone ? wallTimeIn(where.seek, zone)
                                              : sameKindOfTime(where.seek, start, e.zone));
    constexpr int mostSteps = 20 * VdirOccurrences::maximumOccurrences;
    qsizetype inWindow = 0;
    int step = 0;
    for (; step < mostSteps; ++step) {
        if (e.spent()) {
            icalrecur_iterator_free(it);
            return false;
        }
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next))
            break;
        const QDateTime occurrence = zone ? instantOfWallTime(next, zone) : toQt(next, e.zone);
        if (occurrence >= where.until || (lastAllowed && occurrence > *lastAllowed))
            break;
        if (occurrence < where.seek)
            continue;
        starts << SeriesStart{occurrence, {}};
        if (occurrence.addSecs(where.reach) > e.from &&
            ++inWindow >= VdirOccurrences::maximumOccurrences + skipped) {
            e.capped = true;
            break;
        }
    }
    if (step == mostSteps)
        e.capped = true;
    icalrecur_iterator_free(it);
    return true;
}

// The starts the series' RDATEs add, a period keeping its own length: to its end, or for its
// duration.
void dateStarts(icalcomponent* root, icalcomponent* master, const Expansion& e,
                QList<SeriesStart>& starts)
{
    for (icalproperty* p : propertiesOf(master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        if (!icaltime_is_null_time(value.time)) {
            starts << SeriesStart{toQt(zonedTime(p, value.time, root), e.zone), {}};
            continue;
        }
        const QDateTime at = toQt(zonedTime(p, value.period.start, root), e.zone);
        QDateTime end;
        if (!icaltime_is_null_time(value.period.end))
            end = toQt(zonedTime(p, value.period.end, root), e.zone);
        else
            end = at.addSecs(icaldurationtype_as_int(value.period.duration));
        starts << SeriesStart{at, std::max(at, end)};
    }
}

// Every start of the series in order, each once.
bool startsOf(icalcomponent* root, icalcomponent* master, const Span& span,
              const SeriesReach& where, qsizetype skipped, const Expansion& e,
              QList<SeriesStart>& starts)
{
    if (icalproperty* rrule = first(master, ICAL_RRULE_PROPERTY)) {
        const icaltimetype start = propertyTime(master, ICAL_DTSTART_PROPERTY, root);
        if (!ruleStarts(rrule, span, start, where, skipped, e, starts))
            return false;
    } else {
        starts << SeriesStart{span.start, {}};
    }
    dateStarts(root, master, e, starts);
    std::stable_sort(starts.begin(), starts.end(),
                     [](const SeriesStart& a, const SeriesStart& b) { return a.at < b.at; });
    starts.erase(
        std::unique(starts.begin(), starts.end(),
                    [](const SeriesStart& a, const SeriesStart& b) { return a.at == b.at; }),
        starts.end());
    return true;
}

EventStoreEvent occurrenceOf(const EventStoreEvent& like, const QDateTime& from,
                             const QDateTime& to, const QDateTime& at)
{
    EventStoreEvent one = like;
    one.start = from;
    one.end = to;
    one.occurrenceDate = at;
    return one;
}

// The occurrences of the window from the series' starts: each skipped one left out, each after
// a change that reaches later ones moved and changed as it says, and the rest as the series
// is. Every occurrence is a copy of one converted event, its texts shared rather than made
// anew: a series of a thousand occurrences with long notes would hold the notes a thousand
// times over.
void emitOccurrences(icalcomponent* master, const Span& span, const QList<SeriesStart>& starts,
                     const SeriesChanges& changes, const Expansion& e)
{
    const EventStoreEvent plain =
        convert(master, master, e, span.start, span.end, span.isAllDay, span.start);
    QHash<icalcomponent*, EventStoreEvent> changedOnes;
    int emitted = 0;
    for (const SeriesStart& occurrence : starts) {
        if (changes.skipped.contains(occurrence.at.toSecsSinceEpoch()))
            continue;
        const auto change =
            std::find_if(changes.later.rbegin(), changes.later.rend(),
                         [&](const LaterChange& c) { return c.from < occurrence.at; });
        if (change != changes.later.rend()) {
            const QDateTime moved = occurrence.at.addSecs(change->shift);
            const QDateTime end = change->span.isAllDay
                                      ? moved.toTimeZone(e.zone).addDays(change->span.days)
                                      : moved.addSecs(change->span.seconds);
            if (!overlaps(moved, end, e.from, e.to))
                continue;
            auto like = changedOnes.constFind(change->component);
            if (like == changedOnes.constEnd()) {
                EventStoreEvent converted = convert(change->component, master, e, moved, end,
                                                    change->span.isAllDay, occurrence.at);
                converted.isDetached = true;
                like = changedOnes.insert(change->component, converted);
            }
            e.out << occurrenceOf(*like, moved, end, occurrence.at);
        } else {
            QDateTime end = occurrence.end;
            if (!end.isValid())
                end = span.isAllDay ? occurrence.at.toTimeZone(e.zone).addDays(span.days)
                                    : occurrence.at.addSecs(span.seconds);
            if (!overlaps(occurrence.at, end, e.from, e.to))
                continue;
            e.out << occurrenceOf(plain, occurrence.at, end, occurrence.at);
        }
        if (++emitted >= VdirOccurrences::maximumOccurrences) {
            e.capped = true;
            break;
        }
    }
}

// False when the file's budget ran out on the way.
bool expandSeries(icalcomponent* root, icalcomponent* master,
                  const QList<icalcomponent*>& overrides, const Expansion& e)
{
    const Span span = spanOf(master, root, e.zone);
    const SeriesChanges changes = changesOf(root, master, overrides, e);
    const SeriesReach where = reachOf(span, changes.later, e);
    QList<SeriesStart> starts;
    if (!startsOf(root, master, span, where, changes.skipped.size(), e, starts))
        return false;
    emitOccurrences(master, span, starts, changes, e);
    return !e.overBudget;
}

bool expandFile(icalcomponent* root, const Expansion& e)
{
    QHash<QString, icalcomponent*> masters;
    QHash<QString, QList<icalcomponent*>> overrides;
    QStringList order;
    for (icalcomponent* event : eventsOf(root)) {
        const QString uid = text(icalcomponent_get_uid(event));
        if (!masters.contains(uid) && !overrides.contains(uid))
            order << uid;
        if (first(event, ICAL_RECURRENCEID_PROPERTY))
            overrides[uid] << event;
        else if (!masters.contains(uid))
            masters.insert(uid, event);
    }
    int looked = 0;
    for (const QString& uid : order) {
        // Thousands of events in one file are worth a look at the clock now and then.
        if (++looked % 64 == 0 && e.spent())
            return false;
        icalcomponent* master = masters.value(uid);
        const QList<icalcomponent*> changed = overrides.value(uid);
        if (master && repeats(master)) {
            if (!expandSeries(root, master, changed, e))
                return false;
        } else if (master) {
            const Span span = spanOf(master, root, e.zone);
            if (overlaps(span.start, span.end, e.from, e.to))
                e.out << convert(master, nullptr, e, span.start, span.end, span.isAllDay,
                                 span.start);
        }
        for (icalcomponent* o : changed) {
            const Span span = spanOf(o, root, e.zone);
            if (!overlaps(span.start, span.end, e.from, e.to))
                continue;
            const QDateTime occurrence = recurrenceIdOf(o, root, e.zone);
            EventStoreEvent converted =
                convert(o, master, e, span.start, span.end, span.isAllDay, occurrence);
            converted.isDetached = true;
            e.out << converted;
        }
    }
    return !e.overBudget;
}

qint64 threadNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 wallNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace
} // namespace vdir

VdirReadBudget::VdirReadBudget(qint64 nanoseconds)
    : nanoseconds_(nanoseconds), until_(vdir::threadNanoseconds() + nanoseconds),
      wallStart_(vdir::wallNanoseconds())
{}

bool VdirReadBudget::isSpent() const
{
    // A thread cannot have run for longer than the time that passed: while that is within the
    // budget, the thread's own clock (a system call, where the wall's is not) need not be asked.
    // A read of many thousand files asks at each one.
    if (vdir::wallNanoseconds() - wallStart_ <= nanoseconds_)
        return false;
    return vdir::threadNanoseconds() > until_;
}

qint64 VdirReadBudget::remaining() const
{
    return until_ - vdir::threadNanoseconds();
}

bool VdirOccurrences::expandFile(icalcomponent* root, const QString& path,
                                 const QString& calendarID, const QTimeZone& zone,
                                 const QDateTime& from, const QDateTime& to,
                                 QList<EventStoreEvent>& out, const VdirReadBudget& budget,
                                 bool* capped)
{
    const vdir::Expansion expansion{path, calendarID, zone, from, to, out, &budget};
    const bool done = vdir::expandFile(root, expansion);
    if (capped)
        *capped = expansion.capped;
    return done;
}

bool VdirOccurrences::isBounded(icalcomponent* root)
{
    using namespace vdir;
    for (icalcomponent* event : eventsOf(root)) {
        for (icalproperty* p : propertiesOf(event, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.count <= 0 && icaltime_is_null_time(rule.until))
                return false;
        }
    }
    return true;
}

std::optional<EventStoreEvent> VdirOccurrences::masterEvent(icalcomponent* root,
                                                            const QString& path, const QString& uid,
                                                            const QTimeZone& zone)
{
    using namespace vdir;
    for (icalcomponent* e : eventsOf(root)) {
        if (text(icalcomponent_get_uid(e)) != uid || first(e, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const Span span = spanOf(e, root, zone);
        QList<EventStoreEvent> one;
        const QString folder = folderOf(path);
        return convert(e, repeats(e) ? e : nullptr,
                       Expansion{path, folder, zone, span.start, span.end, one}, span.start,
                       span.end, span.isAllDay, span.start);
    }
    return std::nullopt;
}

} // namespace Platform::linux_backend
