#pragma once

#include <QWidget>

class ForecastModeSection;
class LocationCTA;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class UpperPanel;
class WeatherFooter;
class WeatherModel;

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
