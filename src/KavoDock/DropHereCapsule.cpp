#include "KavoDock/DropHereCapsule.h"

#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Platform/Log.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QPainterPath capsulePath(const QRectF& r)
{
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return path;
}

QString symbolFor(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("tray.and.arrow.down")
                                  : QStringLiteral("icloud.and.arrow.up");
}

} // namespace

DropHereCapsule::DropHereCapsule(DropZone zone, QWidget* parent) : QWidget(parent), zone_(zone)
{
    setFixedSize(capsuleSize);
    setAttribute(Qt::WA_TranslucentBackground);
    floatingHitRegion(this, 25);
    // The glow lies outside the capsule: the window repaints with it.
    const auto repaint = [this](double) {
        update();
        if (QWidget* top = window())
            top->update();
    };
    lit_ = new MotionValue(0, repaint, this);
    nearing_ = new MotionValue(0, repaint, this);
    setLook(false, false, false);
}

double DropHereCapsule::targetedProgress() const
{
    return lit_->value();
}

double DropHereCapsule::nearProgress() const
{
    return nearing_->value();
}

double DropHereCapsule::scale() const
{
    return Motion::isReduced() ? 1 : 1 + (targetedScale - 1) * lit_->value();
}

QString DropHereCapsule::title(DropZone zone)
{
    return zone == DropZone::dock ? QStringLiteral("Kavo Dock") : QStringLiteral("Kavo Share");
}

QString DropHereCapsule::subtitle(DropZone zone, bool carried)
{
    if (zone == DropZone::dock)
        return QStringLiteral("Keep on this computer");
    return carried ? QStringLiteral("Available on your computers")
                   : QStringLiteral("Kept in your sync folder");
}

QString DropHereCapsule::help(DropZone zone, bool dragging, bool carried)
{
    if (zone == DropZone::dock)
        return dragging ? QStringLiteral("Drop here to keep it on this computer")
                        : QStringLiteral("Kavo Dock keeps things on this computer — drag to move");
    // No sync program known here carries the folder: promise only what happens.
    if (!carried)
        return dragging ? QStringLiteral("Drop here to keep it in your sync folder, for your "
                                         "sync program to carry to your other computers")
                        : QStringLiteral("Kavo Share keeps things in your sync folder, for your "
                                         "sync program to carry — drag to move");
    return dragging
               ? QStringLiteral("Drop here to make it available on your other computers")
               : QStringLiteral(
                     "Kavo Share makes things available on your other computers — drag to move");
}

void DropHereCapsule::setCarried(bool carried)
{
    if (carried == carried_ && told_)
        return;
    carried_ = carried;
    told_ = true;
    if (zone_ == DropZone::share)
        Platform::log().info(QStringLiteral("kavodock"), QStringLiteral("share zone reads “") +
                                                             subtitle(zone_, carried_) +
                                                             QStringLiteral("”"));
    setLook(targeted_, near_, dragging_);
}

void DropHereCapsule::setLook(bool targeted, bool near, bool dragging)
{
    targeted_ = targeted;
    near_ = near;
    dragging_ = dragging;
    lit_->easeTo(targeted ? 1 : 0, easeMilliseconds);
    nearing_->easeTo(near ? 1 : 0, easeMilliseconds);
    setToolTip(help(zone_, dragging, carried_));
    setAccessibleName(title(zone_) + QStringLiteral(", ") + subtitle(zone_, carried_));
    update();
}

double DropHereCapsule::look(double rest, double near, double targeted) const
{
    // Each look value runs from its resting value through near to targeted.
    const double toward = rest + (near - rest) * nearing_->value();
    return toward + (targeted - toward) * lit_->value();
}

double DropHereCapsule::glowOpacity() const
{
    return look(0.32, 0.44, 0.55);
}

double DropHereCapsule::glowRadius() const
{
    return look(12, 15, 18);
}

