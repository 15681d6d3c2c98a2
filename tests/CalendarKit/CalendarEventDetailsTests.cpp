#include "CalendarKit/CalendarEventDetails.h"
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarKit;
using namespace CalendarTest;

namespace {

const QString dot = QStringLiteral(" \u00B7 ");
const QString dash = QStringLiteral(" \u2013 ");

QStringList strings(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls)
        out.append(CalendarEventDetails::absoluteString(url));
    return out;
}

} // namespace

TEST(CalendarEventDetails, WhenTextInUtcAndBerlin)
{
    const QTimeZone zones[] = {utc(), berlin()};
    const QString monday = QStringLiteral("Monday, March 4, 2024");
    const QString tuesday = QStringLiteral("Tuesday, March 5, 2024");
    for (const QTimeZone& zone : zones) {
        SCOPED_TRACE(zone.id().toStdString());
        struct Case {
            const char* what;
            CalendarEvent event;
            QString text;
        };
        const Case cases[] = {
            {"timed, one day", timed({}, {}, at(zone, 2024, 3, 4, 9), at(zone, 2024, 3, 4, 10, 30)),
             monday + dot + "9:00 AM" + dash + "10:30 AM"},
            {"timed, 23:00 to midnight",
             timed({}, {}, at(zone, 2024, 3, 4, 23), at(zone, 2024, 3, 5, 0)),
             monday + " 11:00 PM" + dash + tuesday + " 12:00 AM"},
            {"all day, one day", allDay({}, {}, at(zone, 2024, 3, 4), at(zone, 2024, 3, 5)),
             monday + dot + "All day"},
            {"all day, three days", allDay({}, {}, at(zone, 2024, 3, 1), at(zone, 2024, 3, 4)),
             QStringLiteral("Friday, March 1, 2024") + dash + "Sunday, March 3, 2024" + dot +
                 "All day"},
            {"all day, end equals start",
             allDay({}, {}, at(zone, 2024, 3, 4), at(zone, 2024, 3, 4)), monday + dot + "All day"},
            {"all day on the 23-hour day",
             allDay({}, {}, at(zone, 2024, 3, 31), at(zone, 2024, 4, 1)),
             QStringLiteral("Sunday, March 31, 2024") + dot + "All day"},
            {"timed across the clock change",
             timed({}, {}, at(zone, 2024, 10, 27, 1, 30), at(zone, 2024, 10, 27, 4)),
             QStringLiteral("Sunday, October 27, 2024") + dot + "1:30 AM" + dash + "4:00 AM"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(plainSpaces(CalendarEventDetails::whenText(c.event, zone, usEnglish())),
                      c.text);
        }
    }
}

TEST(CalendarEventDetails, WhenTextDependsOnTheZonePassedIn)
{
    // 22:30 to 23:30 UTC: one day in UTC, two days in Berlin.
    const auto late = timed({}, {}, at(utc(), 2024, 3, 4, 22, 30), at(utc(), 2024, 3, 4, 23, 30));
    EXPECT_EQ(plainSpaces(CalendarEventDetails::whenText(late, utc(), usEnglish())),
              QStringLiteral("Monday, March 4, 2024") + dot + "10:30 PM" + dash + "11:30 PM");
    EXPECT_EQ(plainSpaces(CalendarEventDetails::whenText(late, berlin(), usEnglish())),
              QStringLiteral("Monday, March 4, 2024 11:30 PM") + dash +
                  "Tuesday, March 5, 2024 12:30 AM");

    // Another locale keeps the separators and the order of the parts.
    const auto meeting =
        timed({}, {}, at(berlin(), 2024, 3, 4, 9), at(berlin(), 2024, 3, 4, 10, 30));
    EXPECT_EQ(CalendarEventDetails::whenText(meeting, berlin(),
                                             QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Montag, 4. März 2024") + dot + "09:00" + dash + "10:30");
}

TEST(CalendarEventDetails, RecurrenceSummary)
{
    struct Case {
        const char* frequency;
        int interval;
        const char* text;
    };
    const Case cases[] = {
        {"daily", 1, "Repeats daily"},
        {"daily", 3, "Repeats every 3 days"},
        {"weekly", 1, "Repeats weekly"},
        {"weekly", 2, "Repeats every 2 weeks"},
        {"monthly", 0, "Repeats monthly"},
        {"monthly", 6, "Repeats every 6 months"},
        {"yearly", -4, "Repeats yearly"},
        {"yearly", 10, "Repeats every 10 years"},
        {"Daily", 1, "Repeats yearly"},
        {"Daily", 2, "Repeats every 2 years"},
        {"", 1, "Repeats yearly"},
        {"hourly", 1, "Repeats hourly"},
        {"hourly", 6, "Repeats every 6 hours"},
        {"minutely", 1, "Repeats every minute"},
        {"minutely", 15, "Repeats every 15 minutes"},
        {"secondly", 1, "Repeats every second"},
        {"secondly", 30, "Repeats every 30 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + std::to_string(c.interval));
        EXPECT_EQ(
            CalendarEventDetails::recurrenceSummary(QString::fromUtf8(c.frequency), c.interval),
            QString::fromUtf8(c.text));
    }
}

TEST(CalendarEventDetails, NonEmpty)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral(" \n\t \n"), std::nullopt},
        {QStringLiteral("  Room 4 \n"), QStringLiteral("Room 4")},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarEventDetails::nonEmpty(c.text), c.result);
}

TEST(CalendarEventDetails, DetectsLinksInFreeText)
{
    struct Case {
        const char* text;
        QStringList links;
    };
    const Case cases[] = {
        {"", {}},
        {"no links here, e.g. file.txt or 3.5", {}},
        {"Join https://zoom.us/j/123?pwd=abc.", {QStringLiteral("https://zoom.us/j/123?pwd=abc")}},
        {"(see http://example.com/a_(b))", {QStringLiteral("http://example.com/a_(b)")}},
        {"(see http://example.com/page)", {QStringLiteral("http://example.com/page")}},
        {"www.example.org, then meet.google.com/abc-defg-hij",
         {QStringLiteral("http://www.example.org"),
          QStringLiteral("http://meet.google.com/abc-defg-hij")}},
        {"Mail anna.berg@example.com or mailto:team@example.com!",
         {QStringLiteral("mailto:anna.berg@example.com"),
          QStringLiteral("mailto:team@example.com")}},
        {"Dial tel:+1-555-0100 now", {QStringLiteral("tel:+1-555-0100")}},
        {"HTTPS://Example.com/X", {QStringLiteral("https://example.com/X")}},
        {"webcal://calendar.example.com/feed.ics",
         {QStringLiteral("webcal://calendar.example.com/feed.ics")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strings(CalendarEventDetails::detectLinks(QString::fromUtf8(c.text))), c.links);
    }
}

TEST(CalendarEventDetails, LinksPutTheEventUrlFirstAndListEachOnce)
{
    auto event = timed({}, {}, at(utc(), 2024, 3, 4, 9), at(utc(), 2024, 3, 4, 10));
    event.url = QUrl(QStringLiteral("https://zoom.us/j/123"));
    event.location = QStringLiteral("Room 4 / https://example.com/room");
    event.notes = QStringLiteral("Dial in: https://zoom.us/j/123\nSlides https://example.com/room");
    EXPECT_EQ(strings(CalendarEventDetails::links(event)),
              (QStringList{QStringLiteral("https://zoom.us/j/123"),
                           QStringLiteral("https://example.com/room")}));
    event.url.reset();
    event.location.reset();
    event.notes.reset();
    EXPECT_TRUE(CalendarEventDetails::links(event).isEmpty());
}

TEST(CalendarEventDetails, CopyText)
{
    const QTimeZone zone = berlin();
    const QString when =
        QStringLiteral("Monday, March 4, 2024") + dot + "9:00 AM" + dash + "10:30 AM";
    const auto base = [&] {
        auto event = timed(QStringLiteral("e1"), QStringLiteral("Design review"),
                           at(zone, 2024, 3, 4, 9), at(zone, 2024, 3, 4, 10, 30));
        return event;
    };
    struct Case {
        const char* what;
        CalendarEvent event;
        QStringList lines;
    };
    auto recurring = base();
    recurring.isRecurring = true;
    auto summarised = recurring;
    summarised.recurrenceSummary = QStringLiteral("Repeats every 2 weeks");
    auto full = base();
    full.calendarTitle = QStringLiteral("  Work \n");
    full.location = QStringLiteral(" Room 4 ");
    full.url = QUrl(QStringLiteral("https://example.com/doc"));
    full.notes = QStringLiteral("\n Bring the\nprototypes \n");
    auto twoLinks = base();
    twoLinks.notes = QStringLiteral("https://a.example.com/x and https://b.example.com/y");
    auto blank = base();
    blank.calendarTitle = QStringLiteral(" ");
    blank.location = QStringLiteral(" \n ");
    blank.notes = QStringLiteral("\n\n");
    const Case cases[] = {
        {"title and time only", base(), {QStringLiteral("Design review"), when}},
        {"recurring without summary",
         recurring,
         {QStringLiteral("Design review"), when, QStringLiteral("Repeats")}},
        {"recurring with summary",
         summarised,
         {QStringLiteral("Design review"), when, QStringLiteral("Repeats every 2 weeks")}},
        {"every part",
         full,
         {QStringLiteral("Design review"), when, QStringLiteral("Calendar: Work"),
          QStringLiteral("Location: Room 4"), QStringLiteral("Link: https://example.com/doc"),
          QString(), QStringLiteral("Notes:"), QStringLiteral("Bring the\nprototypes")}},
        {"two links",
         twoLinks,
         {QStringLiteral("Design review"), when, QStringLiteral("Links:"),
          QStringLiteral("  https://a.example.com/x"), QStringLiteral("  https://b.example.com/y"),
          QString(), QStringLiteral("Notes:"),
          QStringLiteral("https://a.example.com/x and https://b.example.com/y")}},
        {"blank parts give no lines", blank, {QStringLiteral("Design review"), when}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainSpaces(CalendarEventDetails::copyText(c.event, zone, usEnglish())),
                  c.lines.join(QLatin1Char('\n')));
    }

    // The same event copied in UTC shows UTC times.
    EXPECT_EQ(plainSpaces(CalendarEventDetails::copyText(base(), utc(), usEnglish())),
              QStringLiteral("Design review\nMonday, March 4, 2024") + dot + "8:00 AM" + dash +
                  "9:30 AM");
}
