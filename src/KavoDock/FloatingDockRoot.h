#pragma once

// The root hands out its columns' pieces: whoever asks for them gets their types too.
#include "KavoDock/DockCard.h"
#include "KavoDock/DropHereCapsule.h"
#include "KavoDock/FloatingDockState.h"
#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/ShareColumn.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class DockNote;
class DockSurface;
class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingKavoDock;
class QLabel;
class QMimeData;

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
    // The line under the dock that says why a drop was refused; hidden while there is none,
    // after 8 s, and when the user clicks it away.
    QLabel* notice() const;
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
    // The notice left: an empty dock goes with it.
    void noticeGone();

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
    DockNote* notice_ = nullptr;
    quint64 noticeShown_ = 0;
    QList<KavoDockItem> items_;
    bool refreshQueued_ = false;
    // The counts the current look shows; a refresh that changes them dissolves.
    std::optional<std::pair<qsizetype, qsizetype>> counts_;
};
