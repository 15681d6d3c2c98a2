#pragma once

#include "Floating/Look/Color.h"
#include "Floating/Look/FloatingTintMath.h"
#include "Floating/Look/Theme.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class FloatingHitRegions;

// The values a tool's views learn from the panel they live in, set on any widget for that
// widget and everything inside it: the tool's theme and background colour (set by
// `FloatingToolThemed`), the panel's hit regions, the host that places the panel, and, for
// rendering a view in an appearance other than the desktop's (tests, pictures), the colour
// scheme and the two accessibility settings. A widget reads the nearest layer at or above it
// that sets a value; the defaults are the System theme, no background colour, the regions and
// the host of the floating panel the widget is in (none outside a panel) and the desktop's
// appearance. Setting a value refreshes every view below.
// Main thread only.
class FloatingEnvironment final : public QObject {
    Q_OBJECT
public:
    // What the views ask of the host that shows their panel.
    struct ToolHost {
        std::function<void()> applyPositionPreference;
    };

    // The layer on this very widget, made on first use; it lives as the widget's child.
    static FloatingEnvironment& of(QWidget* widget);
    static FloatingEnvironment* find(const QWidget* widget);

    void setToolTheme(std::optional<Theme> theme);
    void setBackgroundColor(std::optional<QColor> color);
    // Regions are kept in this widget's coordinates (top-left origin, y down).
    void setHitRegions(FloatingHitRegions* regions);
    void setToolHost(std::optional<ToolHost> host);
    void setDark(std::optional<bool> dark);
    void setIncreasedContrast(std::optional<bool> increased);
    void setReduceTransparency(std::optional<bool> reduce);

    // Resolved for a widget.
    static Theme toolTheme(const QWidget* widget);
    static std::optional<QColor> backgroundColor(const QWidget* widget);
    struct Regions {
        FloatingHitRegions* regions = nullptr;
        QWidget* space = nullptr; // the widget whose coordinates the regions are in
        FloatingEnvironment* layer = nullptr;
        // Set when the regions are shared (a panel's): they may end before the views do.
        std::weak_ptr<FloatingHitRegions> shared;
    };
    static Regions hitRegions(const QWidget* widget);
    static std::optional<ToolHost> toolHost(const QWidget* widget);
    static FloatingTintMath::Appearance appearance(const QWidget* widget);
    static Color::Appearance colorAppearance(const QWidget* widget);

    // Told by the views after they changed the regions of this layer, so that the panel can
    // reshape its click-through area at once.
    void regionsWritten() { emit hitRegionsChanged(); }

signals:
    void hitRegionsChanged();

private:
    explicit FloatingEnvironment(QWidget* widget);
    void refreshBelow();
    QWidget* widget() const { return static_cast<QWidget*>(parent()); }

    std::optional<Theme> toolTheme_;
    std::optional<QColor> backgroundColor_;
    bool setsRegions_ = false;
    FloatingHitRegions* regions_ = nullptr;
    std::optional<ToolHost> toolHost_;
    std::optional<bool> dark_;
    std::optional<bool> increasedContrast_;
    std::optional<bool> reduceTransparency_;
};

// A helper object that decorates one widget (a surface, a hit region, a test frame ...). It
// is the widget's child, so it ends with it; `environmentChanged` runs when a layer above it
// changes.
class FloatingDecoration : public QObject {
    Q_OBJECT
public:
    explicit FloatingDecoration(QWidget* widget);
    QWidget* widget() const { return static_cast<QWidget*>(parent()); }
    virtual void environmentChanged() { widget()->update(); }
};

// A decoration that follows where its widget is inside a reference widget (its window or the
// owner of the hit regions), while it is shown: it watches the widget and every ancestor for
// moves, resizes and new parents, so a scroll or a layout change anywhere above reaches it.
class FloatingGeometryObserver : public FloatingDecoration {
    Q_OBJECT
public:
    explicit FloatingGeometryObserver(QWidget* widget);

    // The widget's frame in `space`'s coordinates.
    QRectF frameIn(const QWidget* space) const;

protected:
    // A move, resize or re-parenting while shown, the appearance or the disappearance.
    virtual void geometryChanged() = 0;
    virtual void appeared() { geometryChanged(); }
    virtual void disappeared() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void watchAncestors();

private:
    QList<QPointer<QWidget>> watched_;
};
