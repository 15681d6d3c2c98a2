#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

namespace CalendarKit {

// One event occurrence as the app shows it: a snapshot that the calendar bridge builds on every
// fetch (the app never stores events). All occurrences of a repeating event share `id`; `id`
// with `start` identifies one occurrence. `start` and `end` are absolute instants and carry no
// meaning of their own in any zone: every day or time computed from them uses the time zone
// the caller passes. Read by every calendar view, the calendar model and the
// weather-and-calendar panel.
//
// Built with designated initializers, omitted fields taking their defaults:
//     CalendarEvent{.id = "e1", .title = "Standup", .start = s, .end = e, .calendarID = "work"}
struct CalendarEvent {
    QString id{};
    QString title{};
    QDateTime start{};
    QDateTime end{}; // exclusive
    bool isAllDay = false;
    QString calendarID{};                      // the `id` of a CalendarSource
    std::optional<QString> calendarColorHex{}; // "#" and six upper-case hexadecimal digits
    std::optional<QString> calendarTitle{};
    std::optional<QString> location{};
    std::optional<QString> notes{};
    std::optional<QUrl> url{};
    bool isRecurring = false;
    // A ready-made sentence from CalendarEventDetails::recurrenceSummary; absent when the
    // event does not repeat or the store gave no rule.
    std::optional<QString> recurrenceSummary{};

    // All thirteen fields; instants compare as instants.
    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// All thirteen fields in order, an optional as a presence flag and then its value.
size_t qHash(const CalendarEvent& event, size_t seed = 0);

// One calendar the user can see. The model's writable calendars are exactly those that allow
// content modifications.
struct CalendarSource {
    QString id{}; // matches CalendarEvent::calendarID and the ids kept in the preferences
    QString name{};
    std::optional<QString> colorHex{}; // same form as CalendarEvent::calendarColorHex
    bool allowsContentModifications = false;

    friend bool operator==(const CalendarSource&, const CalendarSource&) = default;
};

} // namespace CalendarKit
