#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// The calendar's four remembered choices, kept in "Calendar.json": the calendars the user
// left switched on and the quick-add calendar and alert. Every field may be absent; the model
// gives each its default.
struct CalendarCache {
    std::optional<QSet<QString>> enabledCalendarIDs{};  // none: every calendar is on
    std::optional<QString> quickAddCalendarID{};        // none: the default calendar
    std::optional<bool> quickAddAlertEnabled{};         // none: on
    std::optional<qint64> quickAddAlertMinutesBefore{}; // none: 0

    friend bool operator==(const CalendarCache&, const CalendarCache&) = default;

    // One JSON object; absent fields are left out.
    QByteArray encoded() const;
    // Null members count as absent and unknown ones are ignored; a member of the wrong type,
    // or anything but a JSON object, gives none.
    static std::optional<CalendarCache> decode(const QByteArray& bytes);

    // Writes the record to `CalendarStore::url()` atomically; a file that did not read is
    // moved aside first. A failed write is ignored.
    static void save(const CalendarCache& cache);
    // The record at `CalendarStore::url()`; none when missing or unreadable.
    static std::optional<CalendarCache> load();
};

namespace CalendarStore {
inline constexpr char fileName[] = "Calendar.json";
// "Calendar.json" in the data directory (the scratch store of an isolated run, created when
// missing).
QString url();
} // namespace CalendarStore
