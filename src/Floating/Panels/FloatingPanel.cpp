#include "Floating/Panels/FloatingPanel.h"

#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingRest.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/Spaces.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {
QRectF primary()
{
    return Platform::screens().primaryQtGeometry();
}

bool isMouseDown(const QEvent* e)
{
    return e->type() == QEvent::MouseButtonPress;
}

bool isLeft(const QMouseEvent* e)
{
    return e->button() == Qt::LeftButton;
}

bool isLeftDrag(const QEvent* e)
{
    return e->type() == QEvent::MouseMove &&
           (static_cast<const QMouseEvent*>(e)->buttons() & Qt::LeftButton);
}

QString point(QPointF p)
{
    using Platform::ScreenSpace::number;
    return QStringLiteral("(%1, %2)").arg(number(p.x()), number(p.y()));
}
} // namespace

FloatingPanel::FloatingPanel(QSize size, QWidget* host, std::shared_ptr<FloatingHitRegions> regions,
                             bool movable)
    : regions_(regions ? std::move(regions) : std::make_shared<FloatingHitRegions>()),
      content_(host), movable_(movable)
{
    auto& panels = Platform::panelWindows();
    panels.prepare(this, FloatingLayers::level(FloatingLayer::collections));
    // Nothing shows before the views register their plates.
    panels.setPlateRegion(this, QRegion());
    // Without a compositor the window's own background shows under the translucent plates.
    FloatingStyle::followAppearance(this);
    connect(&panels, &Platform::PanelWindows::becameKey, this, [this](QWidget* window) {
        if (window == this)
            endStepAside();
    });
    if (host) {
        host->setParent(this);
        host->setGeometry(0, 0, size.width(), size.height());
        host->show();
        lastContentSize_ = host->sizeHint();
    }
    resize(size);
    create();
    if (windowHandle())
        windowHandle()->installEventFilter(this);
}

FloatingPanel::~FloatingPanel()
{
    stopTracking();
    FloatingRest::shared().panelHidden(this);
}

FloatingPanel* FloatingPanel::of(const QWidget* widget)
{
    return widget ? qobject_cast<FloatingPanel*>(widget->window()) : nullptr;
}

bool FloatingPanel::diagnostics()
{
    return Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")).has_value();
}

void FloatingPanel::diagnose(const QByteArray& line) const
{
    Platform::process().writeStandardError("FLOATDIAG " + windowTitle().toUtf8() + ' ' + line +
                                           '\n');
}

// Window state

Platform::ScreenRect FloatingPanel::frame() const
{
    return Platform::ScreenSpace::fromQt(QRectF(geometry()), primary());
}

bool FloatingPanel::isOwnerFrame(const Platform::ScreenRect& frame) const
{
    return ownerFrames_.contains(frame);
}

void FloatingPanel::setFrame(const Platform::ScreenRect& newFrame, bool display)
{
    const Platform::ScreenRect old = frame();
    const bool sameOrigin = newFrame.x == old.x && newFrame.y == old.y;
    const bool sameSize = newFrame.width == old.width && newFrame.height == old.height;
    // A content view that settles by a point or less at the same place makes the window
    // jitter; only the owner may make such a change.
    if (!hostIsSizing && sameOrigin && !sameSize && std::fabs(newFrame.width - old.width) <= 1 &&
        std::fabs(newFrame.height - old.height) <= 1)
        return;

    const bool ownerSizing = hostIsSizing;
    const QRectF q = Platform::ScreenSpace::toQt(newFrame, primary());
    applyingFrame_ = true;
    setGeometry(QRect(qRound(q.x()), qRound(q.y()), qRound(q.width()), qRound(q.height())));
    applyingFrame_ = false;
    if (ownerSizing) {
        // An animated move sets a frame per step; the reports of the last few are what can lag.
        constexpr int kept = 64;
        ownerFrames_.append(frame());
        if (ownerFrames_.size() > kept)
            ownerFrames_.removeFirst();
    }
    // A move keeps the picture; a new size is painted anew by the window system's expose.
    if (display && !sameSize)
        update();
    if (ownerSizing || sameSize || !onOutsideResize)
        return;
    ++outsideResizes_;
    const QSize newSize(qRound(newFrame.width), qRound(newFrame.height));
    QTimer::singleShot(0, this, [this, old, newSize] {
        if (onOutsideResize)
            onOutsideResize(old, newSize);
    });
}

