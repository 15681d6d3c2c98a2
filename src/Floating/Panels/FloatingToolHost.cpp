#include "Floating/Panels/FloatingToolHost.h"

#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingPlacement.h"
#include "Floating/Panels/FloatingShowSignal.h"
#include "Floating/Panels/FloatingSpaces.h"
#include "Floating/Panels/FloatingToolFrames.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/Panels/FloatingToolThemed.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/DisplaySleep.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Spaces.h"
#include "Platform/WindowList.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>

using Platform::ScreenRect;

namespace {
constexpr double margin = FloatingToolHost::contentMargin;
constexpr double inset = 16;
constexpr double lengthReserve = 32;

int panelLevel(FloatingToolID tool)
{
    switch (tool) {
    case FloatingToolID::worldClock:
    case FloatingToolID::weatherCalendar:
        return FloatingLayers::level(FloatingLayer::collections);
    case FloatingToolID::desktop:
    case FloatingToolID::kavoLaunch:
    case FloatingToolID::clipboard:
    case FloatingToolID::kavoList:
        return FloatingLayers::level(FloatingLayer::lists);
    default:
        break;
    }
    return FloatingLayers::level(FloatingLayer::utilities);
}

bool defersFirstClick(FloatingToolID tool)
{
    return tool == FloatingToolID::desktop || tool == FloatingToolID::kavoLaunch ||
           tool == FloatingToolID::clipboard;
}

ScreenRect contentOf(const ScreenRect& panelFrame)
{
    return panelFrame.insetBy(margin, margin);
}

bool containsRect(const ScreenRect& outer, const ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

ScreenRect interpolate(const ScreenRect& a, const ScreenRect& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

QEasingCurve easeInEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
    return curve;
}
} // namespace

FloatingShowSignal& FloatingShowSignal::shared()
{
    static FloatingShowSignal signal;
    return signal;
}

FloatingToolHost::FloatingToolHost(FloatingToolID tool, QObject* parent)
    : QObject(parent), tool_(tool)
{}

FloatingToolHost::~FloatingToolHost()
{
    for (const auto& panel : made_)
        delete panel.data();
}

const std::shared_ptr<FloatingHitRegions>& FloatingToolHost::noRegions()
{
    static const auto regions = std::make_shared<FloatingHitRegions>();
    return regions;
}

FloatingToolHost* FloatingToolHost::of(const QWidget* widget)
{
    auto* panel = FloatingPanel::of(widget);
    if (!panel)
        return nullptr;
    return qobject_cast<FloatingToolHost*>(panel->property("floatingToolHost").value<QObject*>());
}

QList<FloatingPanel*> FloatingToolHost::allPanels() const
{
    QList<FloatingPanel*> panels;
    if (panel_)
        panels.append(panel_);
    for (const auto& p : elsewhere_) {
        if (p)
            panels.append(p);
    }
    return panels;
}

const std::shared_ptr<FloatingHitRegions>& FloatingToolHost::regions() const
{
    return panel_ ? panel_->sharedRegions() : noRegions();
}

bool FloatingToolHost::opensOverFullScreen() const
{
    return tool_ == FloatingToolID::clipboard || tool_ == FloatingToolID::kavoList;
}

bool FloatingToolHost::displayAsleep()
{
    return Platform::displaySleep().isMainDisplayAsleep();
}

bool FloatingToolHost::fades()
{
    // Without a compositor a window's opacity is never drawn: a fade would only delay the
    // change the user waits for.
    return !displayAsleep() && Platform::panelWindows().isCompositing();
}

bool FloatingToolSpaces::isOnActiveSpace(const QWidget* window) const
{
    return Platform::spaces().isOnActiveSpace(window);
}

bool FloatingToolHost::isOnActiveSpace(const QWidget* window) const
{
    return FloatingToolSpaces::current().isOnActiveSpace(window);
}

bool FloatingToolHost::isVisible() const
{
    return panel_ && panel_->isVisible() && !isClosing_ && isOnActiveSpace(panel_);
}

std::optional<ScreenRect> FloatingToolHost::compositionFrame() const
{
    if (!panel_)
        return std::nullopt;
    return contentOf(panel_->frame());
}

// Showing and closing

void FloatingToolHost::spaceChanged()
{
    if (!pendingShow_)
        return;
    if (FloatingSpaces::activeSpaceIsFullScreen())
        return; // still in front: keep waiting
    pendingShow_ = false;
    show();
}

void FloatingToolHost::show()
{
    if (FloatingSpaces::activeSpaceIsFullScreen() && !opensOverFullScreen()) {
        pendingShow_ = true;
        if (!spaceObserver_) {
            spaceObserver_ = true;
            connect(&Platform::spaces(), &Platform::Spaces::activeSpaceChanged, this,
                    &FloatingToolHost::spaceChanged);
        }
        return;
    }
    pendingShow_ = false;
    adoptCurrentSpace();
    if (!panel_) {
        panel_ = makePanel();
    }
    FloatingPanel* panel = panel_;
    if (!panel->isVisible() || isClosing_) {
        isClosing_ = false;
        if (fade_)
            fade_->stop();
        // The content may have changed size while the panel was hidden.
        if (auto* content = panel->contentView(); content && !panel->isVisible()) {
            const QSize wanted = content->sizeHint();
            if (wanted.isValid() && wanted != panel->size()) {
                const ScreenRect f = panel->frame();
                panel->hostIsSizing = true;
                panel->setFrame({f.x, f.y, double(wanted.width()), double(wanted.height())});
                panel->hostIsSizing = false;
            }
        }
        place(panel, FloatingToolSettings::screenWithPointer(), false,
              FloatingToolIDs::avoidsCollisions(tool_));
        panel->setAlphaValue(fades() ? 0 : 1);
    }
    orderFront(panel);
    panel->requestKey(userOpenings_ > 0);
    ++showCount_;
    FloatingShowSignal::shared().bump(tool_);
    if (!FloatingToolIDs::isUtility(tool_))
        reanchorOthers();
    if (!fades()) {
        if (fade_)
            fade_->stop();
        panel->setAlphaValue(1);
    } else {
        fade(1, fadeInMilliseconds, {});
    }
    FloatingToolFrames::announce();
}

void FloatingToolHost::close()
{
    pendingShow_ = false;
    if (beforeClose)
        beforeClose();
    adoptCurrentSpace();
    if (!panel_ || !panel_->isVisible() || isClosing_)
        return;
    if (!fades()) {
        if (fade_)
            fade_->stop();
        panel_->orderOut();
        panel_->setAlphaValue(1);
        if (!FloatingToolIDs::isUtility(tool_))
            reanchorOthers();
        FloatingToolFrames::announce();
        return;
    }
    isClosing_ = true;
    FloatingToolFrames::announce();
    // Keys typed while it fades out belong to the window the user goes back to.
    Platform::panelWindows().handKeyBack(panel_);
    QPointer<FloatingPanel> closing = panel_.data();
    fade(0, fadeOutMilliseconds, [this, closing] {
        // A show during the fade cleared the flag: the panel stays.
        if (!isClosing_ || !closing)
            return;
        isClosing_ = false;
        closing->orderOut();
        closing->setAlphaValue(1);
        if (!FloatingToolIDs::isUtility(tool_))
            reanchorOthers();
        FloatingToolFrames::announce();
    });
}

void FloatingToolHost::fade(double to, int milliseconds, std::function<void()> done)
{
    if (fade_)
        fade_->stop();
    FloatingPanel* panel = panel_;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(panel->alphaValue());
    animation->setEndValue(to);
    animation->setDuration(milliseconds);
    QPointer<FloatingPanel> target(panel);
    connect(animation, &QVariantAnimation::valueChanged, this, [target](const QVariant& value) {
        if (target)
            target->setAlphaValue(value.toDouble());
    });
    connect(animation, &QVariantAnimation::finished, this, [done = std::move(done)] {
        if (done)
            done();
    });
    fade_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FloatingToolHost::bringForward()
{
    if (!isVisible())
        return;
    orderFront(panel_);
    panel_->requestKey(userOpenings_ > 0);
}

void FloatingToolHost::orderFront(FloatingPanel* panel)
{
    // What the user asks for comes above the other tools; what shows by itself keeps to its tier.
    if (userOpenings_ > 0)
        panel->orderFrontAsked();
    else
        panel->orderFrontRegardless();
}

bool FloatingToolHost::hidesWhenAskedAgain() const
{
    if (!isVisible() || !isFrontmost())
        return false;
    // Another tool's panel holds the keyboard (a tool opened after this one): asking again
    // gives this tool the keyboard, for the user's next keys go where they asked. A window of
    // this tool's own (its event editor) counts as the tool.
    const QWindow* focus = QGuiApplication::focusWindow();
    const QWindow* own = panel_->windowHandle();
    while (focus && focus != own && focus->transientParent())
        focus = focus->transientParent();
    if (!focus || focus == own)
        return true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != focus)
            continue;
        // This tool's own panel on another desktop, or a panel there, holds nothing here.
        auto* panel = qobject_cast<FloatingPanel*>(widget);
        if (!panel || !panel->isVisible() || allPanels().contains(panel) || !isOnActiveSpace(panel))
            return true;
        // A panel that is going (fading out, its keyboard on its way back) holds nothing.
        for (auto tool : FloatingToolIDs::hostedCases()) {
            const FloatingToolHost* other = FloatingTools::existingHost(tool);
            if (other && other->panel() == widget && other->isClosing())
                return true;
        }
        return false;
    }
    return true;
}

