#include "Floating/Panels/FloatingOutlineShadow.h"

#include "Floating/Look/AlphaBlur.h"
#include "Floating/Panels/FloatingRest.h"
#include "Floating/Panels/FloatingSurface.h"

#include <QPaintDevice>
#include <QPainter>
#include <QSet>
#include <QtMath>

#include <algorithm>

namespace {

QSet<FloatingOutlineShadow*>& all()
{
    // Never destroyed: an effect may end after the statics at exit.
    static auto* shadows = new QSet<FloatingOutlineShadow*>;
    return *shadows;
}

} // namespace

FloatingOutlineShadow::FloatingOutlineShadow(double blur, double offsetY, QObject* parent)
    : QGraphicsEffect(parent), blur_(blur), offsetY_(offsetY)
{
    static const bool released = [] {
        FloatingRest::shared().onRelease([] {
            for (FloatingOutlineShadow* shadow : std::as_const(all()))
                shadow->shadow_ = QImage();
        });
        return true;
    }();
    Q_UNUSED(released);
    all().insert(this);
}

FloatingOutlineShadow::~FloatingOutlineShadow()
{
    all().remove(this);
}

QRectF FloatingOutlineShadow::boundingRectFor(const QRectF& rect) const
{
    return rect.united(rect.adjusted(-blur_, offsetY_ - blur_, blur_, offsetY_ + blur_));
}

void FloatingOutlineShadow::draw(QPainter* painter)
{
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    if (shadow_.isNull() || size_ != source.size() || ratio_ != ratio) {
        size_ = source.size();
        ratio_ = ratio;
        shadow_ = outline(ratio);
    }
    if (!shadow_.isNull())
        painter->drawImage(source.topLeft() + QPointF(-blur_, offsetY_ - blur_), shadow_);
    drawSource(painter);
}

QImage FloatingOutlineShadow::outline(double ratio)
{
    const QSize pixels = (size_ * ratio).toSize();
    if (pixels.isEmpty())
        return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        drawSource(&p);
    }
    const int margin = qCeil(blur_ * ratio);
    QImage alpha(pixels + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // Pixel for pixel: the widget's picture is in device pixels already.
        QImage own = picture.convertToFormat(QImage::Format_Alpha8);
        own.setDevicePixelRatio(1);
        QPainter p(&alpha);
        p.drawImage(margin, margin, own);
    }
    // The toolkit's own drop shadow of this blur, which these widgets had, fades within about a
    // third of it: the box's passes reach as far.
    boxBlurAlpha(alpha, std::max(1, qRound(blur_ * ratio / 4)));
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(FloatingStyle::shadow());
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}
