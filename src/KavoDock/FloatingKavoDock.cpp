#include "KavoDock/FloatingKavoDock.h"

#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/DockSelection.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/Clock.h"
#include "Platform/DragMonitor.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/ProcessInfo.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"
#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

#include <cmath>

namespace {
const QString offsetXKey = QStringLiteral("kavoDock.floating.offsetX");
const QString offsetYKey = QStringLiteral("kavoDock.floating.offsetY");
// A drag text longer than this is no Shelf tile and is not parsed.
constexpr qsizetype maxShelfTextBytes = 4096;

QString flag(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

DockPlacement::Frame toFrame(const Platform::ScreenRect& r)
{
    return {r.x, r.y, r.width, r.height};
}
} // namespace

FloatingKavoDock& FloatingKavoDock::shared()
{
    // Never destroyed, as the tool hosts are not: its panel is a widget tree, which must not be
    // torn down after the application object, while the exit handlers have already taken the
    // tables its cards unregister from.
    static auto* dock = new FloatingKavoDock;
    return *dock;
}

FloatingKavoDock::FloatingKavoDock() : regions_(std::make_shared<FloatingHitRegions>())
{
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &FloatingKavoDock::settleTick);
}

FloatingKavoDock::~FloatingKavoDock() = default;

void FloatingKavoDock::log(const QString& message) const
{
    if (Platform::installed().log)
        Platform::log().info(logCategory, message);
}

void FloatingKavoDock::resetForTesting()
{
    stopDragWatch();
    settle_.stop();
    if (dragMonitor_)
        dragMonitor_->stop();
    dragMonitor_.reset();
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    if (share_)
        disconnect(share_, nullptr, this, nullptr);
    panel_.reset();
    panelWasKey_ = false;
    started_ = false;
    model_ = nullptr;
    share_ = nullptr;
    screen_.reset();
    lastMeasured_.reset();
    knownShareIDs_.clear();
    knownShareSeen_ = false;
    draggingGroup_.clear();
    draggingShareGroup_.clear();
    bandStart_.reset();
    history_.clear();
    cardFrames.clear();
    stripFrame = {};
    surfaceFrame = {};
    shareColumnFrame.reset();
    statusButtonReady_ = false;
    statusShown_ = false;
    state_.setDragActive(false);
    state_.setTargeted(false);
    state_.setTargetedShare(false);
    state_.setNear(false);
    state_.setDropPending(false);
    state_.setMinimized(false);
    state_.setSelection({});
    state_.setSelectionAnchor(std::nullopt);
    state_.setBand(std::nullopt);
    mouseDownOverride = {};
    pointerOverride = {};
}

void FloatingKavoDock::start(KavoDockModel* model, KavoShareModel* share)
{
    LaunchLog::record(QStringLiteral("FloatingKavoDock.start"));
    if (started_ || !model || !(RunKinds::isShippingApp() || RunKinds::isPrototypeLaunch()))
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
            history_.clear();
            state_.setSelection({});
            state_.setSelectionAnchor(std::nullopt);
        }
    });
    if (share)
        connect(share, &KavoShareModel::changed, this, &FloatingKavoDock::shareChanged,
                Qt::QueuedConnection);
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

bool FloatingKavoDock::leftButtonDown() const
{
    if (mouseDownOverride)
        return mouseDownOverride();
    return Platform::installed().pointer &&
           Platform::pointer().pressedButtons().testFlag(Qt::LeftButton);
}

Platform::ScreenPoint FloatingKavoDock::pointer() const
{
    if (pointerOverride)
        return pointerOverride();
    return Platform::screens().pointerLocation();
}

