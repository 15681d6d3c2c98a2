#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>

namespace CalendarKit {

enum class RecurrenceFrequency { none, daily, weekly, monthly, yearly };

namespace RecurrenceFrequencies {
QString rawValue(RecurrenceFrequency frequency);
std::optional<RecurrenceFrequency> fromRawValue(const QString& raw);
} // namespace RecurrenceFrequencies

// A complete new event read from one quick-add line.
struct ParsedQuickAdd {
    QString title; // never empty
    QDateTime start;
    QDateTime end;
    RecurrenceFrequency recurrence = RecurrenceFrequency::none;
    std::optional<QString> location{};
    // Whole days ("Trip fri-sun"): `start` is the first day's midnight, `end` the midnight
    // after the last.
    bool isAllDay = false;

    friend bool operator==(const ParsedQuickAdd&, const ParsedQuickAdd&) = default;
};

// What a quick-add line gives: an event that can be created, or the message telling the user
// why none can be.
struct QuickAddResult {
    struct Ambiguous {
        QString message;
        friend bool operator==(const Ambiguous&, const Ambiguous&) = default;
    };
    std::variant<ParsedQuickAdd, Ambiguous> value;

    static QuickAddResult parsed(ParsedQuickAdd event) { return {std::move(event)}; }
    static QuickAddResult ambiguous(QString message) { return {Ambiguous{std::move(message)}}; }
    const ParsedQuickAdd* parsedEvent() const { return std::get_if<ParsedQuickAdd>(&value); }
    std::optional<QString> ambiguousMessage() const
    {
        if (const auto* a = std::get_if<Ambiguous>(&value))
            return a->message;
        return std::nullopt;
    }

    friend bool operator==(const QuickAddResult&, const QuickAddResult&) = default;
};

// Turns one line of plain English ("Lunch with Sam tomorrow at noon at Luigi's") into a new
// event, or refuses it with a short message; it never guesses a date. The calendar model calls
// it when the user submits the quick-add field. Repeats ("every Tuesday", "every week"), a
// length ("for 45 min") and a place (everything after a standalone "at") are read around the
// day and time that `DateDetector` finds; what is left is the title. A date or time it finds but
// cannot read ("25/03" where dates go month first, "3:75pm"), a second one, or a bare hour it
// cannot place ("tomorrow at 9": morning or evening?) refuses the line with a message that says so,
// rather than filing the event on another day with the words in its title.
namespace QuickAddParser {

inline constexpr double defaultDuration = 3600;

// Relative to the current moment in the system's time zone, in the user's locale.
QuickAddResult parse(const QString& text);
// Relative to `now` in `zone`; `locale` gives the order of dates in numbers and the clock.
QuickAddResult parse(const QString& text, const QDateTime& now, const QTimeZone& zone,
                     const QLocale& locale = QLocale());

} // namespace QuickAddParser
} // namespace CalendarKit
