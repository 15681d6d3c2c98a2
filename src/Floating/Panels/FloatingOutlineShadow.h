#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QSizeF>

// A blurred copy of the widget's own outline, for widgets whose shape no path describes (a
// clock's face, a capsule of words and a symbol): worked out from what the widget paints the
// first time it paints at a size, and kept while its size stays and the panels are in use
// (FloatingRest). Blurring the widget's picture at every paint took a third of a world clock's
// frame at each later opening. What such a widget paints inside its outline changes; the
// outline does not. Main thread only.
class FloatingOutlineShadow final : public QGraphicsEffect {
public:
    FloatingOutlineShadow(double blur, double offsetY, QObject* parent);
    ~FloatingOutlineShadow() override;

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QImage outline(double ratio);

    double blur_;
    double offsetY_;
    QSizeF size_;
    double ratio_ = 0;
    QImage shadow_;
};