void FloatingKavoDock::dragStarted()
{
    const bool overridden = bool(mouseDownOverride);
    const auto types = Platform::installed().dragPasteboard ? Platform::dragPasteboard().types()
                                                            : std::optional<QStringList>();
    const bool supported = overridden || KavoDockDropReading::supportsDrag(types);
    if (DragTileRegistry::dragInProgress && !DragTileRegistry::dragSourceZone)
        return;
    const bool enabled = model_ && model_->isEnabled();
    const bool buttonDown = leftButtonDown();
    bool shelfDrag = false;
    if (!overridden && isInternalShelfDrag && Platform::installed().dragPasteboard) {
        const auto text = Platform::dragPasteboard().plainString(maxShelfTextBytes);
        shelfDrag = text && !text->truncated && isInternalShelfDrag(text->string);
    }
    if (!(enabled && buttonDown && supported && !shelfDrag && !state_.dragActive())) {
        log(QStringLiteral("drag noticed, ignored (enabled: %1, button down: %2, supported: %3, "
                           "already active: %4)")
                .arg(flag(enabled), flag(buttonDown), flag(supported && !shelfDrag),
                     flag(state_.dragActive())));
        return;
    }
    state_.setDragActive(true);
    state_.setNear(false);
    itemsAtDragStart_ = heldCount();
    minimizedAtDragStart_ = state_.minimized();
    settle_.stop();
    const QStringList names = types.value_or(QStringList());
    log(QStringLiteral("drag started: showing Kavo Dock (types: %1)")
            .arg(names.isEmpty() ? QStringLiteral("-")
                                 : names.mid(0, 4).join(QStringLiteral(", "))));
    show();
    if (panel_) {
        panel_->setLevel(draggingLevel);
        panel_->setHoldsMouse(true);
        panel_->orderFrontRegardless();
        panel_->startTracking();
    }
    // Event-driven tracking: the pointer's moves tell "near", the button's release ends it.
    stopDragWatch();
    tracking_ = true;
    QPointer<FloatingKavoDock> self(this);
    if (Platform::installed().statusBar)
        mouseUpToken_ =
            Platform::statusBar().addGlobalMouseUpMonitor([self](Platform::MouseButton button) {
                if (self && button == Platform::MouseButton::left)
                    self->trackDrag(false);
            });
    if (Platform::installed().pointer)
        moveToken_ = Platform::pointer().addGlobalMoveMonitor([self] {
            if (self)
                self->trackDrag();
        });
    trackDrag();
}

void FloatingKavoDock::stopDragWatch()
{
    if (mouseUpToken_ && Platform::installed().statusBar)
        Platform::statusBar().removeGlobalMouseUpMonitor(mouseUpToken_);
    if (moveToken_ && Platform::installed().pointer)
        Platform::pointer().removeMonitor(moveToken_);
    mouseUpToken_ = 0;
    moveToken_ = 0;
    tracking_ = false;
}

void FloatingKavoDock::trackDrag(std::optional<bool> buttonDown)
{
    if (!tracking_)
        return;
    const bool down = buttonDown.value_or(leftButtonDown());
    if (down) {
        const auto frame = compositionFrame();
        state_.setNear(frame && frame->insetBy(-nearDistance, -nearDistance).contains(pointer()));
        return;
    }
    if (state_.targeted() || state_.targetedShare())
        state_.setDropPending(true);
    dragEnded();
}

void FloatingKavoDock::dragEnded()
{
    log(QStringLiteral("drag ended (open: %1, items: %2)")
            .arg(flag(isVisible()))
            .arg(model_ ? model_->count() : 0));
    stopDragWatch();
    state_.setDragActive(false);
    state_.setTargeted(false);
    state_.setTargetedShare(false);
    state_.setNear(false);
    if (panel_) {
        panel_->setLevel(restingLevel);
        panel_->setHoldsMouse(false);
        panel_->updateMouseCapture();
    }
    settleSteps_ = 0;
    settle_.start(settleMilliseconds);
}

void FloatingKavoDock::settleTick()
{
    settle_.stop();
    if (state_.dropPending() && settleSteps_ < dropWaitSteps) {
        ++settleSteps_;
        settle_.start(dropWaitMilliseconds);
        return;
    }
    state_.setDropPending(false);
    if (state_.dragActive())
        return;
    // A dock that holds nothing goes, unless it still says why a drop was refused: it goes
    // when that line does.
    if (!hasItems()) {
        if (!root_ || !root_->notice()->isVisible())
            dismiss();
    } else if (minimizedAtDragStart_ && heldCount() == itemsAtDragStart_) {
        state_.setMinimized(true);
        dismiss();
        installStatusItem();
    }
}

void FloatingKavoDock::deliverDrop(DropZone zone, const QList<KavoDockItem>& items)
{
    if (zone == DropZone::share && share_)
        share_->add(items);
    else
        add(items);
    state_.setDropPending(false);
}

void FloatingKavoDock::show()
{
    state_.setMinimized(false);
    hideStatusItem();
    makePanel();
    screen_ = currentScreen();
    if (root_ && screen_)
        root_->setMaxLength(DockPlacement::maxLength(screen_->visibleFrame.width));
    QSize size = root_ ? root_->sizeHint() : QSize();
    if (size.width() <= 2 * margin && lastMeasured_)
        size = *lastMeasured_;
    place(size);
    panel_->setLevel(state_.dragActive() ? draggingLevel : restingLevel);
    panel_->setHoldsMouse(state_.dragActive());
    if (!state_.dragActive())
        panel_->updateMouseCapture();
    panel_->orderFrontRegardless();
    panel_->startTracking();
    refitSoon();
}

