#pragma once

#include "WorldClock/ClockMetrics.h"
#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QFont>
#include <QWidget>

class ClockFace;
class QLabel;

// `ClockItem`: one clock of the strip, its face with a label surface under or beside it that
// holds the city's label, its time and, when its day is not the viewer's, "Yesterday" or
// "Tomorrow".
class ClockItem final : public QWidget {
    Q_OBJECT
public:
    ClockItem(const WorldClockKit::WorldClockZone& zone, const QDateTime& now, bool uses24HourTime,
              const ClockMetrics& metrics, QWidget* parent = nullptr);
    QString timeText() const { return time_; }
    const WorldClockKit::WorldClockZone& zone() const { return zone_; }
    // The minute's refresh of the same clock: its face, time and day, nothing laid out again.
    void setNow(const QDateTime& now, bool uses24HourTime);

private:
    // Shows the row of `now` when it changed, fitted whole into the label; true when it did.
    bool showTimeRow(const QDateTime& now, bool uses24HourTime);
    static QString timeRow(const WorldClockKit::WorldClockZone& zone, const QDateTime& now,
                           bool uses24HourTime);

    WorldClockKit::WorldClockZone zone_;
    QString time_;
    ClockFace* face_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QFont timeFont_;
    int timeWidth_ = 0;
    QString shownRow_;
};
