#include "CalendarKit/DateDetector.h"
#include "CalendarKit/EventAlertChoice.h"
#include "CalendarKit/QuickAddParser.h"

#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace CalendarKit;
using CalendarTest::at;

namespace {

// Wednesday 15 December 2027, 10:30 in New York.
const QTimeZone zone = CalendarTest::newYork();
const QDateTime now = at(zone, 2027, 12, 15, 10, 30);

} // namespace

TEST(DateDetector, ReadsDaysTimesAndRangesRelativeToNow)
{
    struct Case {
        const char* text;
        const char* phrase; // the matched characters
        QDateTime date;
        double duration;
    };
    const Case cases[] = {
        {"lunch tomorrow at noon", "tomorrow at noon", at(zone, 2027, 12, 16, 12), 0},
        {"call 7pm tomorrow", "7pm tomorrow", at(zone, 2027, 12, 16, 19), 0},
        {"meet at 3:30 pm", "at 3:30 pm", at(zone, 2027, 12, 15, 15, 30), 0},
        {"meet 3 p.m. sharp", "3 p.m.", at(zone, 2027, 12, 15, 15), 0},
        {"standup 15:00", "15:00", at(zone, 2027, 12, 15, 15), 0},
        // A time that has passed today is tomorrow's.
        {"breakfast 8am", "8am", at(zone, 2027, 12, 16, 8), 0},
        {"party at midnight", "at midnight", at(zone, 2027, 12, 16, 0), 0},
        // A day alone is at nine; tonight at eight.
        {"dentist today", "today", at(zone, 2027, 12, 15, 9), 0},
        {"movie tonight", "tonight", at(zone, 2027, 12, 15, 20), 0},
        {"movie tonight at 9:15pm", "tonight at 9:15pm", at(zone, 2027, 12, 15, 21, 15), 0},
        // Weekdays: the next such day; today counts while its time is ahead, "next" skips it.
        {"gym friday", "friday", at(zone, 2027, 12, 17, 9), 0},
        {"gym Wednesday 6pm", "Wednesday 6pm", at(zone, 2027, 12, 15, 18), 0},
        {"gym wednesday 9am", "wednesday 9am", at(zone, 2027, 12, 22, 9), 0},
        {"gym next wednesday", "next wednesday", at(zone, 2027, 12, 22, 9), 0},
        {"trip on Monday at 2pm", "Monday at 2pm", at(zone, 2027, 12, 20, 14), 0},
        // Dates: this year's until passed, then next year's; given years stand.
        {"party December 31 at 8pm", "December 31 at 8pm", at(zone, 2027, 12, 31, 20), 0},
        {"taxes April 15th", "April 15th", at(zone, 2028, 4, 15, 9), 0},
        {"wedding 5th of June, 2029", "5th of June, 2029", at(zone, 2029, 6, 5, 9), 0},
        {"review Mar 2, 2028 10am", "Mar 2, 2028 10am", at(zone, 2028, 3, 2, 10), 0},
        {"launch 2028-01-20 09:45", "2028-01-20 09:45", at(zone, 2028, 1, 20, 9, 45), 0},
        // Ranges take the end's half of the day, or the morning when that reads backwards.
        {"meeting 3-4pm", "3-4pm", at(zone, 2027, 12, 15, 15), 3600},
        {"brunch 11-1pm", "11-1pm", at(zone, 2027, 12, 15, 11), 7200},
        {"class from 2 to 3:30pm", "from 2 to 3:30pm", at(zone, 2027, 12, 15, 14), 5400},
        {"shift 22:00-06:00", "22:00-06:00", at(zone, 2027, 12, 15, 22), 8 * 3600},
        {"talk tomorrow 1pm to 2pm", "tomorrow 1pm to 2pm", at(zone, 2027, 12, 16, 13), 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const auto found = DateDetector::detect(text, now, zone);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(text.mid(found.first().position, found.first().length),
                  QString::fromUtf8(c.phrase));
        EXPECT_EQ(found.first().date, c.date);
        EXPECT_EQ(found.first().duration, c.duration);
    }
}

TEST(DateDetector, IgnoresWordsAndNumbersThatAreNoDate)
{
    const char* texts[] = {
        "Sat with the team", "may the best win",      "call 555-1234",
        "room 12",           "version 2.5pm release", "13pm is not a time",
        "February 30",       "every 2 weeks",         "3:75 pm",
        "order 24:00",       "buy 3 apples",          "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(DateDetector::detect(QString::fromUtf8(text), now, zone).isEmpty());
    }
}

TEST(QuickAddParser, MakesEventsFromPlainEnglish)
{
    struct Case {
        const char* text;
        const char* title;
        QDateTime start;
        double length;
        RecurrenceFrequency recurrence;
        std::optional<QString> location;
    };
    const auto none = RecurrenceFrequency::none;
    const Case cases[] = {
        {"Lunch every Tuesday at noon", "Lunch", at(zone, 2027, 12, 21, 12), 3600,
         RecurrenceFrequency::weekly, std::nullopt},
        {"Standup every weekday at 9am", "Standup", at(zone, 2027, 12, 16, 9), 3600,
         RecurrenceFrequency::weekly, std::nullopt},
        {"Yoga tomorrow 6pm every week", "Yoga", at(zone, 2027, 12, 16, 18), 3600,
         RecurrenceFrequency::weekly, std::nullopt},
        {"Rent December 31 every month", "Rent", at(zone, 2027, 12, 31, 9), 3600,
         RecurrenceFrequency::monthly, std::nullopt},
        {"Pills every day at 8pm", "Pills", at(zone, 2027, 12, 15, 20), 3600,
         RecurrenceFrequency::daily, std::nullopt},
        {"Birthday April 2 every year", "Birthday", at(zone, 2028, 4, 2, 9), 3600,
         RecurrenceFrequency::yearly, std::nullopt},
        {"Sync tomorrow 2pm for 45 min", "Sync", at(zone, 2027, 12, 16, 14), 2700, none,
         std::nullopt},
        {"Sync tomorrow 2pm for 2 hrs", "Sync", at(zone, 2027, 12, 16, 14), 7200, none,
         std::nullopt},
        {"Sync tomorrow 2pm for 1.5 hours", "Sync", at(zone, 2027, 12, 16, 14), 5400, none,
         std::nullopt},
        {"Sync 3-4pm for 90 minutes", "Sync", at(zone, 2027, 12, 15, 15), 5400, none, std::nullopt},
        {"Sync 3-4:30pm", "Sync", at(zone, 2027, 12, 15, 15), 5400, none, std::nullopt},
        {"Dinner tomorrow 7pm at the pier at sunset", "Dinner", at(zone, 2027, 12, 16, 19), 3600,
         none, QStringLiteral("the pier at sunset")},
        {"Look at budget tomorrow 2pm", "Look", at(zone, 2027, 12, 16, 14), 3600, none,
         QStringLiteral("budget")},
        {"Call the bank tomorrow about taxes", "Call the bank  about taxes",
         at(zone, 2027, 12, 16, 9), 3600, none, std::nullopt},
        {"Review, tomorrow 10am", "Review", at(zone, 2027, 12, 16, 10), 3600, none, std::nullopt},
        {"  Coffee on Friday  ", "Coffee", at(zone, 2027, 12, 17, 9), 3600, none, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(c.text), now, zone);
        const ParsedQuickAdd* event = result.parsedEvent();
        ASSERT_NE(event, nullptr) << result.ambiguousMessage().value_or(QString()).toStdString();
        EXPECT_EQ(event->title, QString::fromUtf8(c.title));
        EXPECT_EQ(event->start, c.start);
        EXPECT_EQ(event->start.secsTo(event->end), static_cast<qint64>(c.length));
        EXPECT_EQ(event->recurrence, c.recurrence);
        EXPECT_EQ(event->location, c.location);
    }
}

TEST(QuickAddParser, RefusesWhatItCannotMakeAnEventOf)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {" \n\t ", "Type a title and a time."},
        {"Call the plumber", "Couldn't find a date or time in \"Call the plumber\"."},
        // The removed repeat phrase is no longer part of the quoted text.
        {"Water plants every week", "Couldn't find a date or time in \"Water plants \"."},
        {"3pm", "Found a time but no title."},
        {"tomorrow at noon, on", "Found a time but no title."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuickAddParser::parse(QString::fromUtf8(c.text), now, zone),
                  QuickAddResult::ambiguous(QString::fromUtf8(c.message)));
    }
}

