#include "Files/FileThumbnailView.h"

#include "Files/FileThumbnails.h"
#include "Floating/Look/Motion.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

FileThumbnailView::FileThumbnailView(FileEntry entry, const QSizeF& size, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), size_(size)
{
    setFixedSize(size.toSize());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fade_ = new MotionValue(
        1.0, [this](double) { update(); }, this);
}

void FileThumbnailView::setEntry(FileEntry entry)
{
    entry_ = std::move(entry);
    if (isVisible())
        lookUp();
    update();
}

bool FileThumbnailView::showsPlayBadge() const
{
    return entry_.category == FileCategory::movies;
}

double FileThumbnailView::imageOpacity() const
{
    return fade_->value();
}

void FileThumbnailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    lookUp();
}

void FileThumbnailView::lookUp()
{
    const QString key = FileThumbnails::key(entry_, size_);
    if (key == askedKey_)
        return;
    askedKey_ = key;
    if (const auto cached = FileThumbnails::cached(key)) {
        image_ = *cached;
        loaded_ = true;
        fade_->jumpTo(1.0);
        update();
        return;
    }
    QPointer<FileThumbnailView> self(this);
    FileThumbnails::thumbnail(entry_, size_, devicePixelRatioF(), this,
                              [self, key](const QImage& image) {
                                  if (!self || self->askedKey_ != key)
                                      return;
                                  self->image_ = image;
                                  self->loaded_ = true;
                                  if (!image.isNull()) {
                                      self->fade_->jumpTo(0.0);
                                      self->fade_->easeTo(1.0, fadeMilliseconds);
                                  }
                                  self->update();
                              });
}

QPixmap FileThumbnailView::icon(int side)
{
    const qreal dpr = devicePixelRatioF();
    if (entry_.typeIdentifier) {
        // The drawn symbol stands in until the theme's icon has been read.
        const QIcon themed =
            Platform::thumbnails().typeIcon(*entry_.typeIdentifier, this, [this] { update(); });
        if (!themed.isNull())
            return themed.pixmap(QSize(side, side), dpr);
    }
    return Platform::symbolPixmap(FileCategories::symbol(entry_.category), QSize(side, side),
                                  palette().color(QPalette::WindowText), dpr);
}

void FileThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (!image_.isNull()) {
        QSizeF fitted = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(area.center());
        painter.setOpacity(imageOpacity());
        QPainterPath shape;
        shape.addRoundedRect(target, cornerRadius, cornerRadius);
        // A soft drop shadow one point below, as thin as the picture's edge needs.
        painter.save();
        painter.translate(0, 1);
        painter.fillPath(shape, QColor(0, 0, 0, int(0.18 * 255)));
        painter.restore();
        painter.setClipPath(shape);
        painter.drawImage(target, image_);
        painter.setClipping(false);
        painter.setOpacity(1.0);
    } else {
        const int side = int(iconShare * std::min(area.width(), area.height()));
        QRectF target(0, 0, side, side);
        target.moveCenter(area.center());
        painter.setOpacity(iconOpacity());
        painter.drawPixmap(target.topLeft(), icon(side));
        painter.setOpacity(1.0);
    }
    if (showsPlayBadge()) {
        QRectF badge(0, 0, badgeSize, badgeSize);
        badge.moveCenter(area.center());
        painter.setPen(QPen(QColor(255, 255, 255, int(0.6 * 255)), 1));
        painter.setBrush(QColor(0, 0, 0, int(0.45 * 255)));
        painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        const QSize glyph(15, 15);
        QRectF at(QPointF(), glyph);
        at.moveCenter(badge.center());
        painter.drawPixmap(at.topLeft(), Platform::symbolPixmap(QStringLiteral("play.fill"), glyph,
                                                                Qt::white, devicePixelRatioF()));
    }
}
