#pragma once

#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

// "New Event" on a day ("wc.add").
class AddEventButton final : public PaintedButton {
    Q_OBJECT
public:
    AddEventButton(const PanelContext& context, const QDateTime& day, QWidget* parent = nullptr);
};
