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

    FadingOverlay(QWidget* parent, const QString& name, Paint paint, double response,
                  double damping);

    bool isMoving() const;

    // The share of the old look's opacity at which the fade ends: the spring itself takes half
    // as much away in the frame before, so the end reads as its last two frames run together,
    // and the screen is still some 80 ms sooner than where the spring reaches nothing.
    static constexpr double unseenShare = 0.1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Paint paint_;
    double shown_ = 1;
    MotionValue* opacity_ = nullptr;
};