TEST(QuickAddParser, RepeatPhrasesMatchWholeWordsInAnyCase)
{
    for (const char* text :
         {"Gym every Monday 7am", "Gym EVERY MONDAY 7am", "Gym every mondays 7am"}) {
        SCOPED_TRACE(text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(text), now, zone);
        ASSERT_NE(result.parsedEvent(), nullptr);
        EXPECT_EQ(result.parsedEvent()->recurrence, RecurrenceFrequency::weekly);
    }
    // "everyday" is one word, "every 2 weeks" names no unit right after "every".
    for (const char* text : {"Gym everyday 7am", "Gym every 2 weeks 7am"}) {
        SCOPED_TRACE(text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(text), now, zone);
        ASSERT_NE(result.parsedEvent(), nullptr);
        EXPECT_EQ(result.parsedEvent()->recurrence, RecurrenceFrequency::none);
    }
}

TEST(QuickAddParser, ADaylightSavingChangeKeepsTheWallClockTime)
{
    // The Sunday clocks go forward in New York: 9am that day is still 9am.
    const QDateTime beforeChange = at(zone, 2028, 3, 11, 12);
    const auto result =
        QuickAddParser::parse(QStringLiteral("Brunch tomorrow 9am"), beforeChange, zone);
    ASSERT_NE(result.parsedEvent(), nullptr);
    EXPECT_EQ(result.parsedEvent()->start, at(zone, 2028, 3, 12, 9));
    EXPECT_EQ(result.parsedEvent()->start.toTimeZone(zone).time(), QTime(9, 0));
}

