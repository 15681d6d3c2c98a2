#pragma once

#include "WeatherCalendar/PanelContext.h"

#include <QWidget>

class Coalesced;
class QVBoxLayout;

// The left column of the panel's row: Day, Month and Year capsules, the count stepper of the
// view, "Today" and the date-jump button ("wc.leftControls").
class ViewControls final : public QWidget {
    Q_OBJECT
public:
    // Help of a view capsule.
    static QString capsuleHelp(int capsuleView, int currentView, const QString& title);
    static QString todayHelp(int view);

    explicit ViewControls(const PanelContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    PanelContext context_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    Coalesced* refresh_ = nullptr;
};
