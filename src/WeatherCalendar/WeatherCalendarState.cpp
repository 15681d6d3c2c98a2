#include "WeatherCalendar/WeatherCalendarState.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Workspace.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

using CalendarKit::CalendarEvent;

namespace {
constexpr qint64 dayLength = 86400;

bool isLong(const CalendarEvent& event)
{
    return event.isAllDay || event.start.secsTo(event.end) >= dayLength;
}

bool sameOccurrence(const CalendarEvent& a, const CalendarEvent& b)
{
    return a.id == b.id && a.start == b.start;
}
} // namespace

QString WeatherCalendarState::rawValue(View view)
{
    switch (view) {
    case View::day:
        return QStringLiteral("day");
    case View::month:
        return QStringLiteral("month");
    case View::year:
        return QStringLiteral("year");
    }
    return {};
}

std::optional<WeatherCalendarState::View> WeatherCalendarState::viewFromRaw(const QString& raw)
{
    for (View view : {View::day, View::month, View::year}) {
        if (rawValue(view) == raw)
            return view;
    }
    return std::nullopt;
}

WeatherCalendarState& WeatherCalendarState::shared()
{
    static auto* state = new WeatherCalendarState;
    return *state;
}

WeatherCalendarState::WeatherCalendarState()
    : cityZone_(userZone()), selectedDate_(PanelCalendar::startOfDay(now(), userZone()))
{}

QTimeZone WeatherCalendarState::userZone()
{
    return WeatherCalendarUserZone::current().zone();
}

QDateTime WeatherCalendarState::now()
{
    return Platform::clock().now();
}

void WeatherCalendarState::setDailyCount(qint64 count)
{
    assign(dailyCount_, count);
}
void WeatherCalendarState::setMonthCount(qint64 count)
{
    assign(monthCount_, count);
}
void WeatherCalendarState::setYearCount(qint64 count)
{
    assign(yearCount_, count);
}
void WeatherCalendarState::setHourlyShown(bool shown)
{
    assign(hourlyShown_, shown);
}
void WeatherCalendarState::setAgendaShown(bool shown)
{
    assign(agendaShown_, shown);
}
void WeatherCalendarState::setSelectedEventID(const std::optional<QString>& id)
{
    assign(selectedEventID_, id);
}
void WeatherCalendarState::setAgendaDate(const std::optional<QDateTime>& date)
{
    assign(agendaDate_, date);
}
void WeatherCalendarState::setDetailsOpen(bool open)
{
    assign(detailsOpen_, open);
}
void WeatherCalendarState::setPanelOnScreen(bool onScreen)
{
    assign(panelOnScreen_, onScreen);
}
void WeatherCalendarState::setDailyWindow(const IntRange& window)
{
    assign(dailyWindow_, window);
}
void WeatherCalendarState::setCalendarWindow(const IntRange& window)
{
    assign(calendarWindow_, window);
}
void WeatherCalendarState::setTimelineWindow(const IntRange& window)
{
    assign(timelineWindow_, window);
}

QTimeZone WeatherCalendarState::zone() const
{
    return useMyTime_ ? userZone() : cityZone_;
}

QDateTime WeatherCalendarState::today() const
{
    return PanelCalendar::startOfDay(now(), zone());
}

