#pragma once

#include "Floating/Panels/FloatingEnvironment.h"

#include <QRectF>
#include <QString>

#include <map>
#include <optional>

class QWindow;

// Keeps a widget's rounded rectangle registered in its panel's hit regions while the widget
// is shown and at least partly visible, so clicks inside it reach the panel and clicks
// elsewhere fall through to the windows below (`floatingHitRegion`). The rectangle is kept in
// the coordinates of the widget that holds the regions; inside a scroll clip it is cut to the
// clip's visible area and keeps its full corner radius. Outside every panel it registers
// nothing.
class FloatingHitRegion final : public FloatingGeometryObserver {
    Q_OBJECT
public:
    // `painted` false: the widget draws nothing there (see FloatingHitRegions::Shape).
    FloatingHitRegion(QWidget* widget, double cornerRadius, bool painted = true);
    ~FloatingHitRegion() override;

    QString id() const { return id_; }
    double cornerRadius() const { return cornerRadius_; }
    // Measures again and registers, replaces or removes the entry.
    void update();

protected:
    void geometryChanged() override { update(); }
    void disappeared() override;
    void environmentChanged() override;

private:
    void remove();
    QString id_;
    double cornerRadius_;
    bool painted_;
    // Where the entry was written, to take it out again from there; shared regions are held
    // weakly, as a panel's regions end with the panel, before the views inside it.
    FloatingHitRegions* registered() const;
    QPointer<FloatingEnvironment> registeredIn_;
    FloatingHitRegions* registeredRegions_ = nullptr;
    std::weak_ptr<FloatingHitRegions> registeredShared_;
    bool registeredIsShared_ = false;
};

// Marks a scrolling widget whose frame clips the hit regions inside it
// (`floatingScrollClip`); the innermost clip wins.
class FloatingScrollClip final : public FloatingDecoration {
    Q_OBJECT
public:
    explicit FloatingScrollClip(QWidget* widget);
    // The clip in `space`'s coordinates, for the nearest clip at or above `widget`; none
    // without one.
    static std::optional<QRectF> clipFor(const QWidget* widget, const QWidget* space);
};

// Every test identifier registered with `floatingTestFrame`, with the frame of each live view
// under it in its window's coordinates (for the self-check runner and the onboarding capture).
class FloatingTestFrames final {
public:
    using Frames = std::map<QString, QRectF>; // view identifier -> frame
    // Name -> frames; a name whose views all disappeared keeps an empty map.
    static std::map<QString, Frames>& instances();
    // The frames under a name, in no particular order; empty when none is live.
    static QList<QRectF> frames(const QString& name);
    static std::optional<QRectF> frame(const QString& name);
    // Forgets every name that begins with `prefix` (case-sensitive; empty: every name), so a
    // suite counts only what is recorded afterwards; views still shown record again on their
    // next change.
    static void removeAll(const QString& prefix);
    static void resetForTesting() { instances().clear(); }
};

// Records a widget's frame under a test identifier while it is shown (`floatingTestFrame`).
class FloatingTestFrame final : public FloatingGeometryObserver {
    Q_OBJECT
public:
    FloatingTestFrame(QWidget* widget, QString name);
    ~FloatingTestFrame() override;

    QString name() const { return name_; }
    QString id() const { return id_; }

protected:
    void geometryChanged() override;
    void disappeared() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With "FLOATING_DIAG": "FLOATDIAG testframe <name> {{x, y}, {w, h}}" on each new screen
    // frame, "... gone" when it disappears.
    void report();
    QString name_;
    QString id_;
    QByteArray reported_;
    QPointer<QWindow> watchedWindow_;
};

FloatingHitRegion* floatingHitRegion(QWidget* widget, double cornerRadius);
// The whole of `widget` takes the mouse but is no plate: a header's drag area between its
// controls, which without a compositor must leave the desktop in sight, not show the window's
// bare background as a band.
FloatingHitRegion* floatingDragAreaHitRegion(QWidget* widget);
FloatingScrollClip* floatingScrollClip(QWidget* widget);
// One recorder per widget and name: naming a widget again under the same name keeps it.
FloatingTestFrame* floatingTestFrame(QWidget* widget, const QString& name);
// Stops recording `widget` under `name` ("... gone" once, as when it disappears).
void dropFloatingTestFrame(QWidget* widget, const QString& name);
