#include "Floating/Pieces/HintCapsule.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sizes are written in points as a desktop at 96 dpi shows them: one point per pixel.
QFont fontOf(double points, QFont::Weight weight)
{
    QFont font;
    font.setPointSizeF(points * 72.0 / 96.0);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont HintCapsule::textFont()
{
    return fontOf(11.5, QFont::Normal);
}

QFont HintCapsule::shortcutFont()
{
    return fontOf(11, QFont::DemiBold);
}

HintCapsule::HintCapsule(QString text, std::optional<QString> shortcut, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), shortcut_(std::move(shortcut))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    layOut();
    resize(fitting_);
}

void HintCapsule::layOut()
{
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    lineHeight_ = metrics.height();

    // The ideal width: the text on one line, but never wider than 280 pt.
    const double natural = metrics.horizontalAdvance(text_);
    const double width = std::min(natural, maxTextWidth);

    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    lines_.clear();
    for (qsizetype i = 0; i < ranges.size() && i < maxLines; ++i)
        lines_ << text_.mid(ranges[i].first, ranges[i].second).trimmed();
    if (ranges.size() > maxLines) {
        // The second line takes the rest and is cut at its end.
        const QString rest = text_.mid(ranges[maxLines - 1].first).simplified();
        lines_[maxLines - 1] = metrics.elidedText(rest, Qt::ElideRight, width);
    }
    if (lines_.isEmpty())
        lines_ << QString();
    textWidth_ = std::ceil(width);

    double contentWidth = textWidth_;
    double contentHeight = lineHeight_ * lines_.size();
    if (shortcut_) {
        const QFontMetricsF pillMetrics(shortcutFont());
        pill_ =
            QSizeF(std::ceil(pillMetrics.horizontalAdvance(*shortcut_)) + 2 * pillHorizontalPadding,
                   std::ceil(pillMetrics.height()) + 2 * pillVerticalPadding);
        contentWidth += spacing + pill_.width();
        contentHeight = std::max(contentHeight, pill_.height());
    } else {
        pill_ = {};
    }
    const double capsuleWidth = contentWidth + 2 * horizontalPadding;
    const double capsuleHeight = std::ceil(contentHeight) + 2 * verticalPadding;
    fitting_ = QSize(int(std::ceil(capsuleWidth + 2 * outerMargin)),
                     int(std::ceil(capsuleHeight + 2 * outerMargin)));
}

void HintCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule =
        QRectF(rect()).adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    const double radius = capsule.height() / 2;

    // Opaque: the hint window asks for no blur, and under a compositor the words of the window
    // behind read through a capsule that lets 6 % of it through (1.2:1 in the dark appearance).
    const QColor surface = palette().color(QPalette::Window);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 1));
    painter.setBrush(surface);
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QColor primary = palette().color(QPalette::WindowText);
    const double contentHeight = capsule.height() - 2 * verticalPadding;
    const double textTop =
        capsule.top() + verticalPadding + (contentHeight - lineHeight_ * lines_.size()) / 2;
    painter.setFont(textFont());
    painter.setPen(primary);
    double y = textTop;
    for (const auto& line : lines_) {
        painter.drawText(QRectF(capsule.left() + horizontalPadding, y, textWidth_ + 1, lineHeight_),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight_;
    }

    if (shortcut_) {
        const QRectF pill(capsule.left() + horizontalPadding + textWidth_ + spacing,
                          capsule.top() + verticalPadding + (contentHeight - pill_.height()) / 2,
                          pill_.width(), pill_.height());
        QColor pillFill = primary;
        pillFill.setAlphaF(0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pillFill);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        QColor secondary = primary;
        secondary.setAlphaF(0.6);
        painter.setPen(secondary);
        painter.setFont(shortcutFont());
        painter.drawText(pill, Qt::AlignCenter, *shortcut_);
    }
}