QString WeatherCalendarState::placeName(const QString& zoneID)
{
    const QStringList pieces = zoneID.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return zoneID;
    QString name = pieces.last();
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

QString WeatherCalendarState::zoneLabel() const
{
    const QString base =
        useMyTime_ ? QStringLiteral("My time")
                   : placeName(QString::fromUtf8(cityZone_.id())) + QStringLiteral(" time");
    return base + QStringLiteral(" (") + gmtText(zone(), selectedDate_) + QStringLiteral(")");
}

bool WeatherCalendarState::zonesDiffer() const
{
    const QTimeZone mine = userZone();
    if (cityZone_.id() == mine.id())
        return false;
    if (PanelCalendar::offsetAt(cityZone_, selectedDate_) !=
        PanelCalendar::offsetAt(mine, selectedDate_))
        return true;
    const QDateTime present = now();
    return PanelCalendar::offsetAt(cityZone_, present) != PanelCalendar::offsetAt(mine, present);
}

void WeatherCalendarState::bumpScrollRequest()
{
    ++scrollRequest_;
    emit changed();
}

void WeatherCalendarState::select(const QDateTime& date)
{
    QDateTime start = PanelCalendar::startOfDay(date, zone());
    if (!start.isValid())
        start = today();
    assign(selectedDate_, start);
    assign(selectedEventID_, std::optional<QString>{});
    bumpScrollRequest();
}

void WeatherCalendarState::tapDay(const QDateTime& date)
{
    const QTimeZone z = zone();
    if (PanelCalendar::dateIn(date, z) == PanelCalendar::dateIn(selectedDate_, z)) {
        if (detailsOpen_)
            closeDetails();
        else
            openDetails();
        return;
    }
    select(date);
    openDetails();
}

void WeatherCalendarState::pickDate(const QDateTime& date)
{
    select(date);
    assign(agendaDate_, std::optional<QDateTime>(PanelCalendar::startOfDay(date, zone())));
}

void WeatherCalendarState::pickMonth(const QDateTime& date)
{
    const QTimeZone z = zone();
    QDateTime monthStart = PanelCalendar::startOfMonth(date, z);
    if (!monthStart.isValid())
        monthStart = date;
    assign(pickedMonth_, std::optional<QDateTime>(monthStart));
    assign(agendaDate_, std::optional<QDateTime>{});
    const QDate month = PanelCalendar::dateIn(monthStart, z);
    const QDate selected = PanelCalendar::dateIn(selectedDate_, z);
    const int length = month.isValid() ? month.daysInMonth() : 28;
    const int day = std::min(selected.isValid() ? selected.day() : 1, length);
    QDateTime target = PanelCalendar::dayStart(QDate(month.year(), month.month(), day), z);
    select(target.isValid() ? target : monthStart);
}

void WeatherCalendarState::goToday()
{
    const QDateTime t = today();
    switch (view_) {
    case View::day:
        select(t);
        break;
    case View::month:
        if (agendaDate_)
            pickDate(t);
        else
            select(t);
        break;
    case View::year: {
        const bool hadAgenda = agendaDate_.has_value();
        if (pickedMonth_)
            pickMonth(t);
        if (hadAgenda)
            pickDate(t);
        else
            select(t);
        break;
    }
    }
}

void WeatherCalendarState::returnToDay()
{
    assign(view_, View::day);
    assign(dailyCount_, qint64(1));
    assign(detailsOpen_, false);
    assign(agendaDate_, std::optional<QDateTime>{});
    assign(pickedMonth_, std::optional<QDateTime>{});
    select(today());
}

void WeatherCalendarState::jump(const QDateTime& date)
{
    switch (view_) {
    case View::day:
        select(date);
        break;
    case View::month:
        pickDate(date);
        break;
    case View::year:
        pickMonth(date);
        pickDate(date);
        break;
    }
}

void WeatherCalendarState::show(View view)
{
    if (view == View::day || view == view_) {
        returnToDay();
        return;
    }
    assign(view_, view);
    assign(agendaDate_, std::optional<QDateTime>{});
    assign(pickedMonth_, std::optional<QDateTime>{});
    assign(selectedEventID_, std::optional<QString>{});
    bumpScrollRequest();
}

void WeatherCalendarState::openDetails()
{
    assign(detailsOpen_, true);
    assign(hourlyShown_, true);
    assign(agendaShown_, true);
    bumpScrollRequest();
}

void WeatherCalendarState::closeDetails()
{
    assign(detailsOpen_, false);
    assign(selectedEventID_, std::optional<QString>{});
}

void WeatherCalendarState::scrollTimeline(const QDateTime& date)
{
    assign(timelineScrollTarget_, std::optional<QDateTime>(date));
    assign(timelineScrollAnimated_, false);
    ++timelineScrollTick_;
    emit changed();
}

void WeatherCalendarState::pageTimeline(qint64 step, const QList<QDateTime>& hours)
{
    if (hours.isEmpty())
        return;
    const qint64 top = std::max<qint64>(hours.size() - 8, 0);
    const qint64 target = std::clamp<qint64>(timelineWindow_.lower + 8 * step, 0, top);
    assign(timelineScrollTarget_, std::optional<QDateTime>(hours.at(target)));
    assign(timelineScrollAnimated_, true);
    ++timelineScrollTick_;
    emit changed();
}

QList<QDateTime> WeatherCalendarState::slotStarts(const QDateTime& day, const QDateTime& now) const
{
    return slotStarts(day, zone(), now);
}

void WeatherCalendarState::rebase(const std::function<void()>& change)
{
    const QTimeZone before = zone();
    const QDate selected = PanelCalendar::dateIn(selectedDate_, before);
    const std::optional<QDate> agenda =
        agendaDate_ ? std::optional<QDate>(PanelCalendar::dateIn(*agendaDate_, before))
                    : std::nullopt;
    const std::optional<QDate> picked =
        pickedMonth_ ? std::optional<QDate>(PanelCalendar::dateIn(*pickedMonth_, before))
                     : std::nullopt;
    change();
    const QTimeZone after = zone();
    QDateTime start = PanelCalendar::dayStart(selected, after);
    assign(selectedDate_, start.isValid() ? start : today());
    auto moved = [&](const std::optional<QDate>& day) -> std::optional<QDateTime> {
        if (!day)
            return std::nullopt;
        const QDateTime result = PanelCalendar::dayStart(*day, after);
        if (!result.isValid())
            return std::nullopt;
        return result;
    };
    assign(agendaDate_, moved(agenda));
    assign(pickedMonth_, moved(picked));
    bumpScrollRequest();
}

void WeatherCalendarState::setUseMyTime(bool on)
{
    if (on == useMyTime_)
        return;
    rebase([&] { assign(useMyTime_, on); });
}

void WeatherCalendarState::setCityZone(const QTimeZone& zone)
{
    if (zone.id() == cityZone_.id())
        return;
    rebase([&] { assign(cityZone_, zone); });
}

void WeatherCalendarState::resetForTesting()
{
    returnToDay();
    assign(monthCount_, qint64(1));
    assign(yearCount_, qint64(1));
    assign(hourlyShown_, true);
    assign(agendaShown_, true);
    if (useMyTime_)
        setUseMyTime(false);
}

int WeatherCalendarState::virtualKeyCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
        return 36;
    case Qt::Key_Enter:
        return 76;
    case Qt::Key_Escape:
        return 53;
    case Qt::Key_Left:
        return 123;
    case Qt::Key_Right:
        return 124;
    case Qt::Key_Down:
        return 125;
    case Qt::Key_Up:
        return 126;
    case Qt::Key_PageUp:
        return 116;
    case Qt::Key_PageDown:
        return 121;
    default:
        return -1;
    }
}