// Short weekday names work wherever the full ones do, with or without a dot. The words among
// them ("sat", "sun", "wed") name a day beside a time, with a dot or after "on"/"next"/"every".
TEST(QuickAddParser, ShortWeekdaysWorkLikeFullNames)
{
    // Wednesday 10 March 2027, 10:00 in Berlin.
    const QTimeZone berlin = CalendarTest::berlin();
    const QDateTime wednesday = at(berlin, 2027, 3, 10, 10);
    struct Case {
        const char* text;
        const char* title;
        QDateTime start;
        RecurrenceFrequency recurrence = RecurrenceFrequency::none;
    };
    const auto weekly = RecurrenceFrequency::weekly;
    const Case cases[] = {
        {"Dentist fri 3pm", "Dentist", at(berlin, 2027, 3, 12, 15)},
        {"Dentist Fri. 3pm", "Dentist", at(berlin, 2027, 3, 12, 15)},
        {"Dentist FRI at 3pm", "Dentist", at(berlin, 2027, 3, 12, 15)},
        {"Dentist 3pm on fri", "Dentist", at(berlin, 2027, 3, 12, 15)},
        {"Dentist fri", "Dentist", at(berlin, 2027, 3, 12, 9)},
        {"Lunch mon at noon", "Lunch", at(berlin, 2027, 3, 15, 12)},
        {"Call tue", "Call", at(berlin, 2027, 3, 16, 9)},
        {"Call tues. 4pm", "Call", at(berlin, 2027, 3, 16, 16)},
        {"Review thu 9am", "Review", at(berlin, 2027, 3, 11, 9)},
        {"Review thur 9am", "Review", at(berlin, 2027, 3, 11, 9)},
        {"Review thurs. 9am", "Review", at(berlin, 2027, 3, 11, 9)},
        // Today counts while its time is ahead; "next" skips it.
        {"Gym wed 6pm", "Gym", at(berlin, 2027, 3, 10, 18)},
        {"Gym wed 9am", "Gym", at(berlin, 2027, 3, 17, 9)},
        {"Gym next wed", "Gym", at(berlin, 2027, 3, 17, 9)},
        {"Brunch sun 11am", "Brunch", at(berlin, 2027, 3, 14, 11)},
        {"Brunch on sun", "Brunch", at(berlin, 2027, 3, 14, 9)},
        {"Market sat.", "Market", at(berlin, 2027, 3, 13, 9)},
        {"Run every fri 7am", "Run", at(berlin, 2027, 3, 12, 7), weekly},
        {"Swim every sat. 8am", "Swim", at(berlin, 2027, 3, 13, 8), weekly},
        {"Sat with the team fri 2pm", "Sat with the team", at(berlin, 2027, 3, 12, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(c.text), wednesday, berlin);
        const ParsedQuickAdd* event = result.parsedEvent();
        ASSERT_NE(event, nullptr) << result.ambiguousMessage().value_or(QString()).toStdString();
        EXPECT_EQ(event->title, QString::fromUtf8(c.title));
        EXPECT_EQ(event->start, c.start);
        EXPECT_EQ(event->recurrence, c.recurrence);
    }
    for (const char* text : {"Sat with the team", "Picnic in the sun", "Wed in June"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(QuickAddParser::parse(QString::fromUtf8(text), wednesday, berlin).parsedEvent(),
                  nullptr);
    }
}

// A time the clocks skip is refused in plain words, offering the time the calendar would keep.
TEST(QuickAddParser, ATimeInTheSpringForwardGapIsSaidPlainly)
{
    const QTimeZone berlin = CalendarTest::berlin();
    const QDateTime saturday = at(berlin, 2027, 3, 27, 10); // the clocks go forward at 02:00
    EXPECT_EQ(QuickAddParser::parse(QStringLiteral("Run tomorrow at 2:30am"), saturday, berlin),
              QuickAddResult::ambiguous(QStringLiteral(
                  "2:30 AM doesn't exist on Sun 28 Mar: the clocks go forward. Try 3:30 AM.")));
    EXPECT_EQ(QuickAddParser::parse(QStringLiteral("Run sun 2:00"), saturday, berlin),
              QuickAddResult::ambiguous(QStringLiteral(
                  "2:00 AM doesn't exist on Sun 28 Mar: the clocks go forward. Try 3:00 AM.")));
    // Either side of the gap is an ordinary time.
    for (const auto& [text, hour, minute] : {std::tuple{"Run tomorrow at 1:59am", 1, 59},
                                             std::tuple{"Run tomorrow at 3:30am", 3, 30}}) {
        SCOPED_TRACE(text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(text), saturday, berlin);
        ASSERT_NE(result.parsedEvent(), nullptr);
        EXPECT_EQ(result.parsedEvent()->start, at(berlin, 2027, 3, 28, hour, minute));
    }
}

TEST(EventAlertChoices, ListTheEditorsChoicesInOrder)
{
    const auto& choices = eventAlertChoices();
    ASSERT_EQ(choices.size(), 10);
    EXPECT_EQ(choices.first(), (EventAlertChoice{QStringLiteral("None"), std::nullopt}));
    EXPECT_EQ(choices.at(1), (EventAlertChoice{QStringLiteral("At time of event"), 0}));
    EXPECT_EQ(choices.last(), (EventAlertChoice{QStringLiteral("2 days before"), 2880}));
}

// The day and the time are taken wherever they stand in the line, the words between them kept
// as the title; a short weekday that is a word too never sends the line to today.
TEST(QuickAddParser, TakesTheDayAndTheTimeWhereverTheyStand)
{
    const QTimeZone berlin = CalendarTest::berlin();
    // Wednesday 10 March 2027, 10:00, and Monday 15 March, 09:00, in Berlin.
    const QDateTime wednesday = at(berlin, 2027, 3, 10, 10);
    const QDateTime monday = at(berlin, 2027, 3, 15, 9);
    struct Case {
        const char* text;
        QDateTime now;
        const char* title;
        QDateTime start;
        qint64 length = 3600;
        std::optional<QString> location = std::nullopt;
    };
    const Case cases[] = {
        {"Mon brunch 11am", monday, "brunch", at(berlin, 2027, 3, 15, 11)},
        {"Mon brunch 11am", wednesday, "brunch", at(berlin, 2027, 3, 15, 11)},
        {"Friday dentist 3pm", wednesday, "dentist", at(berlin, 2027, 3, 12, 15)},
        {"tomorrow brunch 11am", wednesday, "brunch", at(berlin, 2027, 3, 11, 11)},
        {"Fri team lunch 1pm", wednesday, "team lunch", at(berlin, 2027, 3, 12, 13)},
        {"Thu call 3pm", wednesday, "call", at(berlin, 2027, 3, 11, 15)},
        {"Sun dinner 7pm", wednesday, "dinner", at(berlin, 2027, 3, 14, 19)},
        {"Sat brunch at 11am", wednesday, "brunch", at(berlin, 2027, 3, 13, 11)},
        // Today's weekday once its time has passed: the next one.
        {"Wed standup 9am", wednesday, "standup", at(berlin, 2027, 3, 17, 9)},
        // The time first, the day last.
        {"3pm call with Bob friday", wednesday, "call with Bob", at(berlin, 2027, 3, 12, 15)},
        {"Mon brunch 11am-1pm", wednesday, "brunch", at(berlin, 2027, 3, 15, 11), 7200},
        {"Mon brunch 11am at Cafe Rosa", wednesday, "brunch", at(berlin, 2027, 3, 15, 11), 3600,
         QStringLiteral("Cafe Rosa")},
        {"March 20 party 8pm", wednesday, "party", at(berlin, 2027, 3, 20, 20)},
        // Beside each other, as before.
        {"Dinner Sun 7pm", wednesday, "Dinner", at(berlin, 2027, 3, 14, 19)},
        // "sun" inside the line is a word: the time alone is today's.
        {"Picnic in the sun by the lake 1pm", wednesday, "Picnic in the sun by the lake",
         at(berlin, 2027, 3, 10, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(c.text), c.now, berlin);
        const ParsedQuickAdd* event = result.parsedEvent();
        ASSERT_NE(event, nullptr) << result.ambiguousMessage().value_or(QString()).toStdString();
        EXPECT_EQ(event->title, QString::fromUtf8(c.title));
        EXPECT_EQ(event->start, c.start) << event->start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(event->start.secsTo(event->end), c.length);
        EXPECT_EQ(event->location, c.location);
    }
    // A short weekday that is a word too, with no time anywhere, names no day.
    EXPECT_EQ(QuickAddParser::parse(QStringLiteral("Sun dinner"), wednesday, berlin).parsedEvent(),
              nullptr);
}

// The dates and times people type, read in the locale's order on a fixed clock (Wednesday
// 10 March 2027, noon): what each line files, and the lines refused rather than filed on
// another day. The British dates and days match what khal reads from the same words.
TEST(QuickAddParser, ReadsTheDatesAndTimesPeopleTypeInTheirLocale)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QTimeZone london(QByteArrayLiteral("Europe/London"));
    const QTimeZone berlin = CalendarTest::berlin();
    struct Case {
        const QLocale& locale;
        const QTimeZone& zone;
        const char* text;
        const char* title;
        QDateTime start;
        qint64 length = 3600;
        bool allDay = false;
    };
    const auto gb = [&](int m, int d, int h, int mi = 0) { return at(london, 2027, m, d, h, mi); };
    const auto us = [&](int y, int m, int d, int h, int mi = 0) {
        return at(zone, y, m, d, h, mi);
    };
    const auto de = [&](int m, int d, int h, int mi = 0) { return at(berlin, 2027, m, d, h, mi); };
    const Case cases[] = {
        {british, london, "Dinner 12/03 at 8pm", "Dinner", gb(3, 12, 20)},
        {british, london, "Meeting 25/03/2027 14:00", "Meeting", gb(3, 25, 14)},
        {british, london, "Exam 31/03/27 9am", "Exam", gb(3, 31, 9)},
        {british, london, "Party on the 20th at 8pm", "Party", gb(3, 20, 20)},
        {british, london, "Interview in 3 days at 10am", "Interview", gb(3, 13, 10)},
        {british, london, "Coffee friday 10.30am", "Coffee", gb(3, 12, 10, 30)},
        {british, london, "Haircut mon 3.15pm", "Haircut", gb(3, 15, 15, 15)},
        {british, london, "Movie tonight at 9", "Movie", gb(3, 10, 21)},
        {british, london, "Midnight snack tomorrow at 12am", "Midnight snack", gb(3, 11, 0)},
        {british, london, "Trip fri-sun", "Trip", gb(3, 12, 0), 3 * 86400, true},
        {british, london, "Lunch next friday 1pm", "Lunch", gb(3, 12, 13)},
        {british, london, "Call tomorrow at 15", "Call", gb(3, 11, 15)},
        {british, london, "Breakfast tomorrow morning at 8", "Breakfast", gb(3, 11, 8)},
        {british, london, "Call friday evening at 7", "Call", gb(3, 12, 19)},
        {british, london, "Dinner Fri 12/03 8pm", "Dinner", gb(3, 12, 20)},
        {british, london, "Drinks this evening at 7:30", "Drinks", gb(3, 10, 19, 30)},
        {british, london, "Run tomorrow morning", "Run", gb(3, 11, 9)},
        {british, london, "Rent on the 5th", "Rent", gb(4, 5, 9)},
        {british, london, "Review in a week", "Review", gb(3, 17, 9)},
        {british, london, "Gig the 20th of May 8pm", "Gig", gb(5, 20, 20)},
        {british, london, "Weekend mon to wed", "Weekend", gb(3, 15, 0), 3 * 86400, true},
        {british, london, "Launch 2027/04/01 9:00", "Launch", gb(4, 1, 9)},
        {american, zone, "Dinner 12/03 at 8pm", "Dinner", us(2027, 12, 3, 20)},
        {american, zone, "Exam 3/31/27 9am", "Exam", us(2027, 3, 31, 9)},
        {american, zone, "Movie tonight at 9", "Movie", us(2027, 3, 10, 21)},
        {american, zone, "Coffee friday 10.30am", "Coffee", us(2027, 3, 12, 10, 30)},
        {american, zone, "Snack tomorrow at midnight", "Snack", us(2027, 3, 11, 0)},
        {german, berlin, "Dinner 12/03 at 8pm", "Dinner", de(3, 12, 20)},
        {german, berlin, "Dinner 12.03. at 8pm", "Dinner", de(3, 12, 20)},
        {german, berlin, "Meeting 25.03.2027 14:00", "Meeting", de(3, 25, 14)},
        {german, berlin, "Exam 31.03.27 9am", "Exam", de(3, 31, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.text);
        const QDateTime noon = at(c.zone, 2027, 3, 10, 12);
        const auto result =
            QuickAddParser::parse(QString::fromUtf8(c.text), noon, c.zone, c.locale);
        const ParsedQuickAdd* event = result.parsedEvent();
        ASSERT_NE(event, nullptr) << result.ambiguousMessage().value_or(QString()).toStdString();
        EXPECT_EQ(event->title, QString::fromUtf8(c.title));
        EXPECT_EQ(event->start, c.start) << event->start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(event->start.secsTo(event->end), c.length);
        EXPECT_EQ(event->isAllDay, c.allDay);
        EXPECT_EQ(event->location, std::nullopt);
    }

    struct Refusal {
        const QLocale& locale;
        const char* text;
        const char* message;
    };
    const Refusal refusals[] = {
        {american, "Meeting 25/03/2027 14:00",
         "Couldn't read \"25/03/2027\" as a date: dates here go month/day/year."},
        {british, "Meeting 03/25/2027 14:00",
         "Couldn't read \"03/25/2027\" as a date: dates here go day/month/year."},
        {british, "Party 31/02 at 8pm", "Couldn't read \"31/02\" as a date."},
        {british, "Exam 3:75pm tomorrow", "Couldn't read \"3:75pm\" as a date or time."},
        {british, "Dinner thursday 12/03 8pm",
         "Found two dates or times, \"thursday\" and \"12/03\": keep one."},
        {american, "Call tomorrow at 9", "Couldn't tell the time in \"at 9\": write 9am or 9pm."},
        {german, "Lunch tomorrow at 1", "Couldn't tell the time in \"at 1\": write 1am or 1pm."},
        {british, "Call tomorrow at 9 with Sam",
         "Couldn't tell the time in \"at 9\": write 9am or 9pm."},
        {british, "Sale 1/2 price tomorrow",
         "Found two dates or times, \"1/2\" and \"tomorrow\": keep one."},
        {british, "Movie tonight at 2", "Couldn't tell the time in \"at 2\": write 2am or 2pm."},
        {american, "Meeting 25/03",
         "Couldn't read \"25/03\" as a date: dates here go month/day/year."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.locale.name().toStdString() + " " + r.text);
        const auto result = QuickAddParser::parse(QString::fromUtf8(r.text),
                                                  at(london, 2027, 3, 10, 12), london, r.locale);
        EXPECT_EQ(result.parsedEvent(), nullptr) << result.parsedEvent()->title.toStdString();
        EXPECT_EQ(result.ambiguousMessage().value_or(QString()).toStdString(), r.message);
    }
}
