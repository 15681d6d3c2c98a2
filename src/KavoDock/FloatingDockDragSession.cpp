#include "KavoDock/FloatingDockDragSession.h"

#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockHost.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/StatusBar.h"

#include <QLabel>
#include <QPointer>

namespace {
QString flag(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

FloatingDockDragSession::FloatingDockDragSession(FloatingKavoDock& dock) : dock_(dock)
{
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, &dock, [this] { settleTick(); });
}

FloatingDockDragSession::~FloatingDockDragSession() = default;

void FloatingDockDragSession::started()
{
    KavoDockInput& input = KavoDockInput::current();
    const KavoDockDragOffer offer = input.dragOffer();
    if (DragTileRegistry::dragInProgress && !DragTileRegistry::dragSourceZone)
        return;
    FloatingDockState& state = dock_.state();
    const KavoDockModel* model = dock_.model();
    const bool enabled = model && model->isEnabled();
    const bool buttonDown = input.leftButtonDown();
    const auto text = input.dragText();
    const bool shelfDrag = text && KavoDockHost::current().isInternalShelfDrag(*text);
    if (!(enabled && buttonDown && offer.supported && !shelfDrag && !state.dragActive())) {
        dock_.log(QStringLiteral("drag noticed, ignored (enabled: %1, button down: %2, "
                                 "supported: %3, already active: %4)")
                      .arg(flag(enabled), flag(buttonDown), flag(offer.supported && !shelfDrag),
                           flag(state.dragActive())));
        return;
    }
    state.setDragActive(true);
    state.setNear(false);
    itemsAtStart_ = dock_.heldCount();
    minimizedAtStart_ = state.minimized();
    settle_.stop();
    const QStringList names = offer.types.value_or(QStringList());
    dock_.log(QStringLiteral("drag started: showing Kavo Dock (types: %1)")
                  .arg(names.isEmpty() ? QStringLiteral("-")
                                       : names.mid(0, 4).join(QStringLiteral(", "))));
    dock_.show();
    if (FloatingPanel* panel = dock_.panel()) {
        panel->setLevel(FloatingKavoDock::draggingLevel);
        panel->setHoldsMouse(true);
        panel->orderFrontRegardless();
        panel->startTracking();
    }
    // Event-driven tracking: the pointer's moves tell "near", the button's release ends it.
    stopWatch();
    tracking_ = true;
    QPointer<FloatingKavoDock> self(&dock_);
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
    track();
}

void FloatingDockDragSession::stopWatch()
{
    if (mouseUpToken_ && Platform::installed().statusBar)
        Platform::statusBar().removeGlobalMouseUpMonitor(mouseUpToken_);
    if (moveToken_ && Platform::installed().pointer)
        Platform::pointer().removeMonitor(moveToken_);
    mouseUpToken_ = 0;
    moveToken_ = 0;
    tracking_ = false;
}

void FloatingDockDragSession::stop()
{
    stopWatch();
    settle_.stop();
}

void FloatingDockDragSession::track(std::optional<bool> buttonDown)
{
    if (!tracking_)
        return;
    KavoDockInput& input = KavoDockInput::current();
    FloatingDockState& state = dock_.state();
    const bool down = buttonDown.value_or(input.leftButtonDown());
    if (down) {
        const auto frame = dock_.compositionFrame();
        const double near = FloatingKavoDock::nearDistance;
        state.setNear(frame && frame->insetBy(-near, -near).contains(input.pointer()));
        return;
    }
    if (state.targeted() || state.targetedShare())
        state.setDropPending(true);
    ended();
}

void FloatingDockDragSession::ended()
{
    const KavoDockModel* model = dock_.model();
    dock_.log(QStringLiteral("drag ended (open: %1, items: %2)")
                  .arg(flag(dock_.isVisible()))
                  .arg(model ? model->count() : 0));
    stopWatch();
    FloatingDockState& state = dock_.state();
    state.setDragActive(false);
    state.setTargeted(false);
    state.setTargetedShare(false);
    state.setNear(false);
    if (FloatingPanel* panel = dock_.panel()) {
        panel->setLevel(FloatingKavoDock::restingLevel);
        panel->setHoldsMouse(false);
        panel->updateMouseCapture();
    }
    settleSteps_ = 0;
    settle_.start(FloatingKavoDock::settleMilliseconds);
}

void FloatingDockDragSession::settleTick()
{
    settle_.stop();
    FloatingDockState& state = dock_.state();
    if (state.dropPending() && settleSteps_ < FloatingKavoDock::dropWaitSteps) {
        ++settleSteps_;
        settle_.start(FloatingKavoDock::dropWaitMilliseconds);
        return;
    }
    // A drop still read from its source keeps the dock up: it shows the card, or says why not.
    if (dock_.root() && dock_.root()->dropView() && dock_.root()->dropView()->isReading()) {
        settle_.start(FloatingKavoDock::dropWaitMilliseconds);
        return;
    }
    state.setDropPending(false);
    if (state.dragActive())
        return;
    // A dock that holds nothing goes, unless it still says why a drop was refused: it goes
    // when that line does. What is being shared counts as held: its card is on the way.
    if (dock_.heldCount() == 0) {
        if (!dock_.root() || !dock_.root()->notice()->isVisible())
            dock_.dismiss();
    } else if (minimizedAtStart_ && dock_.heldCount() == itemsAtStart_) {
        dock_.minimize();
    }
}