bool WeatherCalendarState::handleKey(const QKeyEvent& event, CalendarModel& model)
{
    return handleKey(virtualKeyCode(event), model);
}

bool WeatherCalendarState::handleKey(int keyCode, CalendarModel& model)
{
    const bool calendarView = view_ != View::day;
    switch (keyCode) {
    case 36:
    case 76: {
        if (selectedEventID_) {
            for (const auto& event : dayEvents(selectedDate_, model)) {
                if (event.id == *selectedEventID_) {
                    edit(event, model);
                    return true;
                }
            }
        }
        if (calendarView)
            pickDate(selectedDate_);
        else
            openDetails();
        return true;
    }
    case 53:
        FloatingTools::host(FloatingToolID::weatherCalendar).close();
        return true;
    case 123:
    case 124: {
        QDateTime n = PanelCalendar::addDays(selectedDate_, keyCode == 123 ? -1 : 1, zone());
        if (!n.isValid())
            n = selectedDate_;
        if (calendarView && agendaDate_)
            pickDate(n);
        else
            select(n);
        return true;
    }
    case 125:
        if (calendarView)
            pickDate(selectedDate_);
        else
            openDetails();
        return true;
    case 126:
        if (calendarView)
            assign(agendaDate_, std::optional<QDateTime>{});
        else
            assign(detailsOpen_, false);
        assign(selectedEventID_, std::optional<QString>{});
        return true;
    case 116:
    case 121:
        // A busy day's agenda is wider than the screen: the page keys scroll it.
        if (!calendarView || !agendaDate_)
            return false;
        emit agendaPaged(keyCode == 116 ? -1 : 1);
        return true;
    default:
        return false;
    }
}

qint64 WeatherCalendarState::dayOffset(const QDateTime& date) const
{
    const QTimeZone z = zone();
    const QDate from = PanelCalendar::dateIn(today(), z);
    const QDate to = PanelCalendar::dateIn(date, z);
    if (!from.isValid() || !to.isValid())
        return 0;
    return from.daysTo(to);
}

WeatherCalendarState::DayRuler WeatherCalendarState::dayRuler() const
{
    const QTimeZone z = zone();
    return {PanelCalendar::dateIn(today(), z), z, userZone()};
}

