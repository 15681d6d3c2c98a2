#include "KavoDock/FloatingKavoDock.h"

#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolFrames.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/DockExposeStamp.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "Platform/DragMonitor.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Spaces.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <utility>

namespace {
QString flag(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// The tools open at the screen's edges too: the dock stands clear of every one on screen, and
// goes back to its own place when they leave.
class ToolFramesObserver final : public FloatingToolFramesObserver {
public:
    explicit ToolFramesObserver(FloatingKavoDock* dock) : dock_(dock) {}
    void framesChanged() override
    {
        if (dock_ && dock_->isVisible())
            dock_->refit();
    }

private:
    QPointer<FloatingKavoDock> dock_;
};

// The dock and its share column, which the tools opening beside it keep clear of.
class DockKeptClear final : public FloatingKeptClearPanels {
public:
    explicit DockKeptClear(FloatingKavoDock* dock) : dock_(dock) {}
    QList<Platform::ScreenRect> frames() const override
    {
        if (!dock_)
            return {};
        if (const auto frame = dock_->compositionFrame())
            return {*frame};
        return {};
    }

private:
    QPointer<FloatingKavoDock> dock_;
};
} // namespace

FloatingKavoDock& FloatingKavoDock::shared()
{
    // Never destroyed, as the tool hosts are not: its panel is a widget tree, which must not be
    // torn down after the application object, while the exit handlers have already taken the
    // tables its cards unregister from.
    static auto* dock = new FloatingKavoDock;
    return *dock;
}

FloatingKavoDock::FloatingKavoDock()
    : regions_(std::make_shared<FloatingHitRegions>()), placer_(*this), dragSession_(*this),
      selection_(*this), statusItem_(*this)
{}

FloatingKavoDock::~FloatingKavoDock() = default;

void FloatingKavoDock::log(const QString& message) const
{
    if (Platform::installed().log)
        Platform::log().info(logCategory, message);
}

void FloatingKavoDock::resetForTesting()
{
    dragSession_.stop();
    if (dragMonitor_)
        dragMonitor_->stop();
    dragMonitor_.reset();
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    if (share_)
        disconnect(share_, nullptr, this, nullptr);
    panel_.reset();
    panelWasKey_ = false;
    if (started_) {
        FloatingToolFramesObserver::install(nullptr);
        FloatingKeptClearPanels::install(nullptr);
    }
    started_ = false;
    model_ = nullptr;
    share_ = nullptr;
    placer_.reset();
    knownShareIDs_.clear();
    knownShareSeen_ = false;
    selection_.reset();
    frames_.clear();
    statusItem_.reset();
    state_.setDragActive(false);
    state_.setTargeted(false);
    state_.setTargetedShare(false);
    state_.setNear(false);
    state_.setDropPending(false);
    state_.setMinimized(false);
    state_.setSelection({});
    state_.setSelectionAnchor(std::nullopt);
    state_.setBand(std::nullopt);
    KavoDockInput::install(nullptr);
}

void FloatingKavoDock::start(KavoDockModel* model, KavoShareModel* share)
{
    LaunchLog::record(QStringLiteral("FloatingKavoDock.start"));
    if (started_ || !model || !RunKinds::hasFloatingTools())
        return;
    started_ = true;
    model_ = model;
    share_ = share;
    connect(model, &KavoDockModel::itemsChanged, this, &FloatingKavoDock::itemsChanged,
            Qt::QueuedConnection);
    // Switched off, the dock forgets what it could bring back: removed items have no dock to
    // return to.
    connect(model, &KavoDockModel::isEnabledChanged, this, [this] {
        if (model_ && !model_->isEnabled()) {
            selection_.clearHistory();
            selection_.clear();
        }
    });
    if (share)
        connect(share, &KavoShareModel::changed, this, &FloatingKavoDock::shareChanged,
                Qt::QueuedConnection);
    FloatingToolFramesObserver::install(std::make_shared<ToolFramesObserver>(this));
    FloatingKeptClearPanels::install(std::make_shared<DockKeptClear>(this));
    if (Platform::process().hasArgument(QStringLiteral("--floating-selftest"))) {
        log(QStringLiteral("drag monitor not started (self-test: true, auto-show: true)"));
        return;
    }
    dragMonitor_ = std::make_unique<Platform::DragMonitor>();
    QPointer<FloatingKavoDock> self(this);
    dragMonitor_->start([self] {
        if (self)
            self->dragStarted();
    });
    log(QStringLiteral("drag monitor started (enabled: %1)").arg(flag(model->isEnabled())));
    QTimer::singleShot(3000, this, &FloatingKavoDock::logDiagnostics);
}

FloatingDockRoot* FloatingKavoDock::root() const
{
    return root_;
}

bool FloatingKavoDock::isVisible() const
{
    return panel_ && panel_->isVisible();
}

// The drag session.

void FloatingKavoDock::dragStarted()
{
    dragSession_.started();
}

void FloatingKavoDock::trackDrag(std::optional<bool> buttonDown)
{
    dragSession_.track(buttonDown);
}

void FloatingKavoDock::settleTick()
{
    dragSession_.settleTick();
}

void FloatingKavoDock::deliverDrop(DropZone zone, const QList<KavoDockItem>& items)
{
    if (zone == DropZone::share && share_)
        share_->add(items);
    else
        add(items);
    state_.setDropPending(false);
}

// Showing and placing.

void FloatingKavoDock::show()
{
    state_.setMinimized(false);
    statusItem_.hide();
    makePanel();
    placer_.placeForShow();
    standOverFullScreen();
    panel_->setLevel(state_.dragActive() ? draggingLevel : restingLevel);
    panel_->setHoldsMouse(state_.dragActive());
    if (!state_.dragActive())
        panel_->updateMouseCapture();
    panel_->orderFrontRegardless();
    panel_->startTracking();
    placer_.refitSoon();
}

void FloatingKavoDock::standOverFullScreen()
{
    // Over a full-screen program the dock still shows, and takes a drag from it: no window the
    // window manager keeps can stand there, whether that program has the focus or nothing has.
    // Elsewhere it keeps to its levels among our panels.
    if (panel_)
        Platform::panelWindows().setAboveFullScreen(panel_.get(),
                                                    Platform::spaces().fullScreenWindowShows());
}

void FloatingKavoDock::dismiss()
{
    if (panel_)
        panel_->orderOut();
    state_.setTargeted(false);
}

void FloatingKavoDock::refit()
{
    placer_.refit();
}

DockPlacement::Offset FloatingKavoDock::offset() const
{
    return placer_.offset();
}

void FloatingKavoDock::resetPositionForTesting()
{
    placer_.forgetOffset();
}

void FloatingKavoDock::makePanel()
{
    if (panel_)
        return;
    if (!model_)
        qFatal("FloatingKavoDock used before start(model:)");
    auto* root = new FloatingDockRoot(*this);
    root_ = root;
    const QSize size = root->sizeHint().expandedTo(QSize(1, 1));
    panel_ = std::make_unique<FloatingPanel>(size, root, regions_, true);
    panel_->setWindowTitle(QStringLiteral("Kavo Dock"));
    panel_->setAccessibleName(QStringLiteral("Kavo Dock"));
    panel_->setLevel(restingLevel);
    // The dock follows the user to every desktop, full-screen ones included.
    Platform::spaces().joinAllSpaces(panel_.get());
    connect(&Platform::spaces(), &Platform::Spaces::activeSpaceChanged, this,
            &FloatingKavoDock::standOverFullScreen);
    connect(&Platform::spaces(), &Platform::Spaces::fullScreenWindowsChanged, this,
            &FloatingKavoDock::standOverFullScreen);
    QPointer<FloatingKavoDock> self(this);
    panel_->cancelHandler = [] {};
    panel_->keyEquivalentHandler = [self](const QKeyEvent& e) {
        return self && self->handleKey(e);
    };
    panel_->keyHandler = [self](const QKeyEvent& e) { return self && self->handleKey(e); };
    panel_->mouseEventHandler = [self](const QMouseEvent& e) {
        return self && self->panelMouse(e);
    };
    // A capture takes the dock out of its picture; what the dock holds brings it back after,
    // as it goes away only when it holds nothing.
    panel_->onCaptureEnded = [self] {
        if (self && self->hasItems() && !self->state_.minimized() && !self->isVisible())
            self->show();
    };
    panel_->onOutsideResize = [self](const Platform::ScreenRect&, QSize wanted) {
        if (self)
            self->placer_.outsideResize(wanted);
    };
    if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")) &&
        panel_->windowHandle())
        new DockExposeStamp(panel_->windowHandle());
    connect(panel_.get(), &FloatingPanel::moved, this, [this] { placer_.panelMoved(); });
    connect(panel_.get(), &FloatingPanel::contentSizeChanged, this, [this](QSize) { refit(); });
    // The panel resigning the keyboard with nothing held and no drag puts it away.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (!panel_)
            return;
        if (focus && focus == panel_->windowHandle()) {
            panelWasKey_ = true;
            return;
        }
        if (!std::exchange(panelWasKey_, false))
            return;
        if (panel_->isVisible() && heldCount() == 0 && !state_.dragActive())
            dismiss();
    });
}

