#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class WeatherCityPicker;
class WeatherModel;

// The prompt shown while there are no conditions: why, the way out that fits the location
// permission, and a city picker of its own.
class LocationCTA final : public QWidget {
    Q_OBJECT
public:
    LocationCTA(WeatherModel& model, QWidget* parent = nullptr);
    QString descriptionText() const;
    // "Allow Location Access", "Open Location Settings…", or empty when none shows.
    QString buttonTitle() const;
    QPushButton* button() const { return button_; }
    WeatherCityPicker* picker() const { return picker_; }
    void refresh();

private:
    WeatherModel& model_;
    QLabel* description_;
    QPushButton* button_;
    WeatherCityPicker* picker_;
};