void FloatingKavoDock::refitSoon()
{
    // The window system may still settle the panel's frame as it maps it: three checks put
    // it back at its corner.
    QPointer<FloatingKavoDock> self(this);
    for (int delay : {0, 100, 300})
        QTimer::singleShot(delay, this, [self] {
            if (self)
                self->refit();
        });
}

void FloatingKavoDock::dismiss()
{
    if (panel_)
        panel_->orderOut();
    state_.setTargeted(false);
}

void FloatingKavoDock::refit()
{
    if (!root_ || !panel_)
        return;
    const QSize size = root_->sizeHint();
    if (size.width() > 2 * margin && size.height() > 2 * margin) {
        lastMeasured_ = size;
        if (isVisible())
            place(size);
    }
    root_->reportFrames();
}

std::optional<Platform::Screens::Screen> FloatingKavoDock::currentScreen() const
{
    const auto screens = Platform::screens().screens();
    if (screen_)
        for (const auto& s : screens)
            if (s.name == screen_->name && s.frame == screen_->frame)
                return s;
    if (const auto s = FloatingToolSettings::screenWithPointer())
        return s;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

DockPlacement::Offset FloatingKavoDock::offset() const
{
    auto& defaults = Platform::userDefaults();
    return DockPlacement::offset(defaults.optionalDouble(offsetXKey),
                                 defaults.optionalDouble(offsetYKey));
}

Platform::ScreenRect FloatingKavoDock::visibleFrame() const
{
    // The visible frame without our own status bar window, which no desktop strut leaves out:
    // the dock stands under it as under a menu bar.
    Platform::ScreenRect vf = screen_ ? screen_->visibleFrame : Platform::ScreenRect{};
    if (!Platform::installed().statusBar)
        return vf;
    for (const auto& item : Platform::statusBar().items()) {
        if (!item->isVisible())
            continue;
        const auto f = item->button().frame();
        if (f && f->maxY() >= vf.maxY() - 1 && f->minY() < vf.maxY() && f->minY() > vf.minY() &&
            f->maxX() > vf.minX() && f->minX() < vf.maxX())
            vf.height = f->minY() - vf.y;
    }
    return vf;
}

void FloatingKavoDock::place(QSize size)
{
    if (!screen_ || !panel_ || size.width() <= 2 * margin)
        return;
    const auto c = DockPlacement::compositionFrame(
        size.width() - 2 * margin, size.height() - 2 * margin, toFrame(visibleFrame()), offset());
    placing_ = true;
    panel_->hostIsSizing = true;
    panel_->setFrame({c.x - margin, c.y - margin, c.width + 2 * margin, c.height + 2 * margin});
    panel_->hostIsSizing = false;
    placing_ = false;
}

void FloatingKavoDock::panelMoved()
{
    if (placing_ || !isVisible() || !screen_)
        return;
    const auto composition = panel_->frame().insetBy(margin, margin);
    const auto o = DockPlacement::offsetAfterMove(toFrame(visibleFrame()), toFrame(composition));
    auto& defaults = Platform::userDefaults();
    defaults.setDouble(offsetXKey, o.x);
    defaults.setDouble(offsetYKey, o.y);
}

void FloatingKavoDock::resetPositionForTesting()
{
    Platform::userDefaults().remove(offsetXKey);
    Platform::userDefaults().remove(offsetYKey);
}

namespace {
// With "FLOATING_DIAG": the moment the dock's window is on screen again after being away, on the
// monotonic clock, so the drag-latency benchmark can set it against the drag's start.
class DockExposeStamp final : public QObject {
public:
    explicit DockExposeStamp(QWindow* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        const bool exposed = window_->isExposed();
        if (exposed && !exposed_)
            Platform::process().writeStandardError(
                "FLOATDIAG dock.exposed ms=" +
                QByteArray::number(Platform::clock().monotonicMilliseconds()) + '\n');
        exposed_ = exposed;
        return false;
    }

private:
    QWindow* window_;
    bool exposed_ = false;
};
} // namespace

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
    QPointer<FloatingKavoDock> self(this);
    panel_->cancelHandler = [] {};
    panel_->keyEquivalentHandler = [self](const QKeyEvent& e) {
        return self && self->handleKey(e);
    };
    panel_->keyHandler = [self](const QKeyEvent& e) { return self && self->handleKey(e); };
    panel_->mouseEventHandler = [self](const QMouseEvent& e) {
        return self && self->panelMouse(e);
    };
    panel_->onOutsideResize = [self](const Platform::ScreenRect&, QSize wanted) {
        if (!self || wanted.width() <= 2 * margin)
            return;
        self->lastMeasured_ = wanted;
        if (self->isVisible())
            self->place(wanted);
    };
    if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")) &&
        panel_->windowHandle())
        new DockExposeStamp(panel_->windowHandle());
    connect(panel_.get(), &FloatingPanel::moved, this, &FloatingKavoDock::panelMoved);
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
        if (panel_->isVisible() && !hasItems() && !state_.dragActive())
            dismiss();
    });
}

