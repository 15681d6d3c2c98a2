#pragma once

#include "Platform/EventStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <libical/ical.h>

#include <optional>

namespace Platform::linux_backend {

namespace vdir {
// Whether an occurrence from `start` to `end` lies in the window `from`..`to`; a zero-length
// one at the window's start does.
bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from,
              const QDateTime& to);
} // namespace vdir

// The occurrences a calendar file's events have in a window of time: single events as they
// are, series stepped through their rules and dates, with their skipped dates left out and
// their changed occurrences (those of one day and those that change every later one) put in.
// The vdir store calls it on a parsed file it holds the lock of; nothing here keeps state.
// The processor time one calendar file may take of the thread that reads it, counted from the
// budget's making. Counted on the thread's own clock, not the wall's, so a busy computer does
// not make a good file look costly.
class VdirReadBudget final {
public:
    explicit VdirReadBudget(qint64 nanoseconds);
    bool isSpent() const;
    // Nanoseconds left; negative once spent.
    qint64 remaining() const;

private:
    qint64 nanoseconds_;
    qint64 until_;
    qint64 wallStart_;
};

class VdirOccurrences final {
public:
    // Occurrences of one series in one query, at most: an endless rule every second gives a
    // month's window no more than this.
    static constexpr int maximumOccurrences = 1000;

    // Appends to `out` every occurrence in `root` (the file at `path`, in the calendar
    // `calendarID`) that overlaps `from`..`to`; floating and all-day times are read in `zone`.
    // False, with what was found so far in `out`, when the file spent `budget` first.
    // `capped`, when given, is set to whether a series met the limit on its occurrences (or on
    // the steps through its rule) in this window, so that `out` may miss some of them.
    static bool expandFile(icalcomponent* root, const QString& path, const QString& calendarID,
                           const QTimeZone& zone, const QDateTime& from, const QDateTime& to,
                           QList<EventStoreEvent>& out, const VdirReadBudget& budget,
                           bool* capped = nullptr);
    // Whether every repeat rule in `root` ends (a count or a last date): only then can all of a
    // file's occurrences be worked out once.
    static bool isBounded(icalcomponent* root);

    // The event `uid` of `root` itself (a series as its first occurrence), if the file has it.
    static std::optional<EventStoreEvent> masterEvent(icalcomponent* root, const QString& path,
                                                      const QString& uid, const QTimeZone& zone);
};

} // namespace Platform::linux_backend
