#include "Onboarding/OnboardingDemoLook.h"

#include "Onboarding/OnboardingFrames.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QPainterPath>

#include <algorithm>
#include <map>
#include <tuple>

namespace OnboardingDemoLook {

QColor primary(bool dark, double alpha)
{
    QColor c = dark ? QColor(Qt::white) : QColor(Qt::black);
    c.setAlphaF(alpha);
    return c;
}

QColor secondary(bool dark)
{
    return primary(dark, 0.55);
}

QColor accent()
{
    return Platform::appearance().accentColor();
}

bool isDark()
{
    return Platform::appearance().isDark();
}

void paintUnavailable(QPainter& p, const QRectF& area, bool dark)
{
    const QPixmap glyph =
        Platform::symbolPixmap(QStringLiteral("photo"), QSize(16, 16), secondary(dark));
    QFont font = QApplication::font();
    font.setPointSizeF(12 * 72.0 / 96.0);
    p.setFont(font);
    const QString text = QStringLiteral("Preview unavailable");
    const double width = 22 + QFontMetricsF(font).horizontalAdvance(text);
    const QPointF at(area.center().x() - width / 2, area.center().y() - 8);
    p.drawPixmap(at, glyph);
    p.setPen(secondary(dark));
    p.drawText(QRectF(at.x() + 22, at.y() - 2, width, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void roundRect(QPainter& p, const QRectF& r, double radius, const QColor& fill)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
}

void shadowed(QPainter& p, const QRectF& r, double radius, double alpha, double dy)
{
    for (int i = 3; i >= 1; --i) {
        QColor c(0, 0, 0);
        c.setAlphaF(alpha / 3);
        roundRect(p, r.translated(0, dy).adjusted(-i, -i + 1, i, i), radius + i, c);
    }
}

QColor windowFill(bool dark)
{
    return dark ? QColor(0x2B, 0x2B, 0x2E) : QColor(0xF6, 0xF6, 0xF6);
}

void paintTitleBar(QPainter& p, const QRectF& window, double height, const QString& title,
                   bool dark)
{
    p.save();
    const QRectF bar(window.left(), window.top(), window.width(), height);
    if (!title.isEmpty()) {
        p.setFont(sized(std::max(7.0, 0.42 * height), QFont::DemiBold));
        p.setPen(secondary(dark));
        p.drawText(bar, Qt::AlignCenter, title);
    }
    const double side = std::max(4.0, 0.36 * height);
    const double gap = side * 0.9;
    p.setPen(QPen(primary(dark, 0.55), std::max(1.0, side / 7), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    double x = bar.right() - 0.45 * height - side;
    const double y = bar.center().y() - side / 2;
    // Close, maximize, minimize, from the right.
    p.drawLine(QPointF(x, y), QPointF(x + side, y + side));
    p.drawLine(QPointF(x + side, y), QPointF(x, y + side));
    x -= side + gap;
    p.drawRect(QRectF(x, y, side, side));
    x -= side + gap;
    p.drawLine(QPointF(x, y + side), QPointF(x + side, y + side));
    p.restore();
}

QFont sized(double points, QFont::Weight weight)
{
    QFont f = QApplication::font();
    f.setPointSizeF(std::max(1.0, points) * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

const QPixmap* scaledFrame(const QString& name, bool dark, QSize size)
{
    static std::map<std::tuple<QString, bool, int, int>, QPixmap> cache;
    const auto key = std::tuple{name, dark, size.width(), size.height()};
    if (const auto found = cache.find(key); found != cache.end())
        return &found->second;
    const auto picture = OnboardingFrames::image(name, dark);
    if (!picture || size.isEmpty())
        return nullptr;
    if (cache.size() > 64)
        cache.clear();
    return &cache
                .emplace(key, QPixmap::fromImage(picture->scaled(size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation)))
                .first->second;
}

} // namespace OnboardingDemoLook
