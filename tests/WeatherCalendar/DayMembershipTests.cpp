// Which days an event belongs to, read from a calendar folder through the real store and
// model: the model's day lists, the list panel's agenda, the panel's agenda and day cards, and
// the day strip's bands all list an event on every day its span touches.

#include "Calendar/CalendarListView.h"
#include "Calendar/CalendarModel.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Support/CalendarFolder.h"
#include "Support/CalendarReads.h"
#include "Support/SimPlatform.h"
#include "WeatherCalendar/MiniMonthCard.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QLocale>

using CalendarKit::CalendarEvent;
using Platform::linux_backend::VdirEventStore;

namespace {
const QTimeZone berlin("Europe/Berlin");

class DayMembershipTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WeatherCalendarUserZone::install(std::make_shared<FixedWeatherCalendarUserZone>(berlin));
        // The conference lies in the upcoming window, the new year's party beyond it.
        sim.clock->nowValue = QDateTime(QDate(2027, 6, 12), QTime(9, 0), berlin);
        setEnv(QStringLiteral("APP_STORE"), folder.scratch());
        folder.write(QStringLiteral("conference.ics"),
                     CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:conference\r\n"
                                                  "SUMMARY:Conference\r\n"
                                                  "DTSTART;VALUE=DATE:20270614\r\n"
                                                  "DTEND;VALUE=DATE:20270618\r\nEND:VEVENT\r\n"));
        folder.write(QStringLiteral("party.ics"),
                     CalendarFolder::calendarFile(
                         "BEGIN:VEVENT\r\nUID:party\r\nSUMMARY:Party\r\n"
                         "DTSTART;TZID=Europe/Berlin:20271231T220000\r\n"
                         "DTEND;TZID=Europe/Berlin:20280101T020000\r\nEND:VEVENT\r\n"));
        folder.write(QStringLiteral("shift.ics"),
                     CalendarFolder::calendarFile(
                         "BEGIN:VEVENT\r\nUID:shift\r\nSUMMARY:Late shift\r\n"
                         "DTSTART;TZID=Europe/Berlin:20270616T180000\r\n"
                         "DTEND;TZID=Europe/Berlin:20270617T000000\r\nEND:VEVENT\r\n"));
        store.setFolders({folder.root});
        model = std::make_unique<CalendarModel>(store);
        model->setTimeZone(berlin);
        state = std::make_unique<WeatherCalendarState>();
        state->setCityZone(berlin);
        waitForCalendarReads(*model);
    }
    void TearDown() override
    {
        state.reset();
        model.reset();
        WeatherCalendarUserZone::install(nullptr);
        QLocale::setDefault(QLocale::c());
        SimPlatformTest::TearDown();
    }

    CalendarFolder folder;
    VdirEventStore store{berlin};
    std::unique_ptr<CalendarModel> model;
    std::unique_ptr<WeatherCalendarState> state;
};
} // namespace

TEST_F(DayMembershipTest, AnEventIsListedOnEveryDayItsSpanTouches)
{
    struct Case {
        QDate day;
        QStringList listed; // in the order a day lists them
    };
    const Case cases[] = {
        {QDate(2027, 6, 13), {}},
        {QDate(2027, 6, 14), {"Conference"}},
        {QDate(2027, 6, 15), {"Conference"}},
        {QDate(2027, 6, 16), {"Conference", "Late shift"}},
        {QDate(2027, 6, 17), {"Conference"}}, // the shift ends exactly at midnight
        {QDate(2027, 6, 18), {}},             // the end date is not one of the event's days
        {QDate(2027, 12, 31), {"Party"}},
        {QDate(2028, 1, 1), {"Party"}},
        {QDate(2028, 1, 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        // One minute past midnight: what the panel asks just after the new year.
        const QDateTime asked(c.day, QTime(0, 1), berlin);
        EXPECT_EQ(
            eventTitles(afterCalendarReads(*model, [&] { return model->events(asked, berlin); })),
            c.listed)
            << "the model's day list";
        EXPECT_EQ(eventTitles(afterCalendarReads(
                      *model, [&] { return DayAgenda::eventsOfDay(*model, asked, berlin); })),
                  c.listed)
            << "the list panel's agenda";
        EXPECT_EQ(eventTitles(
                      afterCalendarReads(*model, [&] { return state->dayEvents(asked, *model); })),
                  c.listed)
            << "the panel's agenda and day card";
    }
}

TEST_F(DayMembershipTest, TheDayStripBandsAFourDayEventAcrossAllItsDays)
{
    state->select(QDateTime(QDate(2027, 6, 15), QTime(0, 0), berlin));
    state->setDailyWindow({-3, 10});
    const BandLanes lanes =
        afterCalendarReads(*model, [&] { return DayStrip::bandLanes(*state, *model); });
    ASSERT_EQ(lanes.size(), 1);
    ASSERT_EQ(lanes.first().size(), 1);
    EXPECT_EQ(lanes.first().first().event.title, QStringLiteral("Conference"));
    // Today is the 12th: the 14th to the 17th.
    EXPECT_EQ(lanes.first().first().days, (IntRange{2, 5}));
}

TEST_F(DayMembershipTest, TheMonthCardMarksEveryDayAnEventTouches)
{
    struct Case {
        QDate month;
        QSet<int> days;
    };
    const Case cases[] = {
        // The conference's four days, and the shift's evening (not the next day, at whose
        // midnight it ends).
        {QDate(2027, 6, 1), {14, 15, 16, 17}},
        {QDate(2027, 12, 1), {31}},
        {QDate(2028, 1, 1), {1}}, // the party's hours after midnight
        {QDate(2027, 7, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        const QDateTime month(c.month, QTime(0, 0), berlin);
        EXPECT_EQ(afterCalendarReads(
                      *model, [&] { return MiniMonthCard::eventDays(*state, *model, month); }),
                  c.days);
    }
}