void FloatingToolHost::toggle()
{
    adoptCurrentSpace();
    if (!isVisible())
        show();
    else if (hidesWhenAskedAgain())
        close();
    else
        bringForward();
}

bool FloatingToolHost::isFrontmost() const
{
    if (!isVisible())
        return false;
    const auto above = Platform::windowList().windowsAbove(panel_);
    if (!above || Platform::screens().screens().isEmpty())
        return true;
    const ScreenRect content = *compositionFrame();
    const QWidget* capsule = FloatingCapsulePanel::current().panel();
    for (const auto& window : *above) {
        if (window.layer >= Platform::WindowList::dockLevel || window.alpha <= 0.05)
            continue;
        if (capsule && window.ownWidget == capsule)
            continue;
        ScreenRect rect = window.bounds;
        if (window.ownWidget) {
            // A panel of a host counts only as that host's current panel, by its content.
            bool skip = false;
            for (auto tool : FloatingToolIDs::hostedCases()) {
                FloatingToolHost* other = FloatingTools::existingHost(tool);
                if (!other)
                    continue;
                const auto panels = other->allPanels();
                if (!panels.contains(window.ownWidget))
                    continue;
                if (other->panel() == window.ownWidget)
                    rect = *other->compositionFrame();
                else
                    skip = true;
                break;
            }
            if (skip)
                continue;
        }
        if (rect.intersects(content))
            return false;
    }
    return true;
}

