#pragma once

#include <QWidget>

class CalendarModel;
class QCheckBox;
class WeatherModel;

// The settings page of the combined Weather & Calendar tool: one switch for both modules, the
// tool's floating options, how time zones work in the panel, then the weather and calendar panes
// in their combined form. It keeps nothing: the switch writes both models' flags.
class WeatherCalendarSettings final : public QWidget {
    Q_OBJECT
public:
    WeatherCalendarSettings(WeatherModel& weather, CalendarModel& calendar,
                            QWidget* parent = nullptr);

private:
    bool shownState() const;
    void refresh();

    WeatherModel& weather_;
    CalendarModel& calendar_;
    QCheckBox* enable_ = nullptr;
};