void FloatingKavoDock::add(const QList<KavoDockItem>& items)
{
    if (!model_)
        return;
    for (const KavoDockItem& item : items)
        model_->add(item);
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
    if (tracking_)
        return false;
    return !panel_ || !panel_->isTracking();
}

QString FloatingKavoDock::sizingDiagnostics() const
{
    const QString measured =
        lastMeasured_
            ? QStringLiteral("(%1, %2)").arg(lastMeasured_->width()).arg(lastMeasured_->height())
            : QStringLiteral("-");
    return QStringLiteral("lastMeasured ") + measured + QStringLiteral(" maxLength ") +
           QString::number(root_ ? root_->maxLength() : 1200);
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

// The status item and the reactions to changes.

bool FloatingKavoDock::isStatusItemShown() const
{
    return statusShown_;
}

void FloatingKavoDock::minimize()
{
    if (!hasItems())
        return;
    state_.setMinimized(true);
    dismiss();
    installStatusItem();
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
    hideStatusItem();
    state_.setMinimized(false);
}

void FloatingKavoDock::installStatusItem()
{
    auto& items = StatusItems::shared();
    const auto role = StatusItems::Role::kavoDock();
    Platform::StatusItem& item = items.make(role, StatusItems::variableLength, true);
    items.setShown(role, true);
    statusShown_ = true;
    if (!statusButtonReady_) {
        statusButtonReady_ = true;
        item.button().setImage(QIcon(Platform::symbolPixmap(
            QStringLiteral("tray.and.arrow.down.fill"), QSize(18, 18), Qt::white)));
        QPointer<FloatingKavoDock> self(this);
        items.setAction(role, [self](Platform::MouseButton) {
            if (self)
                self->restore();
        });
        item.button().setAccessibilityHelp(
            QStringLiteral("Temporarily hold files while moving between apps"));
        // The icon takes drops like the dock zone; the count follows.
        item.button().acceptsDrop = [](const QMimeData& data) {
            if (DragTileRegistry::dragInProgress && !DragTileRegistry::dragSourceZone)
                return false;
            return KavoDockDropReading::canAccept(data);
        };
        item.button().dropped = [self](const QMimeData& data) {
            if (self)
                self->add(KavoDockDrops::items(data));
        };
    }
    updateStatusItem();
}

void FloatingKavoDock::hideStatusItem()
{
    StatusItems::shared().setShown(StatusItems::Role::kavoDock(), false);
    statusShown_ = false;
}

void FloatingKavoDock::updateStatusItem()
{
    const int count = (model_ ? model_->count() : 0) + int(shareItems().size());
    Platform::StatusItem* item = StatusItems::shared().item(StatusItems::Role::kavoDock());
    if (!item || !statusShown_)
        return;
    item->button().setTitle(u' ' + QString::number(count));
    const QString text = DockTexts::statusToolTip(count);
    item->button().setToolTip(text);
    item->button().setAccessibilityLabel(text);
}

void FloatingKavoDock::itemsChanged()
{
    QSet<QUuid> live;
    for (const QUuid& id : allIDs())
        live.insert(id);
    const DockSelectionValue kept =
        DockSelection::pruned({state_.selection(), state_.selectionAnchor()}, live);
    state_.setSelection(kept.selection);
    state_.setSelectionAnchor(kept.anchor);
    if (hasItems()) {
        if (state_.minimized())
            updateStatusItem();
        return;
    }
    const bool keepForUndo = history_.undoCount() > 0 && panel_ && panel_->isKey();
    if (!state_.dragActive() && !keepForUndo)
        dismiss();
    hideStatusItem();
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
        if (!isVisible() && !state_.minimized() && !state_.dragActive() && hasItems()) {
            state_.setMinimized(true);
            dismiss();
            installStatusItem();
        }
        break;
    }
    itemsChanged();
}
