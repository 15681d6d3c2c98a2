#pragma once

#include "CalendarKit/CalendarEvent.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <optional>

class CalendarModel;
class QKeyEvent;
class WeatherModel;

// A closed range of whole numbers (the visible day cards, month cards or hour columns).
struct IntRange {
    qint64 lower = 0;
    qint64 upper = 0;
    bool contains(qint64 value) const { return value >= lower && value <= upper; }
    friend bool operator==(const IntRange&, const IntRange&) = default;
};

// The one navigation state of the weather-and-calendar panel: the view (day, month, year), the
// selected day and event, the card counts, the details and agenda flags, the visible windows
// the strips report, and City Time or My Time. Every view of the panel, its key handling, the
// event editor and the self-check read and change this one instance; nothing of it is saved.
// Every date computation runs in the panel calendar: Gregorian in `zone()`. An assignment of
// the value a property already holds emits nothing. Main thread only.
class WeatherCalendarState final : public QObject {
    Q_OBJECT
public:
    enum class View { day, month, year };
    static QString rawValue(View view);
    static std::optional<View> viewFromRaw(const QString& raw);

    static inline const QList<qint64> dailySteps{1, 3, 7};
    static inline const QList<qint64> calendarSteps{1, 3, 12};

    static WeatherCalendarState& shared();
    WeatherCalendarState();

    // The computer's own zone (My Time), as `WeatherCalendarUserZone` answers.
    static QTimeZone userZone();
    static QDateTime now();

    // Stored values.
    const QTimeZone& cityZone() const { return cityZone_; }
    bool useMyTime() const { return useMyTime_; }
    View view() const { return view_; }
    const QDateTime& selectedDate() const { return selectedDate_; }
    qint64 dailyCount() const { return dailyCount_; }
    bool detailsOpen() const { return detailsOpen_; }
    bool hourlyShown() const { return hourlyShown_; }
    bool agendaShown() const { return agendaShown_; }
    qint64 monthCount() const { return monthCount_; }
    qint64 yearCount() const { return yearCount_; }
    const std::optional<QDateTime>& agendaDate() const { return agendaDate_; }
    const std::optional<QDateTime>& pickedMonth() const { return pickedMonth_; }
    const std::optional<QString>& selectedEventID() const { return selectedEventID_; }
    bool panelOnScreen() const { return panelOnScreen_; }
    qint64 scrollRequest() const { return scrollRequest_; }
    const IntRange& dailyWindow() const { return dailyWindow_; }
    const IntRange& calendarWindow() const { return calendarWindow_; }
    const IntRange& timelineWindow() const { return timelineWindow_; }
    const std::optional<QDateTime>& timelineScrollTarget() const { return timelineScrollTarget_; }
    qint64 timelineScrollTick() const { return timelineScrollTick_; }
    bool timelineScrollAnimated() const { return timelineScrollAnimated_; }

    // Written directly by the views and header controls.
    void setDailyCount(qint64 count);
    void setMonthCount(qint64 count);
    void setYearCount(qint64 count);
    void setHourlyShown(bool shown);
    void setAgendaShown(bool shown);
    void setSelectedEventID(const std::optional<QString>& id);
    void setAgendaDate(const std::optional<QDateTime>& date);
    void setDetailsOpen(bool open);
    void setPanelOnScreen(bool onScreen);
    void setDailyWindow(const IntRange& window);
    void setCalendarWindow(const IntRange& window);
    void setTimelineWindow(const IntRange& window);

    // Derived on every read.
    QTimeZone zone() const;
    QDateTime today() const;
    QString zoneLabel() const;
    bool zonesDiffer() const;

    // Operations.
    void select(const QDateTime& date);
    void tapDay(const QDateTime& date);
    void pickDate(const QDateTime& date);
    void pickMonth(const QDateTime& date);
    void goToday();
    void returnToDay();
    void jump(const QDateTime& date);
    void show(View view);
    void openDetails();
    void closeDetails();
    void scrollTimeline(const QDateTime& date);
    void pageTimeline(qint64 step, const QList<QDateTime>& hours);
    QList<QDateTime> slotStarts(const QDateTime& day, const QDateTime& now) const;
    void setUseMyTime(bool on);
    void setCityZone(const QTimeZone& zone);
    void resetForTesting();

