#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QPointer>
#include <QWidget>

class Coalesced;
class QAbstractButton;
class QHBoxLayout;
class ZoneChoice;

// The line above the row: the place, temperature, conditions and reading time with a warning or
// the way to the settings and the refresh button in the day view; the calendar and the zone in
// effect in the month and year views; then the zone choice ("wc.context").
class ContextLine final : public QWidget {
    Q_OBJECT
public:
    explicit ContextLine(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();
    QAbstractButton* refreshButton() const { return refreshButton_; }

private:
    QString stamp() const;
    QString stamp_;
    PanelContext context_;
    QHBoxLayout* row_ = nullptr;
    QWidget* part_ = nullptr;
    QPointer<ZoneChoice> zoneChoice_;
    QPointer<QAbstractButton> refreshButton_;
    Coalesced* refresh_ = nullptr;
};