IntRange WeatherCalendarState::DayRuler::range(const CalendarEvent& event) const
{
    auto offset = [&](const QDateTime& date) -> qint64 {
        // An all-day event keeps its calendar dates, read in the computer's own zone.
        const QDate day = PanelCalendar::dateIn(date, event.isAllDay ? userZone : zone);
        if (!today.isValid() || !day.isValid())
            return 0;
        return today.daysTo(day);
    };
    const qint64 lower = offset(event.start);
    const QDateTime last = std::max(event.start, event.end.addSecs(-1));
    return {lower, std::max(lower, offset(last))};
}

IntRange WeatherCalendarState::dayRange(const CalendarEvent& event) const
{
    return dayRuler().range(event);
}

QList<CalendarEvent> WeatherCalendarState::dayEvents(const QDateTime& date,
                                                     CalendarModel& model) const
{
    const QTimeZone z = zone();
    const qint64 d = dayOffset(date);
    const DayRuler ruler = dayRuler();
    QList<CalendarEvent> longGroup;
    // Each list is read where the model keeps it, not joined into a copy.
    const auto collect = [&](const QList<CalendarEvent>& candidates) {
        for (const auto& event : candidates) {
            if (!isLong(event) || !ruler.range(event).contains(d))
                continue;
            // Occurrences of a series share their id: the start tells them apart.
            const bool seen = std::any_of(longGroup.begin(), longGroup.end(),
                                          [&](const auto& e) { return sameOccurrence(e, event); });
            if (!seen)
                longGroup << event;
        }
    };
    collect(model.eventsInMonth(date, z));
    for (int step : {-1, 1}) {
        const QDateTime neighbour = PanelCalendar::addDays(date, step, z);
        if (neighbour.isValid())
            collect(model.events(neighbour, z));
    }
    QList<CalendarEvent> shortGroup;
    for (const auto& event : model.events(date, z)) {
        if (!isLong(event))
            shortGroup << event;
    }
    auto byStart = [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; };
    std::stable_sort(longGroup.begin(), longGroup.end(), byStart);
    std::stable_sort(shortGroup.begin(), shortGroup.end(), byStart);
    return longGroup + shortGroup;
}

QList<QDateTime> WeatherCalendarState::slotStarts(const QDateTime& day, const QTimeZone& zone,
                                                  const QDateTime&)
{
    QList<QDateTime> hours;
    const QDateTime first = PanelCalendar::startOfDay(day, zone);
    if (!first.isValid())
        return hours;
    QDateTime end = PanelCalendar::dayStart(PanelCalendar::dateIn(first, zone).addDays(1), zone);
    if (!end.isValid())
        end = first.addSecs(dayLength);
    QDateTime current = first;
    while (current < end) {
        hours << current;
        // The start of the hour that holds the probe, read in the probe's own offset (so of
        // two repeated hours, the one the probe lies in).
        const QDateTime probe = current.addSecs(3600);
        const QTime wall = probe.toTimeZone(zone).time();
        QDateTime hourStart = probe.addSecs(-(wall.minute() * 60 + wall.second()));
        // Where the clocks go back by less than an hour the hour's start can lie at or before
        // the current slot: step on by an hour so the list always ends.
        if (!hourStart.isValid() || hourStart <= current)
            hourStart = current.addSecs(3600);
        current = hourStart;
    }
    return hours;
}

QString WeatherCalendarState::slotID(const QDateTime& slot)
{
    return QStringLiteral("h") + QString::number(slot.toMSecsSinceEpoch() / 1000);
}

QString WeatherCalendarState::hourLabel(const QDateTime& slot,
                                        const std::optional<QDateTime>& previous,
                                        const QTimeZone& zone)
{
    const QString label = ChronoKit::format(slot, zone, ChronoKit::Skeleton::hour);
    if (!previous || ChronoKit::format(*previous, zone, ChronoKit::Skeleton::hour) != label)
        return label;
    return label + QLatin1Char(' ') + zone.abbreviation(slot);
}

