#pragma once

#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelContext.h"

#include <QPointer>
#include <QWidget>

class QCalendarWidget;

// The round button that opens a month calendar to jump to a date ("wc.datePicker").
class DateJumpButton final : public PaintedButton {
    Q_OBJECT
public:
    explicit DateJumpButton(const PanelContext& context, QWidget* parent = nullptr);
    ~DateJumpButton() override;
    bool isOpen() const;
    // Applies a picked date as the views' jump does, then closes the picker.
    void pick(const QDate& date);

private:
    void toggle();
    PanelContext context_;
    QPointer<QCalendarWidget> picker_;
};