void FloatingToolHost::adoptCurrentSpace()
{
    const auto candidates = allPanels();
    FloatingPanel* chosen = nullptr;
    for (FloatingPanel* p : candidates) {
        if (p->isVisible() && isOnActiveSpace(p)) {
            chosen = p;
            break;
        }
    }
    if (!chosen) {
        for (FloatingPanel* p : candidates) {
            if (!p->isVisible()) {
                chosen = p;
                break;
            }
        }
    }
    if (chosen == panel_ || (!chosen && !panel_))
        return;
    if (panel_)
        elsewhere_.append(panel_);
    elsewhere_.removeIf([chosen](const QPointer<FloatingPanel>& p) { return !p || p == chosen; });
    panel_ = chosen;
    if (!panel_ || !panel_->isVisible())
        isClosing_ = false;
}

FloatingPanel* FloatingToolHost::makePanel()
{
    auto regions = std::make_shared<FloatingHitRegions>();
    QWidget* content = makeContent ? makeContent() : nullptr;
    if (!content)
        content = new QWidget;
    // Everything inside draws in the tool's theme and background colour.
    floatingToolThemed(content, tool_, FloatingToolSettings::shared(), ThemeStore::shared());
    // The root: the content inside the transparent margin, at the size the content asks for.
    auto* root = new QWidget;
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(int(margin), int(margin), int(margin), int(margin));
    rootLayout->setSpacing(0);
    rootLayout->setSizeConstraint(QLayout::SetFixedSize);
    rootLayout->addWidget(content);
    const QSize fitting = root->sizeHint();

    auto* panel = new FloatingPanel(fitting, root, regions, FloatingToolIDs::isUtility(tool_));
    made_.append(panel);
    panel->setProperty("floatingToolHost", QVariant::fromValue<QObject*>(this));
    panel->defersFirstClick = defersFirstClick(tool_);
    panel->keyHandlerFirst = tool_ == FloatingToolID::weatherCalendar;
    panel->setWindowTitle(FloatingToolIDs::title(tool_));
    panel->setLevel(panelLevel(tool_));
    // A re-shown tool starts without a focused control.
    new WindowHook(root);

    QPointer<FloatingToolHost> host(this);
    QPointer<FloatingPanel> weakPanel(panel);
    panel->onOutsideResize = [host, weakPanel](const ScreenRect& old, QSize size) {
        if (host && weakPanel && host->panel_ == weakPanel)
            host->contentSizeChanged(QSizeF(size), old);
    };
    connect(panel, &FloatingPanel::contentSizeChanged, this, [host, weakPanel](QSize size) {
        if (host && weakPanel && host->panel_ == weakPanel)
            host->contentSizeChanged(QSizeF(size), std::nullopt);
    });
    connect(panel, &FloatingPanel::moved, this, [host, weakPanel] {
        if (host && weakPanel && host->panel_ == weakPanel)
            host->panelDidMove();
    });
    panel->keyHandler = [host](const QKeyEvent& event) {
        // Ctrl+W closes every tool, whatever its own keys.
        if (event.key() == Qt::Key_W && (event.modifiers() & Qt::ControlModifier)) {
            if (host)
                host->close();
            return true;
        }
        return host && host->keyHandler && host->keyHandler(event);
    };
    panel->cancelHandler = [host] {
        if (!host)
            return;
        if (host->cancelHandler)
            host->cancelHandler();
        else
            host->close();
    };
    return panel;
}

