#pragma once

#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelLayout.h"

#include <QWidget>

// A band's piece in one day column ("wc.band.<id>.<offset>"); a click opens the event.
class BandSegment final : public PaintedButton {
    Q_OBJECT
public:
    static QString kindText(const BandEvent& band);
    static QString helpText(const BandEvent& band, bool cutBefore, bool cutAfter);
    BandSegment(const PanelContext& context, const BandEvent& band, qint64 offset,
                QWidget* parent = nullptr);
};