int FloatingPanel::level() const
{
    return Platform::panelWindows().level(this);
}

void FloatingPanel::setLevel(int newLevel)
{
    Platform::panelWindows().setLevel(this, newLevel);
}

bool FloatingPanel::isKey() const
{
    return Platform::panelWindows().isKey(this);
}

bool FloatingPanel::canBecomeKey() const
{
    if (keyRequested_ || isKey())
        return true;
    return currentEvent_ &&
           (isMouseDown(currentEvent_) || currentEvent_->type() == QEvent::KeyPress);
}

bool FloatingPanel::ignoresMouseEvents() const
{
    return Platform::panelWindows().ignoresMouseEvents(this);
}

bool FloatingPanel::isOnActiveSpace() const
{
    return Platform::spaces().isOnActiveSpace(this);
}

void FloatingPanel::setHoldsMouse(bool holds)
{
    holdsMouse_ = holds;
    if (holds)
        Platform::panelWindows().setIgnoresMouseEvents(this, false);
    else
        updateMouseCapture();
}

void FloatingPanel::stepAside()
{
    if (!levelBeforeStepAside_)
        levelBeforeStepAside_ = level();
    setLevel(0);
}

void FloatingPanel::endStepAside()
{
    if (!levelBeforeStepAside_)
        return;
    const int restored = *levelBeforeStepAside_;
    levelBeforeStepAside_.reset();
    setLevel(restored);
}

void FloatingPanel::requestKey(bool openedByUser)
{
    keyRequested_ = true;
    if (canBecomeKey())
        Platform::panelWindows().requestKey(this, openedByUser || userInputsInRouting_ > 0);
    keyRequested_ = false;
}

void FloatingPanel::cancelOperation()
{
    if (cancelHandler)
        cancelHandler();
}

// Ordering and tracking

void FloatingPanel::orderFrontRegardless()
{
    showOnActiveSpace();
    Platform::panelWindows().orderFront(this);
    startTracking();
}

void FloatingPanel::orderFrontAsked()
{
    showOnActiveSpace();
    Platform::panelWindows().orderFrontAsked(this, FloatingLayers::level(FloatingLayer::lists));
    startTracking();
}

void FloatingPanel::showOnActiveSpace()
{
    if (!isVisible()) {
        Platform::spaces().moveToActiveSpace(this);
        show();
        // Every view shown with the window asked to be painted again later; the window's first
        // expose paints all of it, so those asks would only paint the same frame twice.
        QCoreApplication::removePostedEvents(this, QEvent::UpdateLater);
        for (QWidget* view : findChildren<QWidget*>())
            QCoreApplication::removePostedEvents(view, QEvent::UpdateLater);
    }
}

void FloatingPanel::orderOut()
{
    hide();
    stopTracking();
}

void FloatingPanel::startTracking()
{
    // Capture follows the pointer's moves and button changes (heard at most once per display
    // frame) and the panel's own changes of place, size and content; nothing runs while both
    // are still.
    if (moveMonitors_.empty()) {
        auto& pointer = Platform::pointer();
        QPointer<FloatingPanel> guard(this);
        auto update = [guard] {
            if (guard)
                guard->updateMouseCapture();
        };
        moveMonitors_.push_back(pointer.addGlobalMoveMonitor(update));
        moveMonitors_.push_back(pointer.addLocalMoveMonitor(update));
    }
    setMouseTracking(true);
    updateMouseCapture();
}

void FloatingPanel::stopTracking()
{
    if (!moveMonitors_.empty() && Platform::installed().pointer) {
        for (int token : moveMonitors_)
            Platform::pointer().removeMonitor(token);
    }
    moveMonitors_.clear();
}

void FloatingPanel::syncClickableRegion()
{
    if (!content_ || regions_->shapes == clickableShapes_)
        return;
    clickableShapes_ = regions_->shapes;
    const QRegion region = regions_->region();
    auto& panels = Platform::panelWindows();
    panels.setClickableRegion(this, region);
    panels.setPlateRegion(this, regions_->paintedRegion());
}

