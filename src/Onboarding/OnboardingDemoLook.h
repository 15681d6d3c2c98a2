#pragma once

// The drawing vocabulary the onboarding demos share: the appearance's ink, the rounded plates
// and soft shadows, a plain window's title bar, font sizes in points of the picture, and the
// captured frames scaled once per size. Main thread only.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace OnboardingDemoLook {
// Black in the light appearance, white in the dark one, at `alpha`.
QColor primary(bool dark, double alpha = 1.0);
QColor secondary(bool dark);
QColor accent();
// Whether the demos draw dark now.
bool isDark();
// "Preview unavailable" under a photo glyph, centred in `area`.
void paintUnavailable(QPainter& p, const QRectF& area, bool dark);

void roundRect(QPainter& p, const QRectF& r, double radius, const QColor& fill);
// A soft shadow under a rounded plate, `dy` points down.
void shadowed(QPainter& p, const QRectF& r, double radius, double alpha, double dy);
// The fill of a plain window.
QColor windowFill(bool dark);
// A plain window's title bar across the top `height` points of `window`: the title centred
// (when given) and the minimize, maximize and close controls at the right, as most desktops
// here draw them.
void paintTitleBar(QPainter& p, const QRectF& window, double height, const QString& title,
                   bool dark);
// Sizes are points of the picture, one pixel each at 1×, as the hint capsule counts them.
QFont sized(double points, QFont::Weight weight = QFont::Normal);
// A frame's picture at the size it is drawn, made once per size: the demos repaint on every
// step of the easing, and scaling a capture each time would cost more than the whole paint.
const QPixmap* scaledFrame(const QString& name, bool dark, QSize size);
} // namespace OnboardingDemoLook
