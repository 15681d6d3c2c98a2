#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class EventDraft;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The form of the floating event editor over one draft: header with the zone, title, all-day,
// starts and ends, calendar, alert, location, notes, the repeating event's span, messages, and
// the buttons or the delete confirmation. It edits the draft and calls back for save, cancel
// and delete; it never writes to the calendar itself. Times show the wall clock of the draft's
// zone (the date editors know no zone) and are read back in that zone.
class EventEditorView final : public QWidget {
    Q_OBJECT
public:
    struct AlertChoice {
        QString label;
        std::optional<int> minutes;
    };

    EventEditorView(EventDraft& draft, CalendarModel& model, QWidget* parent = nullptr);

    std::function<void()> onSave;
    std::function<void()> onCancel;
    std::function<void(bool wholeSeries)> onDelete;

    // The alert menu: the fixed choices and, for an edited event whose alarm is none of them,
    // "N minutes before".
    static QList<AlertChoice> alertChoices(const EventDraft& draft);
    // "Times in New York (GMT−5)".
    static QString zoneText(const EventDraft& draft);
    static QString headerText(const EventDraft& draft);

    void focusTitle();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The steps of building the form, in the order the widgets are made (and tabbed through).
    void addHeader(QVBoxLayout* column, QWidget* surface);
    QWidget* makeForm(QWidget* surface, CalendarModel& model);
    QGridLayout* makeRows(QWidget* form, CalendarModel& model);
    QWidget* makeButtons(QWidget* surface);
    QWidget* makeConfirmation(QWidget* surface);
    // Edits go into the draft; the draft's changes come back through refresh().
    void connectForm();
    void connectButtons();

    void refresh();
    void readDates();

    QPointer<EventDraft> draft_;
    QPointer<CalendarModel> model_;
    QLabel* header_ = nullptr;
    QLabel* readOnlyNotice_ = nullptr;
    QWidget* form_ = nullptr;
    QLineEdit* title_ = nullptr;
    QCheckBox* allDay_ = nullptr;
    QDateTimeEdit* start_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QLabel* calendarLabel_ = nullptr;
    QComboBox* calendar_ = nullptr;
    QComboBox* alert_ = nullptr;
    QLineEdit* location_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QLabel* applyLabel_ = nullptr;
    QComboBox* applyTo_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* endMessage_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton* openInCalendar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* deleteEvent_ = nullptr;
    QWidget* confirmation_ = nullptr;
    QLabel* confirmText_ = nullptr;
    QPushButton* confirmCancel_ = nullptr;
    QPushButton* deleteOne_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    QPushButton* deleteSingle_ = nullptr;
    bool refreshing_ = false;
};