void FloatingPanel::updateMouseCapture()
{
    auto& panels = Platform::panelWindows();
    // Even while the panel lets clicks through, the window system hands it a press on a
    // region: a press that comes with the move onto it is not lost to the sampled capture.
    syncClickableRegion();
    if (holdsMouse_) {
        if (panels.ignoresMouseEvents(this))
            panels.setIgnoresMouseEvents(this, false);
        return;
    }
    // Capture never changes in the middle of a press.
    if (Platform::pointer().pressedButtons() != Qt::NoButton)
        return;
    const bool ignoring = panels.ignoresMouseEvents(this);
    if (content_) {
        const QPointF global =
            Platform::ScreenSpace::toQt(Platform::screens().pointerLocation(), primary());
        const bool inside = regions_->contains(mapFromGlobal(global));
        if (inside != ignoring)
            return;
        panels.setIgnoresMouseEvents(this, !inside);
    } else {
        if (!ignoring)
            return;
        panels.setIgnoresMouseEvents(this, false);
    }
    if (diagnostics())
        diagnose(QByteArrayLiteral("capture=") +
                 (panels.ignoresMouseEvents(this) ? "false" : "true"));
}

// Events

bool FloatingPanel::sendEvent(QEvent* event)
{
    if (!windowHandle())
        return false;
    lastDelivered_ = true;
    QCoreApplication::sendEvent(windowHandle(), event);
    return lastDelivered_;
}

bool FloatingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != windowHandle() || inDelivery_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    const QEvent* outer = currentEvent_;
    currentEvent_ = event;
    const bool byUser = event->type() == QEvent::MouseButtonPress ||
                        event->type() == QEvent::MouseButtonRelease ||
                        event->type() == QEvent::KeyPress;
    userInputsInRouting_ += byUser ? 1 : 0;
    const bool delivered = route(event) == Route::deliver && deliver(event);
    userInputsInRouting_ -= byUser ? 1 : 0;
    currentEvent_ = outer;
    lastDelivered_ = delivered;
    return true; // delivered by `deliver` itself, or dropped
}

