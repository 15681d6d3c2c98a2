#pragma once

#include "Floating/Look/FloatingShape.h"

#include <QAbstractButton>
#include <QSize>

#include <functional>

// A button that paints itself, with its help as tooltip and accessible name, a hit region of
// its shape and, when named, a test frame. `paint` gets the face rectangle and the hover flag.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&, bool hovering)>;

    PaintedButton(QSize size, FloatingShape shape, Painter paint, QWidget* parent = nullptr);

    void setHelp(const QString& help);
    void setPainter(Painter paint);
    void setAction(std::function<void()> action);
    bool isHovering() const { return hovering_; }
    const FloatingShape& shape() const { return shape_; }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize size_;
    FloatingShape shape_;
    Painter paint_;
    std::function<void()> action_;
    bool hovering_ = false;
};
