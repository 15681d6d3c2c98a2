#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QDateTime>
#include <QWidget>

// The picked month of the year view between two spacers as wide as the row's side columns
// ("wc.pickedMonth").
class PickedMonthRow final : public QWidget {
    Q_OBJECT
public:
    PickedMonthRow(const PanelContext& context, const QDateTime& month, QWidget* parent = nullptr);
};
