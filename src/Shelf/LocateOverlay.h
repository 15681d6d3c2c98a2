#pragma once

#include <QRectF>
#include <QWidget>

// A ring flashed for a moment over a menu-bar item's place, so the user sees which item a
// settings tile means. The ring's window takes no clicks at all; where no compositor runs it
// is cut to the ring itself, so the item inside stays visible. At most one ring shows: a new
// flash removes the previous one at once, and each removes itself `lifetime` after it
// appeared. Main thread only.
namespace LocateOverlay {
inline constexpr int lifetime = 1200; // milliseconds
inline constexpr int panelLevel = 1000;
inline constexpr double outset = 4;

// Flashes the ring around `frame`, given in the scanner's top-left space; a zero frame, or
// one no screen can place, does nothing.
void flash(const QRectF& frame);
// The ring's window on screen now, none while no ring shows.
QWidget* current();
} // namespace LocateOverlay

// Draws the ring: a rounded rectangle of radius 6, 1.5 pt inside its bounds, filled with the
// accent colour at 18 % and stroked with it 2.5 pt wide.
class RingView final : public QWidget {
    Q_OBJECT
public:
    explicit RingView(QWidget* parent = nullptr);
    static constexpr double inset = 1.5;
    static constexpr double cornerRadius = 6;
    static constexpr double lineWidth = 2.5;
    // The pixels of a ring of this size that show where nothing blends: the stroke's band.
    static QRegion strokeRegion(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
