#pragma once

#include "WorldClock/ClockMetrics.h"
#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class FloatingCollectionLayout;
class FloatingTint;
class QLabel;
class WorldClockModel;

// `ClockFace`: the analog face of one clock, a round glass dial with twelve ticks, an hour and
// a minute hand and a centre dot, tinted lighter by night. Registers its circle as a hit
// region of the panel.
class ClockFace final : public QWidget {
    Q_OBJECT
public:
    ClockFace(WorldClockKit::WorldClockZone zone, QDateTime now, double size,
              QWidget* parent = nullptr);

    // The hour and minute of `now` in the zone (an unknown zone falls back to the system's).
    static std::pair<int, int> components(const WorldClockKit::WorldClockZone& zone,
                                          const QDateTime& now);
    // 19:00 to 05:59.
    static bool isNight(int hour) { return hour < 6 || hour > 18; }
    static double dialLegibility(int hour) { return isNight(hour) ? 0.15 : 0.45; }
    // Degrees clockwise from 12 o'clock.
    static double hourAngle(int hour, int minute) { return (hour % 12 + minute / 60.0) * 30; }
    static double minuteAngle(int minute) { return minute * 6.0; }

    FloatingTint* dial() const { return dial_; }
    // Moves the hands (and the tint at dusk and dawn); paints only when the minute changed.
    void setNow(const QDateTime& now);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorldClockKit::WorldClockZone zone_;
    QDateTime now_;
    double size_;
    FloatingTint* dial_ = nullptr;
};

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
    static QString timeRow(const WorldClockKit::WorldClockZone& zone, const QDateTime& now,
                           bool uses24HourTime);

    WorldClockKit::WorldClockZone zone_;
    QString time_;
    ClockFace* face_ = nullptr;
    QLabel* timeLabel_ = nullptr;
};

// The world clock's floating tool: up to eight analog clocks along the screen edge the
// framework anchors it to, scaled to the room it has, with the position, settings and close
// controls beside them; "No Clocks" when the list is empty. It reads the model and the host's
// collection layout and redraws on their changes and, while shown, at each minute boundary
// (a single-shot timer re-armed from the platform clock, so nothing runs while it is hidden).
class FloatingWorldClockView final : public QWidget {
    Q_OBJECT
public:
    FloatingWorldClockView(WorldClockModel& model, FloatingCollectionLayout& layout,
                           QWidget* parent = nullptr);

    const QList<ClockItem*>& clocks() const { return clocks_; }
    bool isEmptyCard() const { return emptyCard_ != nullptr; }
    ClockLayout currentLayout() const { return layout_; }
    // The minute refresh; armed only while the view is shown.
    const QTimer& minuteTimer() const { return minuteTimer_; }
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void armMinuteTimer();
    void writeDiagnostics() const;

    WorldClockModel& model_;
    QPointer<FloatingCollectionLayout> collection_;
    ClockLayout layout_;
    QList<ClockItem*> clocks_;
    QWidget* emptyCard_ = nullptr;
    QWidget* body_ = nullptr;
    QTimer minuteTimer_;
};
