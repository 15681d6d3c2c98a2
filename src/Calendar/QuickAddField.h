#pragma once

#include <QWidget>

class CalendarModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The calendar list panel's one-line quick add: the typed line goes to the model on Return or
// the add button; under it the calendar to write into and the optional alert, both the
// model's remembered choices. A failed add keeps the text; a successful one clears it.
class QuickAddField : public QWidget {
    Q_OBJECT
public:
    explicit QuickAddField(CalendarModel& model, QWidget* parent = nullptr);

    QLineEdit* textField() const { return text_; }
    QToolButton* addButton() const { return add_; }
    QComboBox* calendarPicker() const { return calendars_; }
    QCheckBox* alertBox() const { return alert_; }
    QLineEdit* hoursField() const { return hours_; }
    QLineEdit* minutesField() const { return minutes_; }
    void submit();

private:
    void sync();

    CalendarModel& model_;
    QLineEdit* text_;
    QToolButton* add_;
    QComboBox* calendars_;
    QCheckBox* alert_;
    QLineEdit* hours_;
    QLabel* hoursUnit_;
    QLineEdit* minutes_;
    QLabel* minutesUnit_;
};

// What the calendar list panel shows while it may not read the calendars.
class PermissionPrompt : public QWidget {
    Q_OBJECT
public:
    static inline const QString settingsUrl =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars");
    explicit PermissionPrompt(QWidget* parent = nullptr);
};
