#include "CalendarKit/CalendarEventDeduplication.h"
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarKit;
using namespace CalendarTest;

namespace {

QStringList idsAndCalendars(const QList<CalendarEvent>& events)
{
    QStringList out;
    for (const CalendarEvent& e : events)
        out.append(e.id + QLatin1Char('@') + e.calendarID);
    return out;
}

} // namespace

TEST(CalendarEventDeduplication, TitleKeys)
{
    struct Case {
        const char* title;
        const char* key;
        const char* allDayKey;
    };
    const Case cases[] = {
        {"Team Sync", "team sync", "team sync"},
        {"team-sync", "team sync", "team sync"},
        {"Team  Sync!", "team sync", "team sync"},
        {"  TÉAM   sÿnc ", "team sync", "team sync"},
        {"Ｔｅａｍ　Ｓｙｎｃ", "team sync", "team sync"}, // full-width forms
        {"Holiday (observed)", "holiday observed", "holiday"},
        {"Holiday", "holiday", "holiday"},
        {"Founders Day", "founders day", "founders"},
        {"Standup 9:30", "standup 9 30", "standup"},
        {"Dinner 9.30 pm", "dinner 9 30 pm", "dinner"},
        {"Yoga 9am", "yoga 9am", "yoga"},
        {"Yoga 9 A.M.", "yoga 9 a m", "yoga"},
        {"Release v2.10", "release v2 10", "release v2 10"},
        {"Café ☕ crème", "cafe creme", "cafe creme"},
        {"Встреча №5", "встреча 5", "встреча 5"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CalendarEventDeduplication::titleKey(QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.key));
        EXPECT_EQ(CalendarEventDeduplication::allDayTitleKey(QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.allDayKey));
    }
}

TEST(CalendarEventDeduplication, Keys)
{
    const auto standup = timed(QStringLiteral("e1"), QStringLiteral("Team Sync!"),
                               QDateTime::fromMSecsSinceEpoch(1709542800500, QTimeZone::utc()),
                               QDateTime::fromMSecsSinceEpoch(1709544659999, QTimeZone::utc()));
    EXPECT_EQ(CalendarEventDeduplication::occurrenceKey(standup), QStringLiteral("e1|1709542800"));
    EXPECT_EQ(CalendarEventDeduplication::timedKey(standup),
              QStringLiteral("timed|team sync|28492380|28492410"));

    // The day key is the day in the zone passed in, without leading zeros.
    const auto holiday = allDay(QStringLiteral("h"), QStringLiteral("Holiday (observed)"),
                                at(utc(), 2024, 3, 4, 23), at(utc(), 2024, 3, 5, 23));
    EXPECT_EQ(CalendarEventDeduplication::allDayKey(holiday, utc()),
              QStringLiteral("allday|holiday|2024-3-4|2024-3-5"));
    EXPECT_EQ(CalendarEventDeduplication::allDayKey(holiday, berlin()),
              QStringLiteral("allday|holiday|2024-3-5|2024-3-6"));
}

TEST(CalendarEventDeduplication, Unique)
{
    const QDateTime nine = at(berlin(), 2024, 3, 4, 9);
    const QDateTime ten = at(berlin(), 2024, 3, 4, 10);
    const QDateTime day = at(berlin(), 2024, 3, 4);
    const QDateTime nextDay = at(berlin(), 2024, 3, 5);
    auto changed = timed(QStringLiteral("m"), QStringLiteral("Other title"), nine.addMSecs(400),
                         ten.addSecs(600), QStringLiteral("home"));
    changed.notes = QStringLiteral("different");
    struct Case {
        const char* what;
        QList<CalendarEvent> events;
        QStringList kept;
    };
    const Case cases[] = {
        {"a meeting in the work and the shared calendar",
         {timed(QStringLiteral("w"), QStringLiteral("Planning"), nine, ten, QStringLiteral("work")),
          timed(QStringLiteral("s"), QStringLiteral("planning!"), nine, ten,
                QStringLiteral("shared"))},
         {QStringLiteral("w@work")}},
        {"two distinct events in one calendar",
         {timed(QStringLiteral("a"), QStringLiteral("Planning"), nine, ten),
          timed(QStringLiteral("b"), QStringLiteral("Planning"), nine, ten)},
         {QStringLiteral("a@work"), QStringLiteral("b@work")}},
        {"a third copy from another calendar after two in one",
         {timed(QStringLiteral("a"), QStringLiteral("Planning"), nine, ten),
          timed(QStringLiteral("b"), QStringLiteral("Planning"), nine, ten),
          timed(QStringLiteral("c"), QStringLiteral("Planning"), nine, ten,
                QStringLiteral("home"))},
         {QStringLiteral("a@work"), QStringLiteral("b@work")}},
        {"the same occurrence twice, other fields differing",
         {timed(QStringLiteral("m"), QStringLiteral("Planning"), nine, ten), changed},
         {QStringLiteral("m@work")}},
        {"two occurrences of one series",
         {timed(QStringLiteral("m"), QStringLiteral("Planning"), nine, ten),
          timed(QStringLiteral("m"), QStringLiteral("Planning"), nine.addDays(7), ten.addDays(7))},
         {QStringLiteral("m@work"), QStringLiteral("m@work")}},
        {"same title, other minute",
         {timed(QStringLiteral("a"), QStringLiteral("Planning"), nine, ten),
          timed(QStringLiteral("b"), QStringLiteral("Planning"), nine.addSecs(60), ten,
                QStringLiteral("home"))},
         {QStringLiteral("a@work"), QStringLiteral("b@home")}},
        {"all-day copies across calendars reduce to the first",
         {allDay(QStringLiteral("h1"), QStringLiteral("Holiday (observed)"), day, nextDay,
                 QStringLiteral("holidays")),
          allDay(QStringLiteral("h2"), QStringLiteral("Holiday"), day, nextDay,
                 QStringLiteral("work")),
          allDay(QStringLiteral("h3"), QStringLiteral("Holiday"), day, nextDay,
                 QStringLiteral("holidays"))},
         {QStringLiteral("h1@holidays")}},
        {"all-day events of other days stay",
         {allDay(QStringLiteral("h1"), QStringLiteral("Founders Day"), day, nextDay),
          allDay(QStringLiteral("h2"), QStringLiteral("Founders"), nextDay, nextDay.addDays(1))},
         {QStringLiteral("h1@work"), QStringLiteral("h2@work")}},
        {"an all-day and a timed event never clash",
         {allDay(QStringLiteral("a"), QStringLiteral("Planning"), day, nextDay),
          timed(QStringLiteral("b"), QStringLiteral("Planning"), day, nextDay,
                QStringLiteral("home"))},
         {QStringLiteral("a@work"), QStringLiteral("b@home")}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(idsAndCalendars(CalendarEventDeduplication::unique(c.events, berlin())), c.kept);
    }
}
