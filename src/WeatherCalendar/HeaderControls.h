#pragma once

#include "WeatherCalendar/PanelPieces.h"

#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QHBoxLayout;
class QVBoxLayout;

// The left column of the panel's row: Day, Month and Year capsules, the count stepper of the
// view, "Today" and the date-jump button ("wc.leftControls").
class ViewControls final : public QWidget {
    Q_OBJECT
public:
    // Help of a view capsule.
    static QString capsuleHelp(int capsuleView, int currentView, const QString& title);
    static QString todayHelp(int view);

    explicit ViewControls(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    PanelContext context_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    Coalesced* refresh_ = nullptr;
};

// The round button that opens a month calendar to jump to a date ("wc.datePicker").
class DateJumpButton final : public PaintedButton {
    Q_OBJECT
public:
    explicit DateJumpButton(const PanelContext& context, QWidget* parent = nullptr);
    ~DateJumpButton() override;
    bool isOpen() const;
    // Applies a picked date as the views' jump does, then closes the picker.
    void pick(const QDate& date);

private:
    void toggle();
    PanelContext context_;
    QPointer<QCalendarWidget> picker_;
};

// City Time / My Time, shown only while the two zones differ ("wc.zoneChoice").
class ZoneChoice final : public QWidget {
    Q_OBJECT
public:
    explicit ZoneChoice(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();
    Pill* cityTime() const { return city_; }
    Pill* myTime() const { return mine_; }

private:
    PanelContext context_;
    Pill* city_ = nullptr;
    Pill* mine_ = nullptr;
};

// The line above the row: the place, temperature, conditions and reading time with a warning or
// the way to the settings and the refresh button in the day view; the calendar and the zone in
// effect in the month and year views; then the zone choice ("wc.context").
class ContextLine final : public QWidget {
    Q_OBJECT
public:
    explicit ContextLine(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();
    QAbstractButton* refreshButton() const { return refreshButton_; }

private:
    QString stamp() const;
    QString stamp_;
    PanelContext context_;
    QHBoxLayout* row_ = nullptr;
    QWidget* part_ = nullptr;
    QPointer<ZoneChoice> zoneChoice_;
    QPointer<QAbstractButton> refreshButton_;
    Coalesced* refresh_ = nullptr;
};

// Asks for location access (or sends to the settings where it is off) and offers the city
// picker, while the weather has no place ("wc.location").
class LocationPrompt final : public QWidget {
    Q_OBJECT
public:
    explicit LocationPrompt(const PanelContext& context, QWidget* parent = nullptr);
};
