#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

class Pill;

// City Time / My Time, shown only while the two zones differ ("wc.zoneChoice").
class ZoneChoice final : public QWidget {
    Q_OBJECT
public:
    explicit ZoneChoice(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();
    Pill* cityTime() const { return city_; }
    Pill* myTime() const { return mine_; }

private:
    PanelContext context_;
    Pill* city_ = nullptr;
    Pill* mine_ = nullptr;
};
