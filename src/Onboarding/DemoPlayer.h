#pragma once

// Steps an onboarding picture through numbered phases, looping, one step every `interval`;
// holds its last phase while motion is reduced. The frame scene plays its cue list with it and
// the settings-pane demo its three-step click. The player runs only while someone can see its
// host: shown, in a window that is mapped, on the current desktop and not wholly covered (as
// the window system tells); it starts again from phase 0 when it comes back on screen and
// whenever motion is allowed again. After each step it eases from the phase before to the new
// one for half a second (`transition`, at the frame rate that motion needs) when a holder
// follows the easing; at rest nothing ticks. `tick()` is the step itself, public for tests.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class DemoPlayer final : public QObject {
    Q_OBJECT
public:
    // `phases` is taken as at least 1.
    DemoPlayer(int phases, int intervalMilliseconds, QWidget* host);

    static constexpr int frameMilliseconds = 80;

    int phases() const { return phases_; }
    // A smaller count while the loop runs: the loop keeps the count it started with, and
    // `shownPhase` never passes the new last phase.
    void setPhases(int phases);
    int intervalMilliseconds() const { return interval_; }

    // The phase to draw: the last one while motion is reduced, never past the last one.
    int shownPhase() const;
    // The phase shown before the latest step (equal to `shownPhase` at rest).
    int previousPhase() const;
    // 0 right after a step, 1 once the change has settled (and always when still).
    double transition() const;
    bool isRunning() const { return stepTimer_.isActive(); }

    // One step of the loop: the next phase (after the last comes 0), one more advance counted.
    void tick();

signals:
    // A step or a restart changed the phase to draw.
    void phaseChanged();
    // The easing moved on; holders redraw.
    void transitionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether anyone can see the host now.
    bool isSeen() const;
    // Starts or stops the loop as the host comes on or leaves the screen.
    void followSight();
    void watchWindow();
    void restart();
    void stop();
    void animate();
    int clamp(int phase) const;

    QPointer<QWidget> host_;
    QPointer<QObject> watchedWindow_;
    int phases_ = 1;
    int loopPhases_ = 1;
    int interval_ = 0;
    int phase_ = 0;
    int previous_ = 0;
    qint64 stepStarted_ = 0;
    double transition_ = 1;
    bool stillWhenStarted_ = false;
    QTimer stepTimer_;
    QTimer frameTimer_;
};
