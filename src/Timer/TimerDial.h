#pragma once

#include "Timer/FloatingTimerState.h"
#include "TimerKit/TimerSession.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

// The large round face at the top of the floating timer: a ring, a progress arc that grows as
// time passes, and in its middle a caption, the time, the name and a hint. It shows the
// focused session or, with none, a preview of what the setup would start. A click switches a
// countdown between time remaining and time elapsed; a press that moves drags the panel.
// It reads the clock only through the `now` it is given.
class TimerDial final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 228;
    static constexpr double ringInset = 10;
    static constexpr double lineWidth = 10;

    // What the dial draws from, computed anew for every paint.
    struct Shown {
        QString time;
        double fraction = 0;
        QString caption; // shown upper-cased
        QString name;
        bool canToggle = false;
        bool isReady = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // The setup the dial previews while no session is shown.
    struct Setup {
        FloatingTimerState::Mode mode = FloatingTimerState::Mode::timer;
        double duration = 0;
        QString name;
        bool showsElapsed = false;
    };

    // A shown countdown that runs and has reached its target (paused ones never have).
    static bool isFinished(const std::optional<TimerKit::TimerSession>& session, double now);
    static Shown values(const std::optional<TimerKit::TimerSession>& session, double now,
                        const Setup& setup);
    // 54 points up to five characters (59:59), 44 beyond.
    static int timeFontPixelSize(const QString& time);
    // A finished time blinks: bright for one half second, dim for the next.
    static double finishedTimeOpacity(double now);
    static QString help(bool canToggle);
    static QString hint(bool showsElapsed);
    static QString accessibleLabel(const Shown& shown);

    TimerDial(FloatingTimerState& state, QWidget* parent = nullptr);

    // The session and the instant of the next paint; repaints only when the panel shows.
    void show(const std::optional<TimerKit::TimerSession>& session, double now);
    const Shown& shown() const { return shown_; }
    bool finished() const { return finished_; }
    // The click: inverts `showsElapsed` when the shown values allow it.
    void click();

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshTexts();

    FloatingTimerState& state_;
    std::optional<TimerKit::TimerSession> session_;
    double now_ = 0;
    Shown shown_;
    bool finished_ = false;
    std::optional<QPoint> pressGlobal_;
    QPoint windowStart_;
    bool dragging_ = false;
    bool following_ = false;
};
