#pragma once

#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QWidget>

class FloatingTint;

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