FloatingPanel::Route FloatingPanel::route(QEvent* event)
{
    const auto type = event->type();
    auto* mouse = type == QEvent::KeyPress ? nullptr : static_cast<QMouseEvent*>(event);
    const bool leftDown = mouse && type == QEvent::MouseButtonPress && isLeft(mouse);
    const bool leftUp = mouse && type == QEvent::MouseButtonRelease && isLeft(mouse);

    if (leftDown)
        endStepAside();

    if (diagnostics() && (leftDown || leftUp || type == QEvent::KeyPress)) {
        const QPointF at = mouse ? mouse->position()
                                 : QPointF(mapFromGlobal(Platform::ScreenSpace::toQt(
                                       Platform::screens().pointerLocation(), primary())));
        const char* what = leftDown ? "down" : leftUp ? "up" : "key";
        diagnose(QByteArray(what) + " at " + point(at).toUtf8() +
                 " isKey=" + (isKey() ? "true" : "false"));
    }

    switch (type) {
    case QEvent::MouseButtonPress: {
        if (content_ && !regions_->contains(mouse->position())) {
            // The rest of this click is dropped too, and the pointer's next move lets the
            // clicks through again.
            swallowingClick_ = true;
            updateMouseCapture();
            return Route::drop;
        }
        // A press is the user's own act, as a shortcut is: the panel comes above every tool's
        // panel, whatever their tiers. Kept to its tier, a tool of a lower one would fall back
        // under the tool that covered it while it keeps the keyboard the press gives it.
        orderFrontAsked();
        if (defersFirstClick && isLeft(mouse) && !isKey() && !replayingClick_) {
            requestKey();
            // The window system may hand over the keyboard a moment later (X11 does): the
            // click is kept once the panel may take it, not only once it holds it.
            if (isKey() || canBecomeKey()) {
                deferredClick_.emplace();
                deferredClick_->emplace_back(*mouse);
                QTimer::singleShot(replayDelayMilliseconds, this,
                                   &FloatingPanel::replayDeferredClick);
                return Route::drop;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const bool held = leftUp || isLeftDrag(event);
        if (type == QEvent::MouseMove && !held && !swallowingClick_)
            break; // a plain move
        if (deferredClick_ && !replayingClick_ && held) {
            deferredClick_->emplace_back(*mouse);
            return Route::drop;
        }
        if (swallowingClick_) {
            if (type == QEvent::MouseButtonRelease)
                swallowingClick_ = false;
            return Route::drop;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (swallowingClick_ || (deferredClick_ && !replayingClick_))
            return Route::drop;
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyEquivalentHandler && isKey() && (key->modifiers() & Qt::ControlModifier) &&
            keyEquivalentHandler(*key))
            return Route::drop;
        if (keyHandlerFirst && keyHandler) {
            // A text field keeps keys only while the user gave it the focus by a click.
            if (isTextFieldFocused() && !textFocusedByClick_ && focusWidget())
                focusWidget()->clearFocus();
            if (!isTextFieldFocused() && keyHandler(*key))
                return Route::drop;
        }
        break;
    }
    default:
        break;
    }

    if (mouse && mouseEventHandler && (leftDown || leftUp || isLeftDrag(event)) &&
        mouseEventHandler(*mouse))
        return Route::drop;
    return Route::deliver;
}

bool FloatingPanel::deliver(QEvent* event)
{
    const auto type = event->type();
    const bool leftDown =
        type == QEvent::MouseButtonPress && isLeft(static_cast<QMouseEvent*>(event));
    const bool leftUp =
        type == QEvent::MouseButtonRelease && isLeft(static_cast<QMouseEvent*>(event));
    // A click in a panel makes it key, as the window system would for a window that may
    // become key.
    if (leftDown && !isKey() && canBecomeKey())
        Platform::panelWindows().requestKey(this, true);
    inDelivery_ = true;
    QCoreApplication::sendEvent(windowHandle(), event);
    inDelivery_ = false;
    if (leftDown || leftUp)
        textFocusedByClick_ = isTextFieldFocused();
    return true;
}

void FloatingPanel::replayDeferredClick()
{
    if (!deferredClick_)
        return;
    auto events = std::move(*deferredClick_);
    deferredClick_.reset();
    if (events.empty() || !isVisible())
        return;
    ++replayedFirstClicks_;
    replayingClick_ = true;
    for (const HeldMouse& held : events)
        sendEvent(held.make().get());
    replayingClick_ = false;
}

FloatingPanel::HeldMouse::HeldMouse(const QMouseEvent& event)
    : type(event.type()), position(event.position()), scenePosition(event.scenePosition()),
      globalPosition(event.globalPosition()), button(event.button()), buttons(event.buttons()),
      modifiers(event.modifiers()), device(event.pointingDevice()), timestamp(event.timestamp())
{}

std::unique_ptr<QMouseEvent> FloatingPanel::HeldMouse::make() const
{
    auto event = std::make_unique<QMouseEvent>(type, position, scenePosition, globalPosition,
                                               button, buttons, modifiers, device);
    event->setTimestamp(timestamp);
    return event;
}

bool FloatingPanel::isTextFieldFocused() const
{
    QWidget* focus = focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        return true;
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return !text->isReadOnly();
    return false;
}

void FloatingPanel::keyPressEvent(QKeyEvent* event)
{
    // A key no view took.
    if (keyHandler && keyHandler(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelOperation();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FloatingPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        if (content_) {
            const QSize wanted = content_->sizeHint();
            if (wanted.isValid() && wanted != lastContentSize_) {
                lastContentSize_ = wanted;
                emit contentSizeChanged(wanted);
            }
        }
        break;
    case QEvent::Move:
        emit moved();
        break;
    case QEvent::Show:
        FloatingRest::shared().panelShown(this);
        break;
    case QEvent::Hide:
        FloatingRest::shared().panelHidden(this);
        break;
    default:
        break;
    }
    const bool handled = QWidget::event(event);
    // A region can come or go under a still pointer: its view moves, grows or repaints. The
    // pointer is asked once for all the moves, sizes and frames of one turn of the event loop:
    // each ask waits for the window server, and a panel laid out anew has a run of them.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::UpdateRequest:
        if (isTracking() && !captureQueued_) {
            captureQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    captureQueued_ = false;
                    if (isTracking())
                        updateMouseCapture();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return handled;
}

void FloatingPanel::resizeEvent(QResizeEvent* event)
{
    if (content_)
        content_->setGeometry(rect());
    QWidget::resizeEvent(event);
}
