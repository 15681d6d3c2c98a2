#include "Floating/Pieces/RichTextPreview.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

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
    laidOutWidth_ = -1;
    updateGeometry();
    update();
}

qreal RichTextPreview::visibleHeight(qreal width) const
{
    if (width == laidOutWidth_)
        return visibleHeight_;
    if (document_.textWidth() != width)
        document_.setTextWidth(width);
    laidOutWidth_ = width;
    visibleHeight_ = measuredHeight();
    return visibleHeight_;
}

qreal RichTextPreview::measuredHeight() const
{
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
