#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

// Asks for location access (or sends to the settings where it is off) and offers the city
// picker, while the weather has no place ("wc.location").
class LocationPrompt final : public QWidget {
    Q_OBJECT
public:
    explicit LocationPrompt(const PanelContext& context, QWidget* parent = nullptr);
};
