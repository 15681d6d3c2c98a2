#include "Platform/Symbols.h"

#include "Platform/Platform.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace Platform {

namespace {

// Draws one glyph into the unit square (0...1 on both axes), stroked with the painter's pen.
using Glyph = std::function<void(QPainter&)>;

struct Entry {
    QStringList freedesktop;
    Glyph glyph;
};

const std::map<QString, Entry>& table()
{
    static const std::map<QString, Entry> entries{
        {QStringLiteral("checkmark"),
         {{QStringLiteral("object-select-symbolic"), QStringLiteral("object-select")},
          [](QPainter& p) {
              QPainterPath path;
              path.moveTo(0.18, 0.54);
              path.lineTo(0.41, 0.76);
              path.lineTo(0.82, 0.26);
              p.drawPath(path);
          }}},
        {QStringLiteral("xmark"),
         {{QStringLiteral("window-close-symbolic"), QStringLiteral("window-close")},
          [](QPainter& p) {
              p.drawLine(QPointF(0.24, 0.24), QPointF(0.76, 0.76));
              p.drawLine(QPointF(0.76, 0.24), QPointF(0.24, 0.76));
          }}},
        {QStringLiteral("gearshape"),
         {{QStringLiteral("emblem-system-symbolic"), QStringLiteral("preferences-system-symbolic"),
           QStringLiteral("configure")},
          [](QPainter& p) {
              p.drawEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
              p.drawEllipse(QPointF(0.5, 0.5), 0.29, 0.29);
              for (int i = 0; i < 8; ++i) {
                  p.save();
                  p.translate(0.5, 0.5);
                  p.rotate(45.0 * i);
                  p.drawLine(QPointF(0, -0.29), QPointF(0, -0.42));
                  p.restore();
              }
          }}},
        // A portrait frame open on its right side, with an arrow leaving it.
        {QStringLiteral("rectangle.portrait.and.arrow.forward"),
         {{QStringLiteral("system-log-out-symbolic"), QStringLiteral("application-exit-symbolic")},
          [](QPainter& p) {
              QPainterPath frame;
              frame.moveTo(0.52, 0.3);
              frame.lineTo(0.52, 0.16);
              frame.lineTo(0.16, 0.16);
              frame.lineTo(0.16, 0.84);
              frame.lineTo(0.52, 0.84);
              frame.lineTo(0.52, 0.7);
              p.drawPath(frame);
              p.drawLine(QPointF(0.36, 0.5), QPointF(0.86, 0.5));
              QPainterPath head;
              head.moveTo(0.7, 0.34);
              head.lineTo(0.86, 0.5);
              head.lineTo(0.7, 0.66);
              p.drawPath(head);
          }}},
    };
    return entries;
}

void drawPlaceholder(QPainter& p)
{
    p.drawRect(QRectF(0.25, 0.25, 0.5, 0.5));
}

} // namespace

QStringList Symbols::freedesktopNames(const QString& symbol)
{
    const auto it = table().find(symbol);
    return it == table().end() ? QStringList{} : it->second.freedesktop;
}

QStringList Symbols::knownSymbols()
{
    QStringList names;
    for (const auto& [name, entry] : table())
        names << name;
    return names;
}

QPixmap Symbols::drawn(const QString& symbol, QSize size, const QColor& color,
                       qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (size.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(size.width(), size.height());
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    painter.scale(side, side);
    // About the weight of a semibold glyph at the sizes the controls use.
    QPen pen(color, 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto it = table().find(symbol);
    if (it != table().end())
        it->second.glyph(painter);
    else
        drawPlaceholder(painter);
    return pixmap;
}

QPixmap symbolPixmap(const QString& symbol, QSize size, const QColor& color, qreal devicePixelRatio)
{
    const auto& service = installed().symbols;
    const QIcon icon = service ? service->themeIcon(symbol) : QIcon();
    if (icon.isNull())
        return Symbols::drawn(symbol, size, color, devicePixelRatio);
    QPixmap pixmap = icon.pixmap(size, devicePixelRatio);
    if (pixmap.isNull())
        return Symbols::drawn(symbol, size, color, devicePixelRatio);
    // Symbol icons are drawn in one colour: keep their coverage, replace the colour.
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixmap.deviceIndependentSize())), color);
    return pixmap;
}

} // namespace Platform
