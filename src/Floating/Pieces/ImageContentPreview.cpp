#include "Floating/Pieces/ImageContentPreview.h"

#include "Floating/Pieces/AnimatedImageView.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ImagePreviewLayout ImagePreviewLayout::compute(const std::optional<QSizeF>& pixelSize,
                                               const QSizeF& maxSize)
{
    ImagePreviewLayout layout;
    layout.natural =
        pixelSize ? QSizeF(pixelSize->width() / 2, pixelSize->height() / 2) : QSizeF(200, 150);
    const qreal horizontal =
        layout.natural.width() <= 1 ? maxSize.width() : maxSize.width() / layout.natural.width();
    const qreal vertical = layout.natural.height() <= 1
                               ? maxSize.height()
                               : maxSize.height() / layout.natural.height();
    layout.scale = std::min({qreal(1), horizontal, vertical});
    layout.frame = QSizeF(std::max(qreal(24), layout.natural.width() * layout.scale),
                          std::max(qreal(24), layout.natural.height() * layout.scale));
    layout.thumbnailPixels = int(std::max(layout.frame.width(), layout.frame.height()) * 2);
    return layout;
}

ImageContentPreview::ImageContentPreview(const QByteArray& data, const QString& key, bool isGIF,
                                         const QSizeF& maxSize, QWidget* parent)
    : QWidget(parent),
      layout_(ImagePreviewLayout::compute(ContentPreviewCache::pixelSize(data), maxSize))
{
    // Chosen once: a failed decode shows the placeholder and is not asked for again on repaint.
    if (isGIF) {
        // An unreadable GIF shows the placeholder, not an empty card.
        auto view = std::make_unique<AnimatedImageView>(data);
        if (view->movie()) {
            view->setParent(this);
            animation_ = view.release();
            content_ = Content::animation;
        }
    } else if ((thumbnail_ = ContentPreviewCache::cachedThumbnail(key, layout_.thumbnailPixels))) {
        content_ = Content::thumbnail;
    } else if (data.size() > decodeLaterFrom) {
        // A picture this large would hold the main loop while it decodes: the placeholder
        // shows until the thumbnail comes.
        ContentPreviewCache::thumbnailLater(
            data, key, layout_.thumbnailPixels, this,
            [this](std::shared_ptr<const PreviewThumbnail> thumbnail) {
                if (!thumbnail)
                    return;
                thumbnail_ = std::move(thumbnail);
                content_ = Content::thumbnail;
                update();
            });
    } else if ((thumbnail_ = ContentPreviewCache::thumbnail(data, key, layout_.thumbnailPixels))) {
        content_ = Content::thumbnail;
    }
    const QSize frame = layout_.frame.toSize();
    setFixedSize(frame);
    if (animation_)
        animation_->setGeometry(0, 0, frame.width(), frame.height());
    // No shadow effect: the preview sits inside floating surfaces whose own shadow is an effect,
    // and Qt cannot paint an effect inside another one (the picture came out empty). Its edge
    // is drawn instead.
}

QSize ImageContentPreview::sizeHint() const
{
    return layout_.frame.toSize();
}

void ImageContentPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(corners);
    if (content_ == Content::thumbnail) {
        painter.drawImage(QRectF(rect()), thumbnail_->image);
    } else if (content_ == Content::placeholder) {
        QColor secondary = palette().color(QPalette::WindowText);
        secondary.setAlphaF(0.5);
        const int side = std::min({22, width(), height()});
        const QPixmap symbol = Platform::symbolPixmap(QStringLiteral("photo"), QSize(side, side),
                                                      secondary, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), symbol);
    }
    // A soft edge, darker along the bottom, where a light from above would cast the shadow.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(QPen(QColor(0, 0, 0, 38), 1));
    painter.drawLine(QPointF(8, height() - 0.5), QPointF(width() - 8, height() - 0.5));
}
