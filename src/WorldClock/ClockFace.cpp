#include "WorldClock/ClockFace.h"

#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockDisplay.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

using WorldClockKit::WorldClockZone;

ClockFace::ClockFace(WorldClockZone zone, QDateTime now, double size, QWidget* parent)
    : QWidget(parent), zone_(std::move(zone)), now_(std::move(now)), size_(size)
{
    const int side = qRound(size);
    setFixedSize(side, side);
    const auto [hour, minute] = components(zone_, now_);
    Q_UNUSED(minute);
    dial_ = floatingTint(this, FloatingShape::circle(), dialLegibility(hour));
    floatingHitRegion(this, size / 2);
    applyFloatingShadow(this, 12, 5);
}

void ClockFace::setNow(const QDateTime& now)
{
    if (components(zone_, now) == components(zone_, now_))
        return;
    now_ = now;
    dial_->setLegibility(dialLegibility(components(zone_, now_).first));
    update();
}

std::pair<int, int> ClockFace::components(const WorldClockZone& zone, const QDateTime& now)
{
    QTimeZone tz(zone.timeZoneIdentifier.toUtf8());
    if (!tz.isValid())
        tz = QTimeZone::systemTimeZone();
    const QTime time = now.toTimeZone(tz).time();
    return {time.hour(), time.minute()};
}

void ClockFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    const bool dark = FloatingEnvironment::appearance(this).dark;
    paintFloatingGlass(painter, face, FloatingShape::circle(), dark);
    const QColor primary =
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    const QColor accent = FloatingEnvironment::toolTheme(this).accent();
    const double s = size_;
    painter.translate(face.center());

    for (int i = 0; i < 12; ++i) {
        const bool major = i % 3 == 0;
        const double width = major ? 2 : 1.2;
        const double length = (major ? 7 : 4) * s / 84;
        QColor tick = primary;
        tick.setAlphaF(primary.alphaF() * (major ? 0.55 : 0.25));
        painter.save();
        painter.rotate(i * 30);
        const double centre = -(s / 2 - 9 * s / 84);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(-width / 2, centre - length / 2, width, length), width / 2,
                               width / 2);
        painter.fillPath(capsule, tick);
        painter.restore();
    }
    const auto [hour, minute] = components(zone_, now_);
    const auto hand = [&](double length, double width, const QColor& color, double angle) {
        painter.save();
        painter.rotate(angle);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(-width / 2, -length, width, length), width / 2, width / 2);
        painter.fillPath(capsule, color);
        painter.restore();
    };
    QColor hourColor = primary;
    hourColor.setAlphaF(primary.alphaF() * 0.85);
    hand(0.24 * s, 3.2, hourColor, hourAngle(hour, minute));
    hand(0.36 * s, 2, accent, minuteAngle(minute));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QRectF(-3, -3, 6, 6));
}
