#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

// The header of the agenda: its chevron, the count or the access prompt, and New Event
// ("wc.header.agenda").
class AgendaHeader final : public QWidget {
    Q_OBJECT
public:
    static QString countText(int count);
    AgendaHeader(const PanelContext& context, int count, bool top, QWidget* parent = nullptr);
};