void DropHereCapsule::paintGlow(QPainter& painter) const
{
    // A soft shadow 6 pt below the capsule: layers that widen and fade out to the radius.
    const QList<QColor> colours = DropZones::colours(zone_);
    QColor colour = colours.value(1);
    const double radius = glowRadius();
    constexpr int layers = 8;
    colour.setAlphaF(float(glowOpacity() / layers * 2));
    const QRectF base = QRectF(rect()).adjusted(3, 3, -3, -3).translated(0, 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        const double spread = radius * i / layers - radius / 2;
        painter.fillPath(capsulePath(base.adjusted(-spread, -spread, spread, spread)), colour);
    }
    painter.restore();
}

void DropHereCapsule::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double grow = scale() - 1;
    QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    r = r.adjusted(-r.width() * grow / 2, -r.height() * grow / 2, r.width() * grow / 2,
                   r.height() * grow / 2)
            .intersected(QRectF(rect()));
    const double opacity = look(0.72, 0.85, 0.95);
    const QList<QColor> colours = DropZones::colours(zone_);
    QLinearGradient fill(r.topLeft(), r.topRight());
    for (int i = 0; i < colours.size(); ++i) {
        QColor c = colours[i];
        c.setAlphaF(float(opacity));
        fill.setColorAt(double(i) / (colours.size() - 1), c);
    }
    const QPainterPath shape = capsulePath(r);
    p.fillPath(shape, fill);
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 97));
    gloss.setColorAt(0.6, QColor(255, 255, 255, 13));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(capsulePath(r.adjusted(2, 2, -2, -2)), gloss);
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, 178));
    rim.setColorAt(0.5, QColor(255, 255, 255, 26));
    rim.setColorAt(1, QColor(0, 0, 0, 46));
    p.setPen(QPen(QBrush(rim), 1));
    p.drawPath(capsulePath(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    const double ring = look(0, 0.45, 0.9);
    if (ring > 0) {
        p.setPen(QPen(QColor(255, 255, 255, int(255 * ring)), 2));
        p.drawPath(capsulePath(QRectF(rect()).adjusted(1, 1, -1, -1)));
    }
    // Symbol, title and subtitle, white with a soft shadow.
    QString symbol = symbolFor(zone_);
    if (targeted_ && Platform::Symbols::knownSymbols().contains(symbol + QStringLiteral(".fill")))
        symbol += QStringLiteral(".fill");
    const QPixmap glyph =
        Platform::symbolPixmap(symbol, QSize(20, 20), Qt::white, devicePixelRatioF());
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    QFont subFont = font();
    subFont.setPixelSize(10);
    subFont.setWeight(QFont::Medium);
    const int textWidth =
        std::max(QFontMetrics(titleFont).horizontalAdvance(title(zone_)),
                 QFontMetrics(subFont).horizontalAdvance(subtitle(zone_, carried_)));
    const double total = 20 + 9 + textWidth;
    const double x0 = r.center().x() - total / 2;
    p.drawPixmap(QPointF(x0, r.center().y() - 10), glyph);
    for (int pass = 0; pass < 2; ++pass) {
        const QPointF shift = pass == 0 ? QPointF(0, 1) : QPointF(0, 0);
        p.setPen(pass == 0 ? QColor(0, 0, 0, 64) : QColor(Qt::white));
        p.setFont(titleFont);
        p.drawText(QPointF(x0 + 29, r.center().y() - 2) + shift, title(zone_));
        p.setFont(subFont);
        if (pass == 1)
            p.setPen(QColor(255, 255, 255, 230));
        p.drawText(QPointF(x0 + 29, r.center().y() + 11) + shift, subtitle(zone_, carried_));
    }
}

void DropHereCapsule::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->globalPosition();
    panelAtPress_ = window()->pos();
    event->accept();
}

void DropHereCapsule::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging the capsule moves the dock; the controller keeps the new offset.
    if (event->buttons() & Qt::LeftButton)
        window()->move(panelAtPress_ + (event->globalPosition() - pressAt_).toPoint());
}
