#include "Shelf/LocateOverlay.h"

#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Platform/Appearance.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Shelf/MenuBarItemScanner.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {

QPointer<FloatingPanel>& currentPanel()
{
    static QPointer<FloatingPanel> panel;
    return panel;
}

QRegion roundedRegion(const QRectF& rect, double radius)
{
    FloatingHitRegions shape;
    shape.setShape(QStringLiteral("ring"), rect, radius);
    return shape.region();
}

} // namespace

RingView::RingView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRegion RingView::strokeRegion(QSize size)
{
    const QRectF ring = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
    const double half = lineWidth / 2;
    const QRectF outer = ring.adjusted(-half, -half, half, half);
    const QRectF inner = ring.adjusted(half, half, -half, -half);
    return roundedRegion(outer, cornerRadius + half) -
           roundedRegion(inner, std::max(0.0, cornerRadius - half));
}

void RingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(ring, cornerRadius, cornerRadius);
    const QColor accent = Platform::installed().appearance ? Platform::appearance().accentColor()
                                                           : palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.18f);
    painter.fillPath(path, fill);
    painter.setPen(QPen(accent, lineWidth));
    painter.drawPath(path);
}

namespace LocateOverlay {

QWidget* current()
{
    return currentPanel().data();
}

void flash(const QRectF& frame)
{
    if (frame == QRectF(0, 0, 0, 0))
        return;
    const auto flipped = ScreenCoordinates::flip(frame);
    if (!flipped)
        return;
    if (FloatingPanel* previous = currentPanel()) {
        previous->orderOut();
        previous->deleteLater();
        currentPanel() = nullptr;
    }
    const QRectF grown = flipped->adjusted(-outset, -outset, outset, outset);
    const QSize size(qRound(grown.width()), qRound(grown.height()));
    // No hit region: every click goes through to the item below.
    auto* panel =
        new FloatingPanel(size, new RingView(), std::make_shared<FloatingHitRegions>(), false);
    panel->setWindowTitle(QStringLiteral("Locate"));
    panel->setLevel(panelLevel);
    // Without a compositor only the ring shows. The panel has no hit regions, so the ring
    // stays its only plate.
    Platform::panelWindows().setPlateRegion(panel, RingView::strokeRegion(size));
    panel->hostIsSizing = true;
    panel->setFrame({grown.x(), grown.y(), double(size.width()), double(size.height())});
    panel->hostIsSizing = false;
    panel->orderFrontRegardless();
    currentPanel() = panel;
    auto* timer = new QTimer(panel);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, panel, [panel] {
        panel->orderOut();
        if (currentPanel() == panel)
            currentPanel() = nullptr;
        panel->deleteLater();
    });
    timer->start(lifetime);
}

} // namespace LocateOverlay
