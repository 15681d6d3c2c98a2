#include "KavoDock/CardFaceBackdrop.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

CardFaceBackdrop::CardFaceBackdrop(Shape shape, QWidget* parent) : QLabel(parent), shape_(shape)
{
    setTextFormat(Qt::PlainText);
}

void CardFaceBackdrop::paintEvent(QPaintEvent*)
{
    // One painter for backdrop and text: a second one on the same device fails while the
    // widget is rendered into a picture.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill =
        palette().color(shape_ == Shape::textCard ? QPalette::WindowText : QPalette::Window);
    fill.setAlphaF(shape_ == Shape::textCard ? 0.06f : 0.85f);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = shape_ == Shape::textCard ? 8 : r.height() / 2;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
}
