#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QDateTime>
#include <QScrollArea>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <optional>

class CalendarModel;
class DayTicker;
class MacEventDetail;
class PermissionPrompt;
class QuickAddField;
class QAbstractButton;
class QCalendarWidget;
class QKeyEvent;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

enum class CalendarViewMode { month, day };

// The selected day's events as rows that open the event; "No Events" and the date when the
// day has none. Days in the model's upcoming window come from it; other days are fetched.
class DayAgenda : public QScrollArea {
    Q_OBJECT
public:
    DayAgenda(CalendarModel& model, const QTimeZone& zone, QWidget* parent = nullptr);
    void setSelectedDate(const QDateTime& date);
    // The events listed now, in order.
    const QList<CalendarKit::CalendarEvent>& listed() const { return listed_; }
    // The day's events as the agenda lists them.
    static QList<CalendarKit::CalendarEvent>
    eventsOfDay(CalendarModel& model, const QDateTime& date, const QTimeZone& zone);
    void reload();

signals:
    void opened(const CalendarKit::CalendarEvent& event);

private:
    // A day of hundreds of events gets its rows over several turns of the event loop: the
    // first screenful at once, then a batch a turn, so the panel never waits for them all.
    static constexpr qsizetype firstRows = 12;
    static constexpr qsizetype rowsPerTurn = 40;
    // Each batch lays out every row built before it: past this many a day's rows would hold
    // the loop for longer than a frame at each turn (a hostile calendar of an event a minute),
    // so the rest are said in one line instead.
    static constexpr qsizetype maximumRows = 200;
    void addRows(qsizetype count);
    void writeDiagnostics() const;

    CalendarModel& model_;
    QTimeZone zone_;
    QDateTime selected_;
    QList<CalendarKit::CalendarEvent> listed_;
    QVBoxLayout* rows_ = nullptr;
    qsizetype built_ = 0;
    QTimer moreRows_;
};

// The content of the calendar list panel: Month or Day to pick a day, the quick-add field,
// the day's agenda and the footer; the access prompt while the calendars may not be read, and
// an event's details in place of the rest while one is open. Its state (mode, day, open event,
// typed text) lasts while the panel is hidden. Main thread only.
class CalendarListView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarListView(CalendarModel& model,
                              const QTimeZone& zone = QTimeZone::systemTimeZone(),
                              QWidget* parent = nullptr);

    CalendarViewMode viewMode() const { return mode_; }
    void setViewMode(CalendarViewMode mode);
    const QDateTime& selectedDate() const { return selectedDate_; }
    void setSelectedDate(const QDateTime& date);
    const std::optional<CalendarKit::CalendarEvent>& openEvent() const { return openEvent_; }
    void openDetail(const CalendarKit::CalendarEvent& event);
    void closeDetail();
    // Which of the three main areas shows: "prompt", "list" or "detail".
    QString mainArea() const;
    // Escape in the detail view goes back; true when the key was used.
    bool handleKey(QKeyEvent* event);

    QuickAddField* quickAdd() const { return quickAdd_; }
    DayTicker* ticker() const { return ticker_; }
    DayAgenda* agenda() const { return agenda_; }
    QCalendarWidget* monthGrid() const { return month_; }
    MacEventDetail* detail() const { return detail_; }
    QLabel* errorLine() const { return error_; }
    // The calendar files the last read skipped or read otherwise; hidden when none.
    QLabel* readNoticeLine() const { return readNotice_; }
    QAbstractButton* settingsButton() const { return settings_; }
    QAbstractButton* closeButton() const { return close_; }

signals:
    void closeRequested();
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Read notices the panel lists at most, over a line that counts the others.
    static constexpr qsizetype shownNotices = 3;
    void sync();

    CalendarModel& model_;
    QTimeZone zone_;
    CalendarViewMode mode_ = CalendarViewMode::month;
    QDateTime selectedDate_;
    std::optional<CalendarKit::CalendarEvent> openEvent_;

    QStackedWidget* main_;
    PermissionPrompt* prompt_;
    QWidget* list_;
    QWidget* detailHolder_;
    QVBoxLayout* detailLayout_;
    MacEventDetail* detail_ = nullptr;
    QAbstractButton* monthButton_;
    QAbstractButton* dayButton_;
    QCalendarWidget* month_;
    DayTicker* ticker_;
    QuickAddField* quickAdd_;
    QLabel* error_;
    QLabel* readNotice_;
    DayAgenda* agenda_;
    QAbstractButton* settings_;
    QAbstractButton* close_;
};
