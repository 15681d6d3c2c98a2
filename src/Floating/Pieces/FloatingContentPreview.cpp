#include "Floating/Pieces/FloatingContentPreview.h"

#include "Floating/Pieces/ContentPreviewCache.h"
#include "Platform/ImageDecoding.h"
#include "Platform/Symbols.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

// ---- RichTextPreview --------------------------------------------------------------------

RichTextPreview::RichTextPreview(const Platform::AttributedText& text, int maxLines,
                                 QWidget* parent)
    : QWidget(parent), text_(text), maxLines_(maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    rebuild();
}

void RichTextPreview::setText(const Platform::AttributedText& text)
{
    text_ = text;
    rebuild();
}

void RichTextPreview::setMaxLines(int maxLines)
{
    maxLines_ = std::max(0, maxLines);
    rebuild();
}

qsizetype RichTextPreview::shownLength(const QString& text, int maxLines)
{
    if (maxLines <= 0)
        return text.size();
    // No more paragraphs than lines can show, and no more characters than that many lines can
    // hold: laying out the rest of a long copy cost seconds and showed nothing.
    qsizetype limit = std::min<qsizetype>(text.size(), qsizetype(maxLines) * maxLineLength);
    if (limit < text.size() && limit > 0 && text[limit - 1].isHighSurrogate())
        --limit;
    qsizetype end = -1;
    for (int paragraph = 0; paragraph < maxLines; ++paragraph) {
        end = text.indexOf(u'\n', end + 1);
        if (end < 0 || end >= limit)
            return limit;
    }
    return end;
}

Platform::AttributedText RichTextPreview::adapted(const Platform::AttributedText& text, bool)
{
    Platform::AttributedText copy = text;
    copy.changeAttributes([](Platform::TextAttributes& a) {
        if (a.foreground) {
            const QColor rgb = a.foreground->toRgb();
            if (!rgb.isValid()) {
                a.foreground.reset();
            } else {
                const float r = rgb.redF(), g = rgb.greenF(), b = rgb.blueF();
                const float spread = std::max({r, g, b}) - std::min({r, g, b});
                const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
                if (spread < 0.08f && (luminance < 0.2f || luminance > 0.92f))
                    a.foreground.reset(); // plain black or white body text follows the panel
            }
        }
        if (a.background) {
            const QColor rgb = a.background->toRgb();
            if (rgb.isValid() && rgb.redF() > 0.95f && rgb.greenF() > 0.95f && rgb.blueF() > 0.95f)
                a.background.reset(); // a white page behind the text would glare on a dark panel
        }
    });
    return copy;
}

void RichTextPreview::rebuild()
{
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    adapted(text_.left(shownLength(text_.text(), maxLines_)), dark).fillDocument(document_);
    document_.setDefaultFont(font());
    updateGeometry();
    update();
}

qreal RichTextPreview::visibleHeight(qreal width) const
{
    document_.setTextWidth(width);
    const qreal full = document_.size().height();
    if (maxLines_ <= 0)
        return full;
    int lines = 0;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QRectF blockRect = document_.documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (++lines == maxLines_)
                return blockRect.top() + layout->lineAt(i).rect().bottom();
        }
    }
    return full;
}

int RichTextPreview::heightForWidth(int width) const
{
    return int(std::ceil(visibleHeight(width > 0 ? width : defaultWidth)));
}

QSize RichTextPreview::sizeHint() const
{
    return QSize(defaultWidth, heightForWidth(defaultWidth));
}

void RichTextPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal height = visibleHeight(width());
    painter.setClipRect(QRectF(0, 0, width(), height));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The label colour: whatever the panel draws its own text in.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(0, 0, width(), height);
    document_.documentLayout()->draw(&painter, context);
}

void RichTextPreview::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        rebuild();
    QWidget::changeEvent(event);
}

// ---- AnimatedImageView ------------------------------------------------------------------

AnimatedImageView::AnimatedImageView(const QByteArray& data, QWidget* parent)
    : QLabel(parent), data_(data)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAlignment(Qt::AlignCenter);
    // Every frame is decoded at the full size its header states.
    if (data_.isEmpty() || data_.size() > Platform::ImageDecoding::maxInputBytes ||
        !Platform::ImageDecoding::withinDecodeLimits(data_))
        return;
    buffer_.setData(data_);
    buffer_.open(QIODevice::ReadOnly);
    movie_ = std::make_unique<QMovie>(&buffer_);
    // A recognised header is not enough: the first frame must decode, or nothing plays.
    if (!movie_->isValid() || !movie_->jumpToFrame(0) || movie_->currentImage().isNull()) {
        movie_.reset();
        return;
    }
    frameSize_ = movie_->currentImage().size();
    setMovie(movie_.get());
    movie_->start();
}

bool AnimatedImageView::isPlaying() const
{
    return movie_ && movie_->state() == QMovie::Running;
}

void AnimatedImageView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (movie_ && !frameSize_.isEmpty())
        movie_->setScaledSize(frameSize_.scaled(size(), Qt::KeepAspectRatio));
}

// ---- ImageContentPreview ----------------------------------------------------------------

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