    // Keys: the virtual key code of a Qt key (Return 36, keypad Enter 76, Escape 53, arrows
    // 123 to 126), or -1 for a key that has none of these.
    static int virtualKeyCode(const QKeyEvent& event);
    bool handleKey(const QKeyEvent& event, CalendarModel& model);
    bool handleKey(int keyCode, CalendarModel& model);

    // Lookups over days and events, in the panel calendar.
    qint64 dayOffset(const QDateTime& date) const;
    IntRange dayRange(const CalendarKit::CalendarEvent& event) const;
    // Today and the zones read once, for measuring many events in one evaluation.
    struct DayRuler {
        QDate today;
        QTimeZone zone;
        QTimeZone userZone;
        IntRange range(const CalendarKit::CalendarEvent& event) const;
    };
    DayRuler dayRuler() const;
    QList<CalendarKit::CalendarEvent> dayEvents(const QDateTime& date, CalendarModel& model) const;

    // Pure helpers, shared with the views and the self-check.
    static QList<QDateTime> slotStarts(const QDateTime& day, const QTimeZone& zone,
                                       const QDateTime& now);
    static QString slotID(const QDateTime& slot);
    static QString hourLabel(const QDateTime& slot, const std::optional<QDateTime>& previous,
                             const QTimeZone& zone);
    static QString gmtText(const QTimeZone& zone, const QDateTime& at);
    static QList<QList<CalendarKit::CalendarEvent>>
    lanes(const QList<CalendarKit::CalendarEvent>& events);
    static qint64 next(qint64 value, const QList<qint64>& steps);
    static std::optional<QDateTime> openingHour(const QList<QDateTime>& hours,
                                                const QTimeZone& zone, const QDateTime& now);
    // Only ASCII letters and digits of the identifier stay; every other byte of its UTF-8 form
    // is written %XX.
    static std::optional<QUrl> eventURL(const CalendarKit::CalendarEvent& event);
    // Shows the event in the desktop's calendar: its own file when the store has one, else
    // the event link; nothing when there is neither. `WeatherCalendarStateHost` finds the file.
    static void open(const CalendarKit::CalendarEvent& event);
    // Selects the event and opens the event editor on it.
    static void edit(const CalendarKit::CalendarEvent& event, CalendarModel& model);
    // The place name of a zone identifier: its last "/" piece with "_" as spaces.
    static QString placeName(const QString& zoneID);

signals:
    void changed();
    // Page Up (-1) or Page Down (1) while a day's agenda is open.
    void agendaPaged(int direction);

private:
    template <class T> void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }
    void bumpScrollRequest();
    void rebase(const std::function<void()>& change);

    QTimeZone cityZone_;
    bool useMyTime_ = false;
    View view_ = View::day;
    QDateTime selectedDate_;
    qint64 dailyCount_ = 1;
    bool detailsOpen_ = false;
    bool hourlyShown_ = true;
    bool agendaShown_ = true;
    qint64 monthCount_ = 1;
    qint64 yearCount_ = 1;
    std::optional<QDateTime> agendaDate_;
    std::optional<QDateTime> pickedMonth_;
    std::optional<QString> selectedEventID_;
    bool panelOnScreen_ = false;
    qint64 scrollRequest_ = 0;
    IntRange dailyWindow_{0, 0};
    IntRange calendarWindow_{0, 0};
    IntRange timelineWindow_{0, 7};
    std::optional<QDateTime> timelineScrollTarget_;
    qint64 timelineScrollTick_ = 0;
    bool timelineScrollAnimated_ = false;
};

// The weather model's answers for the panel: the forecast day of the same calendar date (read
// in the forecast place's zone) and the forecast hour that starts within an hour.
namespace WeatherCalendarForecast {
std::optional<WeatherForecastKit::DailyForecastDay>
forecastDay(const WeatherModel& weather, const QDateTime& date, const QTimeZone& zone);
std::optional<WeatherForecastKit::HourlyForecastHour> forecastHour(const WeatherModel& weather,
                                                                   const QDateTime& hourStart);
} // namespace WeatherCalendarForecast

// A date written with a ChronoKit skeleton in the panel's zone in effect.
QString wcText(const QDateTime& instant, const char* skeleton);
