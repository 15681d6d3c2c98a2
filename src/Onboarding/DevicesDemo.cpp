#include "Onboarding/DevicesDemo.h"

#include "Onboarding/OnboardingDemoLook.h"
#include "Onboarding/OnboardingFrames.h"
#include "Platform/Symbols.h"

#include <QPainterPath>

#include <algorithm>

using namespace OnboardingDemoLook;

DevicesDemo::DevicesDemo(QString mac, QString otherMac, QWidget* parent)
    : QWidget(parent), mac_(std::move(mac)), otherMac_(std::move(otherMac))
{
    setMinimumSize(320, 160);
}

QSizeF DevicesDemo::deviceSize(QSizeF size, QSizeF room)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const double s = std::min({room.height() / size.height(), room.width() / size.width(), 1.4});
    return {s * size.width(), s * size.height()};
}

void DevicesDemo::paint(QPainter& p, const QRectF& area, const QString& mac,
                        const QString& otherMac, bool dark)
{
    const double W = area.width();
    const double H = area.height();
    const QSizeF room(0.40 * W, 0.92 * H);
    const double gap = 0.04 * W;
    const double middle = 30;
    const double total = 2 * room.width() + middle + 2 * gap;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double left = area.left() + (W - total) / 2;
    const auto device = [&](const QString& name, const QRectF& box) {
        const auto picture = OnboardingFrames::image(name, dark);
        const auto info = OnboardingFrames::info(name);
        if (!picture || !info) {
            paintUnavailable(p, box, dark);
            return;
        }
        const QSizeF drawn = deviceSize(info->size, box.size());
        const QRectF at(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        QPainterPath clip;
        clip.addRoundedRect(at, 10, 10);
        p.save();
        p.setClipPath(clip);
        if (const QPixmap* scaled = scaledFrame(name, dark, at.size().toSize()))
            p.drawPixmap(at.topLeft(), *scaled);
        p.restore();
    };
    const double top = area.top() + (H - room.height()) / 2;
    device(mac, QRectF(QPointF(left, top), room));
    device(otherMac, QRectF(QPointF(left + room.width() + 2 * gap + middle, top), room));
    const QPointF centre(left + room.width() + gap + middle / 2, area.center().y());
    const QPixmap cloud =
        Platform::symbolPixmap(QStringLiteral("icloud.and.arrow.up"), QSize(22, 22), accent());
    const QPixmap arrows = Platform::symbolPixmap(QStringLiteral("arrow.left.arrow.right"),
                                                  QSize(13, 13), secondary(dark));
    p.drawPixmap(centre - QPointF(11, 22), cloud);
    p.drawPixmap(centre + QPointF(-6.5, 4), arrows);
    p.restore();
}

void DevicesDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), mac_, otherMac_, isDark());
}
