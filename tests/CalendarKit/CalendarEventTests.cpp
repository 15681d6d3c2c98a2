#include "CalendarKit/CalendarColor.h"
#include "CalendarKit/CalendarEvent.h"
#include "CalendarTestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace CalendarKit;
using namespace CalendarTest;

TEST(CalendarEvent, EqualityAndHashCoverEveryFieldWhileIdentityIsTheId)
{
    CalendarEvent a = timed(QStringLiteral("e1"), QStringLiteral("Standup"),
                            at(utc(), 2024, 3, 4, 9), at(utc(), 2024, 3, 4, 9, 15));
    a.notes = QStringLiteral("Agenda");
    CalendarEvent b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    b.notes = QStringLiteral("Other agenda");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id, b.id);

    // The same instant written in another zone is the same event.
    CalendarEvent c = a;
    c.start = a.start.toTimeZone(berlin());
    EXPECT_EQ(a, c);
    EXPECT_EQ(qHash(a), qHash(c));

    // Two occurrences of one series share the id and differ.
    CalendarEvent nextWeek = a;
    nextWeek.start = a.start.addDays(7);
    nextWeek.end = a.end.addDays(7);
    EXPECT_EQ(nextWeek.id, a.id);
    EXPECT_NE(nextWeek, a);
    EXPECT_EQ(QSet<CalendarEvent>({a, b, c, nextWeek}).size(), 3);

    // An absent optional equals only an absent one.
    CalendarEvent d = a;
    d.notes.reset();
    CalendarEvent e = a;
    e.notes = QString();
    EXPECT_NE(d, e);
}

TEST(CalendarSource, ComparesFieldByField)
{
    const CalendarSource work{QStringLiteral("work"), QStringLiteral("Work"),
                              QStringLiteral("#0A84FF"), true};
    CalendarSource other = work;
    EXPECT_EQ(work, other);
    other.allowsContentModifications = false;
    EXPECT_NE(work, other);
    EXPECT_FALSE((CalendarSource{QStringLiteral("x"), QStringLiteral("X")}.colorHex));
}

TEST(CalendarColor, ReadsTheColourTextOrFallsBackToTheAccent)
{
    using Rgb = CalendarColor::Rgb;
    struct Case {
        std::optional<QString> text;
        std::optional<Rgb> rgb;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {QStringLiteral("##"), std::nullopt},
        {QStringLiteral("#0A84FF"), Rgb{10, 132, 255}},
        {QStringLiteral("0a84ff"), Rgb{10, 132, 255}},
        {QStringLiteral("##0A84FF#"), Rgb{10, 132, 255}},
        {QStringLiteral("#2BC48A"), Rgb{43, 196, 138}},
        {QStringLiteral("#F00"), Rgb{0, 15, 0}},
        {QStringLiteral("#FF0000FF"), Rgb{0, 0, 255}},
        {QStringLiteral("#123456789"), std::nullopt},
        {QStringLiteral("#00000012"), Rgb{0, 0, 18}},
        {QStringLiteral("#0000000000FFFFFF"), Rgb{255, 255, 255}},
        {QStringLiteral(" #0A84FF"), std::nullopt},
        {QStringLiteral("#0A84FG"), std::nullopt},
        {QStringLiteral("0x0A84FF"), std::nullopt},
        {QStringLiteral("#0A#84FF"), std::nullopt},
        {QStringLiteral("+0A84FF"), Rgb{10, 132, 255}},
        {QStringLiteral("+"), std::nullopt},
        {QStringLiteral("-000"), Rgb{0, 0, 0}},
        {QStringLiteral("-1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(CalendarColor::color(c.text), c.rgb);
    }
}
