// What the sections of the weather-and-calendar suite share: the run's tool, models, state and
// days, the probes that read and drive the panel, and the sections themselves, each in the
// order the suite runs them and each starting from the state the one before leaves.

#pragma once

#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Platform/Screens.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace FloatingCalculatorSelfTest::weatherCalendar {

using Rect = Platform::ScreenRect;
using CalendarKit::CalendarEvent;
using CalendarKit::CalendarSource;
using WeatherForecastKit::DailyForecastDay;
using WeatherForecastKit::HourlyForecastHour;
using WeatherForecastKit::WeatherSnapshot;
using EdgeChoice = FloatingToolSettings::EdgeChoice;

inline const QString suiteName = QStringLiteral("weatherCalendarChecks");

inline QString rect(const std::optional<Rect>& frame)
{
    return frame ? CheckText::frame(*frame) : QStringLiteral("-");
}

inline QString window(const IntRange& range)
{
    return QString::number(range.lower) + QStringLiteral("...") + QString::number(range.upper);
}

inline double width(const std::optional<Rect>& frame)
{
    return frame ? frame->width : 0;
}

// `inner` lies wholly inside `outer`, edges included.
inline bool encloses(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

inline std::optional<CalendarEvent> eventWithID(const QList<CalendarEvent>& events,
                                                const QString& id)
{
    for (const CalendarEvent& event : events)
        if (event.id == id)
            return event;
    return std::nullopt;
}

inline bool near(double a, double b, double bound)
{
    return std::fabs(a - b) < bound;
}

// Everything the sections share: the tool, its models and state, the days of the suite's
// zone and the fixtures, with the probes that read the panel.
struct Run {
    FloatingToolHost& host;
    WeatherModel& weather;
    CalendarModel& calendar;
    WeatherCalendarState& state;
    QTimeZone zone;
    Rect screenFrame;
    QDateTime today, tomorrow, yesterday, dayAfter;
    WeatherSnapshot fixtureSnapshot{};
    QList<DailyForecastDay> fixtureDaily{};
    QList<HourlyForecastHour> fixtureHourly{};
    QList<CalendarEvent> fixtureEvents{};
    QList<CalendarSource> fixtureSources{};
    QHash<QString, CalendarEventDetails> fixtureDetails{};

    QDateTime day(qint64 offset) const { return PanelCalendar::addDays(today, offset, zone); }
    QDateTime at(const QDateTime& date, int hour, int minute) const
    {
        return PanelCalendar::fromWallClock(PanelCalendar::dateIn(date, zone), QTime(hour, minute),
                                            zone);
    }
    bool sameDay(const QDateTime& a, const QDateTime& b) const
    {
        return PanelCalendar::dateIn(a, zone) == PanelCalendar::dateIn(b, zone);
    }
    std::optional<Rect> frame(const QString& id) const { return listFrame(host, id); }
    bool recorded(const QString& id) const { return frame(id).has_value(); }
    QString slotOf(int hour) const { return WeatherCalendarState::slotID(at(tomorrow, hour, 0)); }
    std::optional<Rect> slot(int hour) const
    {
        return frame(QStringLiteral("wc.slot.") + slotOf(hour));
    }
    std::optional<Rect> seg(const QString& key, int hour) const
    {
        return frame(QStringLiteral("wc.seg.") + key + QLatin1Char('.') + slotOf(hour));
    }
    // The timeline scrolls and the panel's views lay out in their own time, later on a busy
    // machine: waits until every frame the panel records holds still over three asks, at most
    // 3 s, so a click or a reading does not take a frame from the middle of a move.
    void framesSettled() const
    {
        const auto snapshot = [] {
            std::map<QString, FloatingTestFrames::Frames> frames;
            for (const auto& [name, views] : FloatingTestFrames::instances())
                if (name.startsWith(QStringLiteral("wc.")))
                    frames.emplace(name, views);
            return frames;
        };
        auto last = snapshot();
        int same = 0;
        waitUntil(3000, [&] {
            auto now = snapshot();
            if (now == last)
                return ++same >= 3;
            last = std::move(now);
            same = 0;
            return false;
        });
    }
    void click(const QString& id) const
    {
        framesSettled();
        const auto target = frame(id);
        if (!target || !host.panel())
            return;
        clickAt(*host.panel(), {target->midX(), target->midY()});
    }
    // A key-down only, as the panel's window hears it.
    void key(int code) const
    {
        FloatingPanel* panel = host.panel();
        if (!panel)
            return;
        static const QHash<int, Qt::Key> keys{
            {53, Qt::Key_Escape}, {36, Qt::Key_Return}, {76, Qt::Key_Enter}, {123, Qt::Key_Left},
            {124, Qt::Key_Right}, {125, Qt::Key_Down},  {126, Qt::Key_Up}};
        QKeyEvent event(QEvent::KeyPress, keys.value(code, Qt::Key_unknown), Qt::NoModifier,
                        code == 53 ? QString(QChar(0x1b)) : QString());
        panel->sendEvent(&event);
    }
    // `count` daily cards with tomorrow selected and its hours and agenda open: where most
    // sections start.
    void showTomorrowsDetails(qint64 count) const
    {
        state.setDailyCount(count);
        state.select(tomorrow);
        state.openDetails();
    }
    void scrollTo(int hour) const
    {
        state.scrollTimeline(at(tomorrow, hour, 0));
        settle(1000);
        framesSettled();
    }
    // Frames per second of every animated weather scene together.
    double frameRate(int milliseconds) const
    {
        WeatherSceneBackground::framesDrawn = 0;
        settle(milliseconds);
        return double(WeatherSceneBackground::framesDrawn) * 1000.0 / milliseconds;
    }
    // How many cards of `card` with `gap` fit beside the panel's fixed parts.
    qint64 fit(double card, double gap) const
    {
        const double available = std::max(host.layout().maxLength() - 180 - 56 - 28, 112.0);
        return std::max<qint64>(1, qint64(std::floor((available + gap) / (card + gap))));
    }
    // The panel's click areas that reach more than 2 pt past its composition.
    QStringList strayClickAreas() const
    {
        QStringList stray;
        const auto composition = host.compositionFrame();
        if (!host.panel() || !composition)
            return stray;
        const Rect allowed = composition->insetBy(-2, -2);
        for (const Rect& region : screenRegions(host))
            if (region.minX() < allowed.minX() || region.maxX() > allowed.maxX() ||
                region.minY() < allowed.minY() || region.maxY() > allowed.maxY())
                stray.append(CheckText::frame(region));
        return stray;
    }
    // Forgets what the Day, Month and Year contents recorded, so only what is drawn next counts.
    static void forgetContent()
    {
        for (const char* prefix :
             {"wc.daily", "wc.day.", "wc.band", "wc.cut", "wc.timeline", "wc.slot", "wc.seg",
              "wc.status", "wc.quickAdd", "wc.calendar.strip", "wc.month.", "wc.year.", "wc.mday",
              "wc.pday", "wc.ymonth", "wc.pickedMonth", "wc.agendaList", "wc.list."})
            FloatingTestFrames::removeAll(QLatin1String(prefix));
    }
    // Types `title` into the open editor's draft and cancels it as Esc does, which must save
    // nothing.
    static void cancelDraft(const QString& title)
    {
        EventEditor& editor = EventEditor::shared();
        if (EventDraft* draft = editor.draft())
            draft->setTitle(title);
        if (FloatingPanel* form = editor.panel())
            form->cancelOperation();
    }
    void giveFixtureWeather() const
    {
        weather.setForTesting(fixtureSnapshot, fixtureDaily, fixtureHourly,
                              QTimeZone::systemTimeZone());
    }
};

// The sections, in the order the suite runs them.
void openingChecks(Run& run);
void dailyStripChecks(Run& run);
void timelineChecks(Run& run);
void barChecks(Run& run);
void keyboardChecks(Run& run);
void monthYearChecks(Run& run);
void placementChecks(Run& run);
void newEventChecks(Run& run);
void todayChecks(Run& run);
void timeZoneChecks(Run& run);
void hourPagingChecks(Run& run);
void existingEventChecks(Run& run);
void dayCountChecks(Run& run);
void pastDayChecks(Run& run);
void deletionChecks(Run& run);
void chevronChecks(Run& run);
void closingChecks(Run& run);

} // namespace FloatingCalculatorSelfTest::weatherCalendar
