#pragma once

#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingDockState.h"
#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/StandIns.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QDrag>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingControl;
class FloatingKavoDock;
class QLabel;
class QMimeData;
class QPainter;

class MotionValue;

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

// The glass plate behind a strip of cards.
class DockSurface final : public QWidget {
    Q_OBJECT
public:
    explicit DockSurface(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One card of the dock (an item kept here) or of the share column (a KavoShare record): its
// face on a draggable tile, selected like a file, dragged out alone or with the selection,
// removed with its close button or its menu. Presses, clicks and drags go to the controller.
class DockCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize{118, 132};

    DockCard(FloatingKavoDock& dock, const KavoDockItem& item, QWidget* parent = nullptr);
    DockCard(FloatingKavoDock& dock, const KavoShareRecord& record, QWidget* parent = nullptr);
    ~DockCard() override;

    void setItem(const KavoDockItem& item);
    void setRecord(const KavoShareRecord& record);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }
    QUuid id() const;
    DropZone zone() const { return record_ ? DropZone::share : DropZone::dock; }
    const std::optional<KavoDockItem>& item() const { return item_; }
    QString help() const;
    // What a screen reader says beside the card's name: how to use it, and, on a share card,
    // where its record is ("Ready", "Uploading"); a dock card has no value.
    QString accessibleHint() const;
    std::optional<QString> accessibleValue() const;
    // The menu's entries, in order ("-" for a divider), and the menu itself.
    QStringList menuTitles() const;
    QWidget* closeButton() const { return close_; }
    // The share card's badge; none on dock cards and on share cards without one.
    QLabel* badge() const;
    DragSourceContainerView* tile() const { return tile_; }
    // Copy from the card's menu.
    void copy();
    std::optional<QUrl> previewURL() const;

protected:
    // A mouse event handed to the card itself (the self-check runner does) goes to its tile.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void rebuildFace();
    DraggableTile draggable() const;
    void reportFrame();
    void removeFromClose();
    void forward(QMouseEvent* event);

    FloatingKavoDock& dock_;
    std::optional<KavoDockItem> item_;
    std::optional<KavoShareRecord> record_;
    bool selected_ = false;
    bool hovering_ = false;
    bool forwarding_ = false;
    DragSourceContainerView* tile_ = nullptr;
    QWidget* close_ = nullptr;
    QWidget* selectionOverlay_ = nullptr;
};

// The share column: the share zone's capsule, the shared records and a note line.
class ShareColumn final : public QWidget {
    Q_OBJECT
public:
    ShareColumn(FloatingKavoDock& dock, FloatingCollectionLayout* layout,
                QWidget* parent = nullptr);
    void refresh();
    DropHereCapsule* capsule() const { return capsule_; }
    FloatingCarousel* carousel() const { return carousel_; }
    QLabel* note() const { return note_; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void report();
    FloatingKavoDock& dock_;
    FloatingCollectionLayout* layout_;
    DropHereCapsule* capsule_ = nullptr;
    DockSurface* surface_ = nullptr;
    FloatingCarousel* carousel_ = nullptr;
    QLabel* note_ = nullptr;
    QList<KavoShareRecord> records_;
};

// The content of the floating dock's panel: the share column and the dock column side by side
// inside a 28-pt margin, one drop target over all of it that tells the zone from the pointer's
// x, and the rubber band drawn over the cards. When the count of dock items or of shared
// records changes, the old look dissolves into the new one on a short spring; with the
// desktop's reduced-motion wish the new look stands at once.
class FloatingDockRoot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double springResponse = 0.2;
    static constexpr double springDamping = 0.85;
    // How far the drop zone reaches beyond the drawn composition on every side.
    static constexpr double dropZoneFringe = 22;
    explicit FloatingDockRoot(FloatingKavoDock& dock, QWidget* parent = nullptr);

    void setMaxLength(double length);
    double maxLength() const;
    bool showsShareColumn() const;
    bool showsDockColumn() const;
    DropZone zoneAt(double x) const;
    std::optional<QRectF> testFrame(const QString& name) const;

    DropHereCapsule* dockCapsule() const { return capsule_; }
    ShareColumn* shareColumn() const { return shareColumn_; }
    FloatingCarousel* carousel() const { return carousel_; }
    QWidget* minimizeControl() const;
    DockCard* card(int index) const;
    KavoDockDropTarget::DropView* dropView() const { return dropView_; }
    // The line under the dock that says why a drop was refused; hidden while there is none.
    QLabel* notice() const { return notice_; }
    void showNotice(const QString& text);
    // What a drop of `data` on `zone` becomes; delivered to the controller.
    void drop(DropZone zone, const QMimeData& data);
    void refresh();
    // Tells the controller where the cards, the strip and the surface are now.
    void reportFrames();
    // True while a change of the counts is still dissolving.
    bool isSettling() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void target(std::optional<DropZone> zone);
    void dissolveFromCurrentLook();

    FloatingKavoDock& dock_;
    FloatingCollectionLayout* layout_;
    ShareColumn* shareColumn_ = nullptr;
    QWidget* dockColumn_ = nullptr;
    QWidget* minimize_ = nullptr;
    DropHereCapsule* capsule_ = nullptr;
    DockSurface* surface_ = nullptr;
    FloatingCarousel* carousel_ = nullptr;
    QWidget* band_ = nullptr;
    QWidget* zoneFrame_ = nullptr;
    KavoDockDropTarget::DropView* dropView_ = nullptr;
    QLabel* notice_ = nullptr;
    quint64 noticeShown_ = 0;
    QList<KavoDockItem> items_;
    bool refreshQueued_ = false;
    // The counts the current look shows; a refresh that changes them dissolves.
    std::optional<std::pair<qsizetype, qsizetype>> counts_;
};