void FloatingToolHost::reanchorOthers()
{
    FloatingTools::reanchorCollections(tool_);
}

// Placement and sizing

std::optional<Platform::Screens::Screen>
FloatingToolHost::currentScreen(const FloatingPanel* panel) const
{
    const ScreenRect f = panel->frame();
    const Platform::ScreenPoint centre{f.midX(), f.midY()};
    for (const auto& screen : Platform::screens().screens()) {
        if (screen.frame.contains(centre))
            return screen;
    }
    return FloatingToolSettings::screenWithPointer();
}

void FloatingToolHost::place(FloatingPanel* panel,
                             const std::optional<Platform::Screens::Screen>& screen, bool animated,
                             bool avoidCollisions)
{
    if (!screen || !panel)
        return;
    const ScreenRect v = screen->visibleFrame;
    auto& settings = FloatingToolSettings::shared();
    const double w = panel->width() - 2 * margin;
    const double h = panel->height() - 2 * margin;

    if (FloatingToolIDs::isUtility(tool_)) {
        const auto position = settings.effectivePosition(tool_);
        const auto o = FloatingOpeningPositions::origin(position, {w, h}, v, inset);
        Platform::ScreenPoint origin = o;
        if (position != FloatingOpeningPosition::lastPosition) {
            if (!avoidCollisions) {
                const auto r = FloatingPlacement::clamped({o.x, o.y, w, h}, v);
                origin = {r.x, r.y};
                placementState_ = PlacementState::atPreference;
            } else {
                const auto result = FloatingPlacement::resolve({o.x, o.y, w, h}, v, obstacles());
                origin = {result.frame.x, result.frame.y};
                placementState_ = result.kind == FloatingPlacement::Kind::preferred
                                      ? PlacementState::atPreference
                                      : PlacementState::adjusted;
            }
        } else {
            placementState_ = PlacementState::free;
            Platform::ScreenPoint preferred = o;
            if (const auto remembered = settings.lastOrigin(tool_)) {
                const ScreenRect rect{remembered->x, remembered->y, w, h};
                for (const auto& s : Platform::screens().screens()) {
                    if (containsRect(s.visibleFrame.insetBy(-1, -1), rect)) {
                        preferred = *remembered;
                        break;
                    }
                }
            }
            const ScreenRect wanted{preferred.x, preferred.y, w, h};
            const ScreenRect r = avoidCollisions
                                     ? FloatingPlacement::resolve(wanted, v, obstacles()).frame
                                     : FloatingPlacement::clamped(wanted, v);
            origin = {r.x, r.y};
        }
        setFrame(
            {origin.x - margin, origin.y - margin, double(panel->width()), double(panel->height())},
            animated);
        return;
    }

    // An edge collection, anchored to the middle of its edge.
    const auto edge = settings.effectiveEdge(tool_);
    const double length =
        (FloatingCollectionEdges::isHorizontal(edge) ? v.width : v.height) - lengthReserve;
    const bool changed = FloatingCollectionEdges::isHorizontal(layout_.edge()) !=
                             FloatingCollectionEdges::isHorizontal(edge) ||
                         std::fabs(layout_.maxLength() - length) > 0.5;
    if (layout_.edge() != edge || changed) {
        layout_.setEdge(edge);
        layout_.setMaxLength(length);
    }
    Platform::ScreenPoint origin;
    switch (edge) {
    case FloatingCollectionEdge::top:
        origin = {v.midX() - w / 2, v.maxY() - inset - h};
        break;
    case FloatingCollectionEdge::bottom:
        origin = {v.midX() - w / 2, v.minY() + inset};
        break;
    case FloatingCollectionEdge::left:
        origin = {v.minX() + inset, v.midY() - h / 2};
        break;
    case FloatingCollectionEdge::right:
        origin = {v.maxX() - inset - w, v.midY() - h / 2};
        break;
    }
    setFrame(
        {origin.x - margin, origin.y - margin, double(panel->width()), double(panel->height())},
        animated && !changed);
}

