#include "Floating/Pieces/HoverHints.h"

#include "Floating/Pieces/HintCapsule.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/Screens.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString usageHintsKey = QStringLiteral("ui.showUsageHints");

bool containsClosed(const Platform::ScreenRect& rect, Platform::ScreenPoint point)
{
    return point.x >= rect.minX() && point.x <= rect.maxX() && point.y >= rect.minY() &&
           point.y <= rect.maxY();
}

// The one hint window: it never takes the focus, never takes a click and sits above the
// floating panels. The flags the toolkit adds to a tool tip on its own are given here at
// once: added later they make it replace the native window, and the replacement takes clicks
// again, over whatever panel lies below the hint.
class HintWindow final : public QWidget {
public:
    HintWindow()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput | Qt::BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        setFocusPolicy(Qt::NoFocus);
        // Named so that the end-to-end checks find it among the windows.
        setWindowTitle(QStringLiteral("Tolvane hint"));
    }
};

} // namespace

bool HoverHintPointer::restsWithin(const Platform::ScreenRect& area)
{
    return containsClosed(area, Platform::screens().pointerLocation());
}

bool HoverHintPointer::buttonsHeld()
{
    if (!Platform::installed().pointer)
        return false;
    return Platform::pointer().pressedButtons() != Qt::NoButton;
}

HoverHints& HoverHints::shared()
{
    // Never destroyed: its window must not outlive the application object on its own terms.
    static auto* instance = new HoverHints;
    return *instance;
}

void HoverHints::resetSharedForTesting()
{
    auto& hints = shared();
    hints.cancel();
    hints.usageHintsSwitch_ = {};
    hints.showCount_ = 0;
}

HoverHints::HoverHints()
{
    pendingTimer_.setSingleShot(true);
    pendingTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pendingTimer_, &QTimer::timeout, this, [this] {
        tick();
        // A timer may wake a little early for the clock; wait out the rest.
        if (pendingDeadline_)
            armPendingTimer();
    });
    watchdogTimer_.setInterval(watchdogMilliseconds);
    connect(&watchdogTimer_, &QTimer::timeout, this, &HoverHints::tick);
}

void HoverHints::setUsageHintsSwitch(std::function<bool()> isOn)
{
    usageHintsSwitch_ = std::move(isOn);
}

bool HoverHints::usageHintsOn() const
{
    if (usageHintsSwitch_)
        return usageHintsSwitch_();
    if (!Platform::installed().defaults)
        return true;
    return Platform::userDefaults().optionalBool(usageHintsKey).value_or(true);
}

void HoverHints::hover(const QUuid& id, const QString& text, const std::optional<QString>& shortcut,
                       Anchor anchor)
{
    cancel();
    if (!usageHintsOn())
        return;
    owner_ = id;
    text_ = text;
    shortcut_ = shortcut;
    anchor_ = std::move(anchor);
    installMonitors();
    const qint64 now = Platform::clock().monotonicMilliseconds();
    pendingStart_ = now;
    pendingDeadline_ = now + delayMilliseconds;
    armPendingTimer();
}

void HoverHints::armPendingTimer()
{
    if (!pendingDeadline_)
        return;
    const qint64 remaining = *pendingDeadline_ - Platform::clock().monotonicMilliseconds();
    pendingTimer_.start(static_cast<int>(std::clamp<qint64>(remaining, 1, delayMilliseconds)));
}

void HoverHints::leave(const QUuid& id)
{
    if (owner_ == id)
        cancel();
}

void HoverHints::cancel()
{
    pendingTimer_.stop();
    pendingStart_.reset();
    pendingDeadline_.reset();
    owner_.reset();
    anchor_ = {};
    shownText_.reset();
    if (panel_)
        panel_->hide();
    watchdogTimer_.stop();
    watchdogDue_.reset();
    watchdogLast_.reset();
    removeMonitors();
}

void HoverHints::tick()
{
    const qint64 now = Platform::clock().monotonicMilliseconds();
    // A clock that went back (only a simulated one can) counts as having waited long enough.
    if (pendingDeadline_ && (now >= *pendingDeadline_ || now < *pendingStart_))
        runDelayedShow();
    if (watchdogDue_ && (now >= *watchdogDue_ || now < *watchdogLast_)) {
        watchdogLast_ = now;
        watchdogDue_ = now + watchdogMilliseconds;
        watchOnce();
    }
}

void HoverHints::runDelayedShow()
{
    pendingTimer_.stop();
    pendingStart_.reset();
    pendingDeadline_.reset();
    // Held back: the owner and the monitors stay until the pointer leaves or something ends
    // the hint; no second attempt is made while the pointer stays.
    if (HoverHintPointer::current().buttonsHeld() || !usageHintsOn() || !anchor_)
        return;
    const auto rect = anchor_();
    if (!rect)
        return;
    show(text_, shortcut_, *rect);
    const qint64 now = Platform::clock().monotonicMilliseconds();
    watchdogLast_ = now;
    watchdogDue_ = now + watchdogMilliseconds;
    watchdogTimer_.start();
}

