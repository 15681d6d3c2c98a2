#pragma once

#include <QWidget>

#include <functional>

class MotionValue;
class QPainter;

// What a view showed a moment ago, laid over it and fading out on a spring, so a change
// dissolves instead of cutting. It paints with an opacity: a graphics effect would draw
// nothing inside the floating surface. It covers its parent as the parent resizes, stays
// above the parent's other children, lets the mouse through and goes once it has faded.
class FadingOverlay final : public QWidget {
    Q_OBJECT
public:
    // Draws the old look, at full opacity, into the overlay.
    using Paint = std::function<void(QPainter&, const FadingOverlay&)>;

    // How the fade comes to its end.
    enum class Ending {
        // The old look's opacity is the spring's own, and the fade ends where the spring is
        // first `unseenShare` away from nothing: the spring itself takes half as much away in
        // the frame before, so the end reads as its last two frames run together, and the
        // screen is still some 80 ms sooner than where the spring reaches nothing.
        whenUnseen,
        // The spring's own curve with its slow tail taken off: what the spring has still to
        // cover when it first comes within `tailShare` of nothing is subtracted from every
        // step, so the old look goes at the moment the spring is that near, without the jump
        // that stopping it there would leave. Each step is the spring's, a quarter larger: on
        // the launcher's spring the screen is still after 124 ms instead of the 235 ms the
        // spring takes to reach nothing, where stopping it a tenth away left a jump of twice
        // its last steps, and later (152 ms).
        tailTakenOff,
    };
    static constexpr double unseenShare = 0.1;
    static constexpr double tailShare = 0.2;

    FadingOverlay(QWidget* parent, const QString& name, Paint paint, double response,
                  double damping, Ending ending = Ending::whenUnseen);

    bool isMoving() const;
    // The old look's opacity when the spring has `left` of its way still to go.
    static double opacityFor(Ending ending, double left);
    // With the tail taken off, below this opacity in the last frame before the end the old
    // look goes at the end's moment instead of on the frame after it.
    static double lastFrameOpacity(double response, double damping);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void endOnTime(double response, double damping);

    Paint paint_;
    Ending ending_;
    double shown_ = 1;
    MotionValue* spring_ = nullptr;
};
