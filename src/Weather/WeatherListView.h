#pragma once

#include <QWidget>

class ConditionsCard;
class DayForecastSummaryCard;
class ForecastModeSection;
class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class WeatherCityPicker;
class WeatherModel;

// The selected day's summary card, else the conditions card.
class UpperPanel final : public QWidget {
public:
    UpperPanel(WeatherModel& model, QWidget* parent = nullptr);
    ConditionsCard* conditionsCard() const { return conditions_; }
    DayForecastSummaryCard* daySummaryCard() const { return daySummary_; }

private:
    ConditionsCard* conditions_ = nullptr;
    DayForecastSummaryCard* daySummary_ = nullptr;
};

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

// The weather list panel's content (320 × 520): in a scrolling area the conditions (or the
// picked day's summary) with the forecast section, or the location prompt while there are no
// conditions, then the last failure; the footer below. It follows the model, scrolls back to
// the top when the mode or the picked day changes, and starts polling each time it shows.
class WeatherListView final : public QWidget {
    Q_OBJECT
public:
    explicit WeatherListView(WeatherModel& model, QWidget* parent = nullptr);

    UpperPanel* upperPanel() const { return upper_; }
    ForecastModeSection* forecastSection() const { return forecast_; }
    LocationCTA* locationPrompt() const { return prompt_; }
    QLabel* errorLine() const { return error_; }
    WeatherFooter* footer() const { return footer_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void scheduleRebuild();

    WeatherModel& model_;
    QScrollArea* scroll_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    UpperPanel* upper_ = nullptr;
    ForecastModeSection* forecast_ = nullptr;
    LocationCTA* prompt_ = nullptr;
    QLabel* error_;
    WeatherFooter* footer_;
    bool rebuildScheduled_ = false;
    std::optional<double> shownSelectedDate_;
    int shownMode_ = -1;
};