QList<ScreenRect> FloatingToolHost::obstacles() const
{
    QList<ScreenRect> result;
    for (auto tool : FloatingToolIDs::hostedCases()) {
        // The World Clock strip floats over the other tools' spots: a tool that makes way
        // for another one must not make way under the strip.
        if (tool == tool_ ||
            (!FloatingToolIDs::avoidsCollisions(tool) && tool != FloatingToolID::worldClock))
            continue;
        const FloatingToolHost* other = FloatingTools::existingHost(tool);
        if (other && other->isVisible())
            result.append(*other->compositionFrame());
    }
    // A tool opening over the dock's cards takes another spot rather than pushing the dock
    // out of the corner the user left it in.
    result.append(FloatingKeptClearPanels::current().frames());
    return result;
}

void FloatingToolHost::setFrame(const ScreenRect& frame, bool animated)
{
    FloatingPanel* panel = panel_;
    if (!panel)
        return;
    isPlacing_ = true;
    FloatingToolFrames::announce();
    if (!animated || displayAsleep()) {
        panel->hostIsSizing = true;
        panel->setFrame(frame, true);
        if (!animatingMove_) {
            panel->hostIsSizing = false;
            isPlacing_ = false;
        } else {
            frameAfterAnimation_ = frame;
        }
        return;
    }
    animatingMove_ = true;
    frameAfterAnimation_.reset();
    if (move_)
        move_->stop();
    const ScreenRect from = panel->frame();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(moveMilliseconds);
    animation->setEasingCurve(easeInEaseOut());
    QPointer<FloatingPanel> target(panel);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [target, from, frame](const QVariant& value) {
                if (!target)
                    return;
                target->hostIsSizing = true;
                target->setFrame(interpolate(from, frame, value.toDouble()), true);
            });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        animatingMove_ = false;
        if (!target)
            return;
        if (frameAfterAnimation_) {
            const ScreenRect last = *frameAfterAnimation_;
            frameAfterAnimation_.reset();
            target->hostIsSizing = true;
            target->setFrame(last, true);
        }
        target->hostIsSizing = false;
        isPlacing_ = false;
        FloatingToolFrames::announce();
    });
    move_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FloatingToolHost::contentSizeChanged(QSizeF size, std::optional<ScreenRect> previous)
{
    FloatingPanel* panel = panel_;
    if (!panel)
        return;
    const double W = std::ceil(size.width());
    const double H = std::ceil(size.height());
    if (W <= 0 || H <= 0)
        return;
    if (!previous) {
        if (panel->width() == W && panel->height() == H)
            return;
        previous = panel->frame();
    }
    auto& settings = FloatingToolSettings::shared();
    if (FloatingToolIDs::isUtility(tool_)) {
        const auto screen = currentScreen(panel);
        if (panel->isVisible() && placementState_ == PlacementState::atPreference &&
            settings.effectivePosition(tool_) != FloatingOpeningPosition::lastPosition && screen) {
            panel->hostIsSizing = true;
            panel->setFrame({previous->x, previous->y, W, H}, false);
            panel->hostIsSizing = false;
            place(panel, screen, false, false);
            return;
        }
        // Otherwise the content keeps its top-right corner.
        const ScreenRect content = contentOf(*previous);
        ScreenRect next{content.maxX() - (W - 2 * margin), content.maxY() - (H - 2 * margin),
                        W - 2 * margin, H - 2 * margin};
        if (panel->isVisible() && screen)
            next = FloatingPlacement::clamped(next, screen->visibleFrame);
        setFrame(next.insetBy(-margin, -margin), false);
        return;
    }
    panel->hostIsSizing = true;
    panel->setFrame({previous->x, previous->y, W, H}, false);
    panel->hostIsSizing = false;
    place(panel, currentScreen(panel), false, false);
    if (panel->isVisible())
        reanchorOthers();
    FloatingToolFrames::announce();
}