// What the dock holds.

void FloatingKavoDock::add(const QList<KavoDockItem>& items)
{
    if (!model_ || items.isEmpty())
        return;
    // One change for the whole drop: each change prunes the selection and restyles the dock,
    // so a drop of thousands of files told one at a time cost their number squared.
    model_->setItems(model_->items() + items);
}

void FloatingKavoDock::remove(const KavoDockItem& item)
{
    if (model_)
        model_->remove(item);
}

QList<KavoShareRecord> FloatingKavoDock::shareItems() const
{
    if (!share_ || !share_->isActive())
        return {};
    return share_->items();
}

bool FloatingKavoDock::hasItems() const
{
    return (model_ && model_->count() > 0) || !shareItems().isEmpty();
}

int FloatingKavoDock::heldCount() const
{
    return (model_ ? model_->count() : 0) + int(shareItems().size()) +
           (share_ ? int(share_->sharing().size()) : 0);
}

std::optional<Platform::ScreenRect> FloatingKavoDock::compositionFrame() const
{
    if (!isVisible())
        return std::nullopt;
    return panel_->frame().insetBy(margin, margin);
}

bool FloatingKavoDock::isIdle() const
{
    if (dragSession_.isTracking())
        return false;
    return !panel_ || !panel_->isTracking();
}

