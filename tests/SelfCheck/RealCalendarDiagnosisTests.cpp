// How the real-calendar diagnosis tells which appointment a recorded timeline piece belongs to,
// and how it describes one the timeline never drew.

#include "SelfCheck/Suites/WeatherCalendarRealDiagnosis.h"

#include <gtest/gtest.h>

namespace FloatingCalculatorSelfTest::RealCalendarDiagnosis {

namespace {

TEST(RealCalendarDiagnosisTest, APieceNamesItsWholeAppointmentIdWithoutTheSlot)
{
    struct Case {
        const char* frame;
        std::optional<QString> id;
    };
    const Case cases[] = {
        {"wc.seg.abc.h1772928000", QStringLiteral("abc")},
        // Store ids are often mail-like or dotted file names: the dots stay.
        {"wc.seg.20260307T003000Z-1@tolvane.test.h1772843400",
         QStringLiteral("20260307T003000Z-1@tolvane.test")},
        {"wc.seg.a.b.c.h1", QStringLiteral("a.b.c")},
        // The calendar folders name an event by its file and its UID.
        {"wc.seg./tmp/s/Calendars/home/train.ics#early@tolvane.test.h1772843400",
         QStringLiteral("/tmp/s/Calendars/home/train.ics#early@tolvane.test")},
        // Empty pieces are dropped before the slot is.
        {"wc.seg.a..b.h1", QStringLiteral("a.b")},
        {"wc.seg.h1772928000", std::nullopt},
        {"wc.seg.", std::nullopt},
        {"wc.slot.h1772928000", std::nullopt},
        {"wc.band.abc.0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(drawnID(QString::fromUtf8(c.frame)), c.id);
    }
}

TEST(RealCalendarDiagnosisTest, AMissingAppointmentIsDescribedInThePanelsZone)
{
    const QTimeZone newYork("America/New_York");
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        QDateTime start;
        qint64 seconds;
        const char* id;
        QTimeZone zone;
        const char* description;
    };
    const QDateTime nineOhFiveUTC(QDate(2026, 3, 9), QTime(9, 5, 30), utc);
    const Case cases[] = {
        {nineOhFiveUTC, 45 * 60 + 59, "e1", utc, "45min start 9:5 idLen 2 idHasDot false"},
        {nineOhFiveUTC, 90 * 60, "a.b", newYork, "90min start 5:5 idLen 3 idHasDot true"},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 30), utc), 30, "x", utc,
         "0min start 0:30 idLen 1 idHasDot false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        CalendarKit::CalendarEvent event;
        event.id = QString::fromUtf8(c.id);
        event.start = c.start;
        event.end = c.start.addSecs(c.seconds);
        EXPECT_EQ(missingDescription(event, c.zone), QString::fromUtf8(c.description));
    }
}

} // namespace

} // namespace FloatingCalculatorSelfTest::RealCalendarDiagnosis
