#pragma once

#include "KavoDock/FloatingDockDragSession.h"
#include "KavoDock/FloatingDockFrames.h"
#include "KavoDock/FloatingDockPlacer.h"
#include "KavoDock/FloatingDockSelection.h"
#include "KavoDock/FloatingDockState.h"
#include "KavoDock/FloatingDockStatusItem.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/DockPlacement.h"
#include "KavoDockKit/DockUndoHistory.h"
#include "KavoDockKit/KavoDockItem.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class FloatingHitRegions;
class FloatingPanel;
class FloatingDockRoot;
struct KavoShareRecord;
namespace Platform {
class DragMonitor;
}

// The floating dock: a panel that pops up by itself at the top right of the screen as soon as
// the user drags files, images or text in any program, offers the dock zone (keep here) and the
// share zone (KavoShare), shows what it holds as cards that select like files, leave with undo
// and drag out, and goes away when it holds nothing, or shrinks to a status item with a count.
// One instance, `shared()`, on the main thread; it runs only in the shipping app and in
// prototype launches. It is the face the views and the app see; its placement, the drag session,
// the selection with its undo and the status item are each a part of their own. The pointer and
// the button come from `KavoDockInput`, what it needs of the app from `KavoDockHost`.
class FloatingKavoDock final : public QObject {
    Q_OBJECT
public:
    static constexpr double margin = DockPlacement::margin;
    static constexpr int draggingLevel = 102;
    static constexpr int restingLevel = 3;
    static constexpr double nearDistance = 90;
    static constexpr int settleMilliseconds = 300;
    static constexpr int dropWaitMilliseconds = 100;
    static constexpr int dropWaitSteps = 10;
    static inline const QString logCategory = QStringLiteral("kavodock");

    static FloatingKavoDock& shared();
    ~FloatingKavoDock() override;
    // Only in the shipping app or a prototype launch, and only the first call.
    void start(KavoDockModel* model, KavoShareModel* share);
    bool isStarted() const { return started_; }
    // Drops the panel and every state, and puts the real input back, for the next test.
    void resetForTesting();

    FloatingDockState& state() { return state_; }
    KavoDockModel* model() const { return model_; }
    KavoShareModel* share() const { return share_; }
    FloatingPanel* panel() const { return panel_.get(); }
    FloatingDockRoot* root() const;
    bool isVisible() const;

    void show();
    void dismiss();
    void minimize();
    void restore();
    void add(const QList<KavoDockItem>& items);
    void remove(const KavoDockItem& item);
    bool hasItems() const;
    QList<KavoShareRecord> shareItems() const;
    int heldCount() const;
    std::optional<Platform::ScreenRect> compositionFrame() const;
    bool isIdle() const;
    QString sizingDiagnostics() const;
    void logDiagnostics();
    void log(const QString& message) const;
    void resetPositionForTesting();
    DockPlacement::Offset offset() const;

    // Drag tracking: the drag monitor's report, the tracking step (on every pointer move and
    // button release while a drag that popped the dock up runs) and the settle after it.
    void dragStarted();
    void trackDrag(std::optional<bool> buttonDown = std::nullopt);
    bool isTrackingDrag() const { return dragSession_.isTracking(); }
    // One step of the settle: the first after 0.3 s, then every 0.1 s while a drop delivers.
    void settleTick();
    const QTimer& settleTimer() const { return dragSession_.settleTimer(); }

    // What a drop zone delivers.
    void deliverDrop(DropZone zone, const QList<KavoDockItem>& items);

    // Selection, removal and undo.
    QList<QUuid> allIDs() const;
    void pressed(const QUuid& id, Qt::KeyboardModifiers modifiers);
    void clicked(const QUuid& id, Qt::KeyboardModifiers modifiers);
    void selectAll();
    void clearSelection();
    bool handleKey(const QKeyEvent& event);
    bool panelMouse(const QMouseEvent& event);
    bool isBackground(QPointF p) const;
    bool removeSelection();
    void removeFromMenu(const KavoDockItem& item);
    void removeUndoably(const QList<KavoDockItem>& items);
    bool undoRemoval();
    bool redoRemoval();
    const DockUndoHistory& history() const { return selection_.history(); }
    // Forgets every removal that could be undone or redone (the self-check's fresh start).
    void clearUndoHistoryForTesting() { selection_.clearHistory(); }

    // Group drag-out.
    QList<KavoDockItem> dragGroup(const KavoDockItem& item) const;
    // The group a drag from this card carries, remembered for the drag's end when it holds two
    // or more items (a single card's drag ends with the card alone).
    QList<KavoDockItem> groupDraggingItems(const KavoDockItem& item);
    QList<KavoShareRecord> shareGroupDraggingItems(const KavoShareRecord& record);
    void dragOutEnded(const KavoDockItem& item, bool shouldRemove);
    QList<KavoShareRecord> shareDragGroup(const KavoShareRecord& record) const;
    void shareDragEnded(const KavoShareRecord& record, bool shouldRemove);

    // Where the views last laid out their parts, in root-view coordinates: the views report
    // through `frames()`.
    FloatingDockFrames& frames() { return frames_; }
    const FloatingDockFrames& frames() const { return frames_; }
    const QHash<QUuid, QRectF>& cardFrames() const { return frames_.cards(); }
    QRectF stripFrame() const { return frames_.strip(); }
    QRectF surfaceFrame() const { return frames_.surface(); }
    const std::optional<QRectF>& shareColumnFrame() const { return frames_.shareColumn(); }

    // The status item while minimized.
    bool isStatusItemShown() const;
    void updateStatusItem();
    void installStatusItem();

    // Re-measures and places the panel (the views call it when their size changes).
    void refit();

private:
    FloatingKavoDock();
    void makePanel();
    void standOverFullScreen();
    void itemsChanged();
    void shareChanged();

    FloatingDockState state_;
    bool started_ = false;
    QPointer<KavoDockModel> model_;
    QPointer<KavoShareModel> share_;
    std::unique_ptr<FloatingPanel> panel_;
    QPointer<FloatingDockRoot> root_;
    std::shared_ptr<FloatingHitRegions> regions_;
    std::unique_ptr<Platform::DragMonitor> dragMonitor_;
    bool panelWasKey_ = false;
    QSet<QUuid> knownShareIDs_;
    bool knownShareSeen_ = false;
    FloatingDockFrames frames_;
    FloatingDockPlacer placer_;
    FloatingDockDragSession dragSession_;
    FloatingDockSelection selection_;
    FloatingDockStatusItem statusItem_;
};
