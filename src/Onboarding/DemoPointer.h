#pragma once

// The mouse pointer the demos and the cue overlay put over their pictures: a black arrow with a
// white outline and a soft shadow, drawn at 88 % about its centre while pressed. It has no
// motion of its own; its holders place it.
#include <QPainterPath>
#include <QWidget>

class DemoPointer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 24;
    static constexpr double pressedScale = 0.88;

    explicit DemoPointer(bool pressed = false, QWidget* parent = nullptr);
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed);

    // Draws the pointer centred on `centre` (for painted holders that place it themselves).
    static void paint(QPainter& painter, QPointF centre, bool pressed);
    // The arrow's outline, tip at (0, 0), 18 pt tall.
    static QPainterPath arrow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_;
};
