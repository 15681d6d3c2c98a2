#pragma once

#include "KavoDock/FloatingDockState.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

class MotionValue;
class QPainter;

// A drop zone's glassy capsule: the zone's gradient, brighter and a little larger while a drag
// hovers it, lit up while a drag is near. Both changes ease out over 0.15 s; with the desktop's
// reduced-motion wish they land at once and the capsule never grows.
class DropHereCapsule final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize capsuleSize{200, 50};
    static constexpr int easeMilliseconds = 150;
    static constexpr double targetedScale = 1.04;
    DropHereCapsule(DropZone zone, QWidget* parent = nullptr);
    void setLook(bool targeted, bool near, bool dragging);
    DropZone zone() const { return zone_; }
    bool isTargeted() const { return targeted_; }
    // How far the look has come toward targeted and toward near (0 to 1), and the scale drawn.
    double targetedProgress() const;
    double nearProgress() const;
    double scale() const;
    // The glow under the capsule in the zone's middle colour (stronger and wider as a drag
    // comes near and over it), painted by the view behind it with `painter` in the capsule's
    // coordinates: it reaches beyond the capsule's own frame.
    void paintGlow(QPainter& painter) const;
    double glowOpacity() const;
    double glowRadius() const;
    static QString title(DropZone zone);
    // `carried`: a sync program known here carries the sync folder (the share zone only).
    static QString subtitle(DropZone zone, bool carried = true);
    static QString help(DropZone zone, bool dragging, bool carried = true);
    // Logs the share zone's subtitle when first told and on each change.
    void setCarried(bool carried);
    bool isCarried() const { return carried_; }
    QSize sizeHint() const override { return capsuleSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double look(double rest, double near, double targeted) const;
    DropZone zone_;
    bool targeted_ = false;
    bool near_ = false;
    bool dragging_ = false;
    bool carried_ = true;
    bool told_ = false;
    MotionValue* lit_ = nullptr;
    MotionValue* nearing_ = nullptr;
    QPointF pressAt_;
    QPoint panelAtPress_;
};
