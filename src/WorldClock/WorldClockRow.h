#pragma once

#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;

// `WorldClockRow`: one city of the list panel: its label with, when its day is not the
// viewer's, "Yesterday" or "Tomorrow" under it, and its time at the trailing end, on a soft
// rounded background. No click, hover or menu of its own.
class WorldClockRow final : public QWidget {
    Q_OBJECT
public:
    WorldClockRow(const WorldClockKit::WorldClockZone& zone, const QDateTime& now,
                  bool uses24HourTime, QWidget* parent = nullptr);

    const WorldClockKit::WorldClockZone& zone() const { return zone_; }
    QString labelText() const;
    // Empty when the zone's day is the viewer's.
    QString dayOffsetText() const;
    QString timeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorldClockKit::WorldClockZone zone_;
    QLabel* label_;
    QLabel* dayOffset_ = nullptr;
    QLabel* time_;
};
