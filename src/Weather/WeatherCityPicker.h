#pragma once

#include "Floating/Pieces/CityPicker.h"

class WeatherModel;

// The field in which the user picks a city for the weather instead of the current location:
// type-ahead suggestions (up to eight), driven by Up, Down and Return or the pointer; Escape
// clears a non-empty field and is passed on when it is empty. A pick goes to the weather
// model, which resolves it and makes it the manual city; only then is the field cleared.
// Shown in the list panel's location prompt and in the settings pane. Main thread only.
class WeatherCityPicker final : public CityPicker {
    Q_OBJECT
public:
    explicit WeatherCityPicker(WeatherModel& model, QWidget* parent = nullptr);

    // The search's failure or "No matching cities found for “…”."; empty when there is none.
    QString statusText() const override;
    void pick(const CitySearchKit::CitySuggestion& suggestion) override;

protected:
    Row* makeRow(int index, QWidget* parent) override;
    bool isBusy() const override;
    QColor highlightColor() const override;
    bool fieldKeyPressed(QKeyEvent* event) override;

private:
    WeatherModel& model_;
};