QString WeatherCalendarState::gmtText(const QTimeZone& zone, const QDateTime& at)
{
    const int s = PanelCalendar::offsetAt(zone, at);
    if (s == 0)
        return QStringLiteral("GMT");
    const int magnitude = std::abs(s);
    QString text = QStringLiteral("GMT") +
                   (s > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                   QString::number(magnitude / 3600);
    const int rest = magnitude % 3600;
    if (rest >= 60)
        text += QStringLiteral(":%1").arg(rest / 60, 2, 10, QLatin1Char('0'));
    return text;
}

QList<QList<CalendarEvent>> WeatherCalendarState::lanes(const QList<CalendarEvent>& events)
{
    QList<CalendarEvent> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.end < b.end;
    });
    QList<QList<CalendarEvent>> result;
    for (const auto& event : sorted) {
        bool placed = false;
        for (auto& lane : result) {
            const CalendarEvent& last = lane.last();
            const QDateTime reach = std::max(last.start.addSecs(1800), last.end);
            if (reach <= event.start) {
                lane << event;
                placed = true;
                break;
            }
        }
        if (!placed)
            result << QList<CalendarEvent>{event};
    }
    return result;
}

qint64 WeatherCalendarState::next(qint64 value, const QList<qint64>& steps)
{
    if (steps.isEmpty())
        return value;
    const auto i = steps.indexOf(value);
    if (i < 0)
        return steps.first();
    return steps.at((i + 1) % steps.size());
}

std::optional<QDateTime> WeatherCalendarState::openingHour(const QList<QDateTime>& hours,
                                                           const QTimeZone& zone,
                                                           const QDateTime& now)
{
    if (hours.isEmpty())
        return std::nullopt;
    if (PanelCalendar::dateIn(hours.first(), zone) != PanelCalendar::dateIn(now, zone))
        return hours.first();
    const QDateTime local = now.toTimeZone(zone);
    const QDateTime hourStart = now.addSecs(-(local.time().minute() * 60 + local.time().second()))
                                    .addMSecs(-local.time().msec());
    const auto found = std::find_if(hours.begin(), hours.end(),
                                    [&](const QDateTime& slot) { return slot >= hourStart; });
    if (found == hours.end())
        return hours.first();
    const qint64 index =
        std::min<qint64>(found - hours.begin(), std::max<qint64>(0, hours.size() - 8));
    return hours.at(index);
}

std::optional<QUrl> WeatherCalendarState::eventURL(const CalendarEvent& event)
{
    static const char digits[] = "0123456789ABCDEF";
    QString encoded;
    for (const char byte : event.id.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            encoded += QLatin1Char(static_cast<char>(c));
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(digits[c >> 4]);
            encoded += QLatin1Char(digits[c & 15]);
        }
    }
    const QUrl url(QStringLiteral("ical://ekevent/") + encoded +
                       QStringLiteral("?method=show&options=more"),
                   QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void WeatherCalendarState::open(const CalendarEvent& event)
{
    if (const auto path = WeatherCalendarStateHost::current().eventFilePath(event)) {
        Platform::workspace().open(QUrl::fromLocalFile(*path));
        return;
    }
    if (const auto url = eventURL(event))
        Platform::workspace().open(*url);
}

void WeatherCalendarState::edit(const CalendarEvent& event, CalendarModel& model)
{
    auto& state = shared();
    state.setSelectedEventID(event.id);
    const CalendarEventDetails details = model.details(event);
    EventEditor::shared().present(std::make_unique<EventDraft>(event, details, state.zone()),
                                  model);
}

namespace WeatherCalendarForecast {

std::optional<WeatherForecastKit::DailyForecastDay>
forecastDay(const WeatherModel& weather, const QDateTime& date, const QTimeZone& zone)
{
    const QDate day = PanelCalendar::dateIn(date, zone);
    const QTimeZone place = weather.forecastTimeZone();
    for (const auto& entry : weather.dailyForecast()) {
        if (PanelCalendar::dateIn(WeatherForecastKit::dateTime(entry.date), place) == day)
            return entry;
    }
    return std::nullopt;
}

std::optional<WeatherForecastKit::HourlyForecastHour> forecastHour(const WeatherModel& weather,
                                                                   const QDateTime& hourStart)
{
    const QDateTime hourEnd = hourStart.addSecs(3600);
    for (const auto& entry : weather.hourlyForecast()) {
        const QDateTime at = WeatherForecastKit::dateTime(entry.date);
        if (at >= hourStart && at < hourEnd)
            return entry;
    }
    return std::nullopt;
}

} // namespace WeatherCalendarForecast

QString wcText(const QDateTime& instant, const char* skeleton)
{
    return ChronoKit::format(instant, WeatherCalendarState::shared().zone(), skeleton);
}