void FloatingToolHost::panelDidMove()
{
    FloatingPanel* panel = panel_;
    if (!panel || isPlacing_ || !FloatingToolIDs::isUtility(tool_) ||
        panel->isOwnerFrame(panel->frame()))
        return;
    // The window system passes through frames nobody chose: a window manager framing a panel
    // that is being mapped can hold it in the screen's corner for a moment before it puts it
    // where it was asked. A move is the user's once the panel stays off the host's frames.
    if (!moveSettle_) {
        moveSettle_ = new QTimer(this);
        moveSettle_->setSingleShot(true);
        moveSettle_->setInterval(moveSettleMilliseconds);
        connect(moveSettle_, &QTimer::timeout, this, &FloatingToolHost::panelMoveSettled);
    }
    moveSettle_->start();
}

void FloatingToolHost::panelMoveSettled()
{
    FloatingPanel* panel = panel_;
    if (!panel || isPlacing_)
        return;
    const ScreenRect f = panel->frame();
    if (panel->isOwnerFrame(f))
        return;
    panel->forgetOwnerFrames();
    placementState_ = PlacementState::free;
    FloatingToolFrames::announce();
    auto& settings = FloatingToolSettings::shared();
    if (settings.effectivePosition(tool_) == FloatingOpeningPosition::lastPosition)
        settings.setLastOrigin({f.x + margin, f.y + margin}, tool_);
}

void FloatingToolHost::applyPositionPreference()
{
    FloatingPanel* panel = panel_;
    if (!panel || !panel->isVisible())
        return;
    auto& settings = FloatingToolSettings::shared();
    if (FloatingToolIDs::isUtility(tool_) &&
        settings.effectivePosition(tool_) == FloatingOpeningPosition::lastPosition) {
        placementState_ = PlacementState::free;
        const ScreenRect f = panel->frame();
        settings.setLastOrigin({f.x + margin, f.y + margin}, tool_);
        return;
    }
    place(panel, currentScreen(panel), true, false);
    if (!FloatingToolIDs::isUtility(tool_))
        reanchorOthers();
}
