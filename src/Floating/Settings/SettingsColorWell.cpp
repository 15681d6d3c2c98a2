#include "Floating/Settings/SettingsColorWell.h"

#include "Floating/Look/Theme.h"
#include "Platform/ColorPicker.h"
#include "Platform/Platform.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr int wellWidth = 38;
constexpr int wellHeight = 22;
constexpr int markWidth = 14;
constexpr int markHeight = 2;
constexpr int markDrop = 6;

QColor wellBorder(const QWidget& widget, double opacity)
{
    QColor color = widget.palette().color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

SettingsColorWell::SettingsColorWell(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &SettingsColorWell::openPicker);
}

void SettingsColorWell::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void SettingsColorWell::setMarked(bool marked)
{
    if (marked_ == marked)
        return;
    marked_ = marked;
    update();
}

QSize SettingsColorWell::sizeHint() const
{
    return {wellWidth, wellHeight + markDrop + markHeight};
}

void SettingsColorWell::openPicker()
{
    QPointer<SettingsColorWell> self(this);
    Platform::colorPicker().pick(color_, [self](const QColor& picked) {
        if (!self)
            return;
        QColor opaque = picked;
        opaque.setAlpha(255);
        emit self->colorPicked(opaque);
    });
}

void SettingsColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face((width() - wellWidth) / 2.0 + 0.5, 0.5, wellWidth - 1, wellHeight - 1);
    painter.setPen(QPen(wellBorder(*this, isDown() ? 0.45 : 0.25), 1));
    painter.setBrush(color_);
    painter.drawRoundedRect(face, 5, 5);
    if (marked_) {
        QColor accent = Theme::system().accent();
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        const QRectF mark(face.center().x() - markWidth / 2.0,
                          face.bottom() + markDrop - markHeight / 2.0, markWidth, markHeight);
        painter.drawRoundedRect(mark, markHeight / 2.0, markHeight / 2.0);
    }
}