// Diagnostics.

QString FloatingKavoDock::sizingDiagnostics() const
{
    return placer_.sizingDiagnostics();
}

void FloatingKavoDock::logDiagnostics()
{
    QStringList lines = StatusItems::shared().report();
    lines.append(QStringLiteral("Kavo Dock: monitor running=") +
                 flag(dragMonitor_ && dragMonitor_->isRunning()) + QStringLiteral(" model=") +
                 flag(model_) + QStringLiteral(" enabled=") + flag(model_ && model_->isEnabled()));
    for (const QString& line : lines)
        log(QStringLiteral("diagnostics ") + line);
}

// Selection, removal and undo, and the group drag-out.

QList<QUuid> FloatingKavoDock::allIDs() const
{
    return selection_.allIDs();
}

void FloatingKavoDock::pressed(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    selection_.pressed(id, modifiers);
}

void FloatingKavoDock::clicked(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    selection_.clicked(id, modifiers);
}

void FloatingKavoDock::selectAll()
{
    selection_.selectAll();
}

void FloatingKavoDock::clearSelection()
{
    selection_.clear();
}

bool FloatingKavoDock::handleKey(const QKeyEvent& event)
{
    return selection_.handleKey(event);
}

bool FloatingKavoDock::panelMouse(const QMouseEvent& event)
{
    return selection_.panelMouse(event);
}

