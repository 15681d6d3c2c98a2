#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

class Coalesced;

// The hours and agenda of the selected day under (or over) the day strip: the hours header
// with its chevron, zone chip and page buttons, then the timeline ("wc.header.hours").
class DetailsSection final : public QWidget {
    Q_OBJECT
public:
    DetailsSection(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    PanelContext context_;
    Coalesced* refresh_ = nullptr;
    QWidget* content_ = nullptr;
    QString stamp_;
};
