#pragma once

class CalendarModel;
class FloatingCollectionLayout;
class WeatherCalendarState;
class WeatherModel;

// What every view of the weather-and-calendar panel reads: the two models, the panel state and
// the collection layout of the panel (its edge and longest extent).
struct PanelContext {
    WeatherModel* weather = nullptr;
    CalendarModel* calendar = nullptr;
    WeatherCalendarState* state = nullptr;
    FloatingCollectionLayout* layout = nullptr;

    // False only on the bottom edge: the variable parts grow away from the edge.
    bool top() const;
    double maxLength() const;
};
