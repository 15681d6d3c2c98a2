#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class WeatherModel;

// The bottom row: the time of the last update (the computer's zone), Refresh Now, Settings
// and Close.
class WeatherFooter final : public QWidget {
public:
    WeatherFooter(WeatherModel& model, QWidget* parent = nullptr);
    QString timeText() const;
    QAbstractButton* refreshButton() const { return refresh_; }
    QAbstractButton* settingsButton() const { return settings_; }
    QAbstractButton* closeButton() const { return close_; }
    void refresh();
    // Hides the weather panel and opens the "Weather & Calendar" settings page unplaced.
    static void openSettingsEverywhere();

private:
    WeatherModel& model_;
    QLabel* time_;
    QAbstractButton* refresh_;
    QAbstractButton* settings_;
    QAbstractButton* close_;
};