bool FloatingKavoDock::isBackground(QPointF p) const
{
    return selection_.isBackground(p);
}

bool FloatingKavoDock::removeSelection()
{
    return selection_.removeSelection();
}

void FloatingKavoDock::removeFromMenu(const KavoDockItem& item)
{
    selection_.removeFromMenu(item);
}

void FloatingKavoDock::removeUndoably(const QList<KavoDockItem>& items)
{
    selection_.removeUndoably(items);
}

bool FloatingKavoDock::undoRemoval()
{
    return selection_.undoRemoval();
}

bool FloatingKavoDock::redoRemoval()
{
    return selection_.redoRemoval();
}

QList<KavoDockItem> FloatingKavoDock::dragGroup(const KavoDockItem& item) const
{
    return selection_.dragGroup(item);
}

QList<KavoDockItem> FloatingKavoDock::groupDraggingItems(const KavoDockItem& item)
{
    return selection_.groupDraggingItems(item);
}

QList<KavoShareRecord> FloatingKavoDock::shareGroupDraggingItems(const KavoShareRecord& record)
{
    return selection_.shareGroupDraggingItems(record);
}

void FloatingKavoDock::dragOutEnded(const KavoDockItem& item, bool shouldRemove)
{
    selection_.dragOutEnded(item, shouldRemove);
}

QList<KavoShareRecord> FloatingKavoDock::shareDragGroup(const KavoShareRecord& record) const
{
    return selection_.shareDragGroup(record);
}

void FloatingKavoDock::shareDragEnded(const KavoShareRecord& record, bool shouldRemove)
{
    selection_.shareDragEnded(record, shouldRemove);
}

// The status item and the reactions to changes.

bool FloatingKavoDock::isStatusItemShown() const
{
    return statusItem_.isShown();
}

void FloatingKavoDock::updateStatusItem()
{
    statusItem_.update();
}

void FloatingKavoDock::installStatusItem()
{
    statusItem_.install();
}

void FloatingKavoDock::minimize()
{
    if (!hasItems())
        return;
    state_.setMinimized(true);
    dismiss();
    statusItem_.install();
}

void FloatingKavoDock::restore()
{
    if (hasItems()) {
        show();
        if (state_.dragActive() && panel_) {
            panel_->setLevel(draggingLevel);
            panel_->setHoldsMouse(true);
            panel_->orderFrontRegardless();
            panel_->startTracking();
        }
        return;
    }
    statusItem_.hide();
    state_.setMinimized(false);
}

void FloatingKavoDock::itemsChanged()
{
    selection_.prune();
    // An item still on its way into the share is held: its card comes with the listing.
    if (heldCount() > 0) {
        if (state_.minimized())
            statusItem_.update();
        return;
    }
    const bool keepForUndo = selection_.history().undoCount() > 0 && panel_ && panel_->isKey();
    if (!state_.dragActive() && !keepForUndo)
        dismiss();
    statusItem_.hide();
    state_.setMinimized(false);
}

void FloatingKavoDock::shareChanged()
{
    const QSet<QUuid> previous = knownShareIDs_;
    const bool seen = knownShareSeen_;
    knownShareIDs_.clear();
    const QList<KavoShareRecord> records = shareItems();
    for (const KavoShareRecord& r : records)
        knownShareIDs_.insert(r.id);
    knownShareSeen_ = true;
    for (const KavoShareRecord& r : records) {
        if ((seen && previous.contains(r.id)) || !share_ || r.origin == share_->deviceName())
            continue;
        log(QStringLiteral("Kavo Share: item arrived from another computer (open: %1, "
                           "minimized: %2, dragging: %3)")
                .arg(flag(isVisible()), flag(state_.minimized()), flag(state_.dragActive())));
        if (!isVisible() && !state_.minimized() && !state_.dragActive() && hasItems())
            minimize();
        break;
    }
    itemsChanged();
}
