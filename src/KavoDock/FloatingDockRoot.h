#pragma once

#include "KavoDock/FloatingDockState.h"
#include "KavoDock/StandIns.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QDrag>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingControl;
class FloatingKavoDock;
class QLabel;
class QMimeData;

// A drop zone's glassy capsule: the zone's gradient, brighter and a little larger while a drag
// hovers it, lit up while a drag is near.
class DropHereCapsule final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize capsuleSize{200, 50};
    DropHereCapsule(DropZone zone, QWidget* parent = nullptr);
    void setLook(bool targeted, bool near, bool dragging);
    DropZone zone() const { return zone_; }
    bool isTargeted() const { return targeted_; }
    static QString title(DropZone zone);
    static QString subtitle(DropZone zone);
    static QString help(DropZone zone, bool dragging);
    QSize sizeHint() const override { return capsuleSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DropZone zone_;
    bool targeted_ = false;
    bool near_ = false;
    bool dragging_ = false;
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

// One card of the dock (an item kept here) or of the share column (a KavoShare record): a
// preview and a name, selected like a file, dragged out alone or with the selection, removed
// with its close button or its menu. Presses, clicks and drags go to the controller.
class DockCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize{118, 132};
    static constexpr double dragThreshold = 6;
    // Replaces `QDrag::exec` (tests); while unset the real drag runs.
    static inline std::function<Qt::DropAction(QDrag&)> execOverride;
    // The end of a drag as the tile saw it (tests replace the pointer and Alt).
    static inline std::function<bool()> altHeldOverride;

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
    // The menu's entries, in order ("-" for a divider), and the menu itself.
    QStringList menuTitles() const;
    QWidget* closeButton() const { return close_; }
    QLabel* badge() const { return badge_; }
    // Copy from the card's menu.
    void copy();
    std::optional<QUrl> previewURL() const;

protected:
    void paintEvent(QPaintEvent* event) override;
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
    void reportFrame();
    void startDrag();
    void removeFromClose();

    FloatingKavoDock& dock_;
    std::optional<KavoDockItem> item_;
    std::optional<KavoShareRecord> record_;
    bool selected_ = false;
    bool hovering_ = false;
    std::optional<QPointF> pressAt_;
    QWidget* face_ = nullptr;
    QWidget* close_ = nullptr;
    QLabel* badge_ = nullptr;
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
// x, and the rubber band drawn over the cards.
class FloatingDockRoot final : public QWidget {
    Q_OBJECT
public:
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
    // What a drop of `data` on `zone` becomes; delivered to the controller.
    void drop(DropZone zone, const QMimeData& data);
    void refresh();
    // Tells the controller where the cards, the strip and the surface are now.
    void reportFrames();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool refuses(const QMimeData* data, QObject* source, double x) const;
    void target(std::optional<DropZone> zone);

    FloatingKavoDock& dock_;
    FloatingCollectionLayout* layout_;
    ShareColumn* shareColumn_ = nullptr;
    QWidget* dockColumn_ = nullptr;
    QWidget* minimize_ = nullptr;
    DropHereCapsule* capsule_ = nullptr;
    DockSurface* surface_ = nullptr;
    FloatingCarousel* carousel_ = nullptr;
    QWidget* band_ = nullptr;
    QList<KavoDockItem> items_;
    bool refreshQueued_ = false;
};