void HoverHints::watchOnce()
{
    const auto rect = anchor_ ? anchor_() : std::nullopt;
    if (!rect) {
        cancel();
        return;
    }
    if (!HoverHintPointer::current().restsWithin(rect->insetBy(-drift, -drift)))
        cancel();
}

void HoverHints::show(const QString& text, const std::optional<QString>& shortcut,
                      const Platform::ScreenRect& below)
{
    if (!panel_)
        panel_ = new HintWindow;
    // A fresh capsule for every hint; the window stays.
    for (auto* old : panel_->findChildren<HintCapsule*>(Qt::FindDirectChildrenOnly))
        delete old;
    auto* capsule = new HintCapsule(text, shortcut, panel_);
    const QSize fitting = capsule->sizeHint();
    const auto area = screen(below);
    const auto frame = placement({double(fitting.width()), double(fitting.height())}, below, area);
    const QRectF qtFrame =
        Platform::ScreenSpace::toQt(frame, Platform::screens().primaryQtGeometry());
    panel_->setGeometry(qtFrame.toAlignedRect());
    capsule->setGeometry(0, 0, int(frame.width), int(frame.height));
    capsule->show();
    panel_->show();
    shownText_ = text;
    ++showCount_;
}

Platform::ScreenRect HoverHints::screen(const Platform::ScreenRect& containing)
{
    const Platform::ScreenPoint mid{containing.midX(), containing.midY()};
    if (!Platform::installed().screens)
        return containing;
    const auto screens = Platform::screens().screens();
    if (screens.isEmpty())
        return containing;
    auto chosen = screens.first();
    for (const auto& s : screens) {
        if (s.frame.contains(mid)) {
            chosen = s;
            break;
        }
    }
    return chosen.visibleFrame.contains(mid) ? chosen.visibleFrame : chosen.frame;
}

Platform::ScreenRect HoverHints::placement(Platform::ScreenSize size,
                                           const Platform::ScreenRect& anchor,
                                           const Platform::ScreenRect& screen)
{
    const double w = size.width;
    const double h = size.height;
    double y = anchor.minY() - margin - h;
    if (y < screen.minY() + margin)
        y = anchor.maxY() + margin;
    y = std::min(y, screen.maxY() - margin - h);
    double x = anchor.midX() - w / 2;
    if (x <= screen.minX() + margin)
        x = screen.minX() + margin;
    x = std::min(x, screen.maxX() - margin - w);
    const double left = std::floor(x);
    const double bottom = std::floor(y);
    return {left, bottom, std::ceil(x + w) - left, std::ceil(y + h) - bottom};
}

void HoverHints::installMonitors()
{
    if (localMonitorInstalled_)
        return;
    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        localMonitorInstalled_ = true;
    }
    if (Platform::installed().statusBar) {
        globalMonitor_ = Platform::statusBar().addGlobalMouseDownMonitor(
            [this](Platform::MouseButton) { cancel(); });
    }
}

void HoverHints::removeMonitors()
{
    if (localMonitorInstalled_) {
        if (auto* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        localMonitorInstalled_ = false;
    }
    if (globalMonitor_) {
        if (Platform::installed().statusBar)
            Platform::statusBar().removeGlobalMouseDownMonitor(*globalMonitor_);
        globalMonitor_.reset();
    }
}

bool HoverHints::eventFilter(QObject*, QEvent* event)
{
    // The local monitor: it ends the hint and lets the event go on to its target.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        cancel();
        break;
    case QEvent::MouseMove: {
        const auto buttons = static_cast<QMouseEvent*>(event)->buttons();
        if (buttons & (Qt::LeftButton | Qt::RightButton))
            cancel();
        break;
    }
    default:
        break;
    }
    return false;
}

HoverHints::Anchor hintAnchor(QWidget* widget)
{
    QPointer<QWidget> guarded(widget);
    return [guarded]() -> std::optional<Platform::ScreenRect> {
        if (!guarded || !guarded->window() || !guarded->window()->isVisible() ||
            !guarded->isVisible())
            return std::nullopt;
        const QRectF global(QPointF(guarded->mapToGlobal(QPoint(0, 0))), QSizeF(guarded->size()));
        return Platform::ScreenSpace::fromQt(global, Platform::screens().primaryQtGeometry());
    };
}

namespace {

// What `hoverHint` attaches to a control: its owner id and the crossings it turns into
// requests. It lives as the control's child, so it goes with the control.
class HoverHintModifier final : public QObject {
public:
    HoverHintModifier(QWidget* control, QString text, std::optional<QString> shortcut)
        : QObject(control), control_(control), text_(std::move(text)),
          shortcut_(std::move(shortcut)), id_(QUuid::createUuid())
    {
        control->installEventFilter(this);
        control->setAccessibleDescription(text_);
    }
    ~HoverHintModifier() override { HoverHints::shared().leave(id_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != control_)
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            HoverHints::shared().hover(id_, text_, shortcut_, hintAnchor(control_));
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            HoverHints::shared().leave(id_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* control_;
    QString text_;
    std::optional<QString> shortcut_;
    QUuid id_;
};

} // namespace

void hoverHint(QWidget* control, const QString& text, const std::optional<QString>& shortcut)
{
    if (control)
        new HoverHintModifier(control, text, shortcut);
}
