#pragma once

#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelLayout.h"

#include <QWidget>

class AnchoredCarousel;

// The hour columns of one day with the forecast cards and the day's timed events in lanes,
// the agenda header in the gap between them ("wc.timeline", "wc.slot.<slot id>").
class Timeline final : public QWidget {
    Q_OBJECT
public:
    Timeline(const PanelContext& context, QList<QDateTime> hours,
             QList<CalendarKit::CalendarEvent> events, double width, bool dayHasHours, bool top,
             QWidget* parent = nullptr);
    AnchoredCarousel* carousel() const { return carousel_; }
    void scrollToHour(const QDateTime& hour, bool animated);

    // An event title as the timeline draws it: the block its lines are set in (timeline
    // coordinates) and the lines, the time row first where there is one.
    struct ShownTitle {
        QString eventID;
        QRectF block;
        QStringList lines;
    };
    QList<ShownTitle> shownTitlesForTesting() const;

private:
    PanelContext context_;
    QList<QDateTime> hours_;
    QList<QList<CalendarKit::CalendarEvent>> lanes_;
    double width_;
    bool dayHasHours_;
    bool top_;
    AnchoredCarousel* carousel_ = nullptr;
    QWidget* titles_ = nullptr;
};
