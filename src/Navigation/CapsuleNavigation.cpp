#include "Navigation/CapsuleNavigation.h"

#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Floating/Pieces/HoverHints.h"
#include "Floating/StatusItems/AppMenu.h"
#include "Floating/StatusItems/StatusItemHint.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Navigation/CapsuleNavigationHost.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavigationRoot.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::unique_ptr<CapsuleNavigation>& instance()
{
    static std::unique_ptr<CapsuleNavigation> navigation;
    return navigation;
}

// The shortest text that reads back exactly, with at least one decimal place (1180.0).
QString number(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') &&
        !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

double capsuleGap()
{
    switch (FloatingToolSettings::shared().navigationCapsuleSize()) {
    case NavCapsuleSize::small:
        return 7;
    case NavCapsuleSize::medium:
        return 9;
    case NavCapsuleSize::large:
        return 11;
    }
    return 9;
}

using Focus = NavigationState::Focus;

// The shared capsule's panel, whichever capsule is the shared one now.
class SharedCapsulePanel final : public FloatingCapsulePanel {
public:
    const QWidget* panel() const override
    {
        const auto& navigation = instance();
        return navigation ? navigation->panel() : nullptr;
    }
};

} // namespace

CapsuleNavigation& CapsuleNavigation::shared()
{
    auto& navigation = instance();
    if (!navigation) {
        navigation.reset(new CapsuleNavigation);
        releaseOnQuit(navigation);
    }
    return *navigation;
}

void CapsuleNavigation::resetSharedForTesting()
{
    instance().reset();
    CapsuleNavigationHost::install(nullptr);
    FloatingCapsulePanel::install(nullptr);
}

CapsuleNavigation::CapsuleNavigation() : regions_(std::make_shared<FloatingHitRegions>())
{
    presentAppMenu = [this] { showAppMenuWithLayoutChoice(); };
    // The capsule panel never counts as covering a tool.
    FloatingCapsulePanel::install(std::make_shared<SharedCapsulePanel>());
}

CapsuleNavigation::~CapsuleNavigation()
{
    removeClickMonitors();
    // The shared controller may outlive the application at exit; its windows went with it.
    if (!QCoreApplication::instance())
        (void)panel_.release();
}

FloatingPanel* CapsuleNavigation::panel() const
{
    return panel_.get();
}

bool CapsuleNavigation::isPanelVisible() const
{
    return panel_ && panel_->isVisible();
}

void CapsuleNavigation::install()
{
    // The launch sequence is traced in the "launch" log.
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("CapsuleNavigation.install"));
    if (!RunKinds::hasFloatingTools() || item_)
        return;
    auto& items = StatusItems::shared();
    auto& item = items.make(StatusItems::Role::navigation(), StatusItems::squareLength, true);
    items.setShown(StatusItems::Role::navigation(), true);
    auto& button = item.button();
    AppMenu::followLook(button, [] { return AppMenu::appIconImage(); });
    button.setAccessibilityLabel(QStringLiteral("Tolvane"));
    button.setToolTip(QStringLiteral("Tolvane"));
    iconHint_ = new StatusItemHint(
        button, QStringLiteral("Your Tolvane tools — right-click for Settings"),
        []() -> std::optional<QString> {
            const auto combo = GlobalShortcuts::shared().activeCombo(ShortcutAction::navigation);
            if (!combo)
                return std::nullopt;
            return combo->linuxText();
        },
        QStringLiteral("Tolvane"));
    items.setAction(StatusItems::Role::navigation(), [](Platform::MouseButton b) {
        if (instance())
            instance()->handleIconClick(b);
    });
    item_ = &item;
}

Platform::StatusItem* CapsuleNavigation::statusItem() const
{
    return item_.data();
}

StatusItemHint* CapsuleNavigation::iconHint() const
{
    return iconHint_.data();
}

void CapsuleNavigation::handleIconClick(Platform::MouseButton button)
{
    if (button == Platform::MouseButton::right && item_) {
        if (isPanelVisible())
            dismiss();
        if (presentAppMenu)
            presentAppMenu();
        return;
    }
    if (isPanelVisible())
        dismiss();
    else
        show(true);
}

void CapsuleNavigation::showAppMenuWithLayoutChoice()
{
    if (!RunKinds::isPrototypeLaunch()) {
        if (item_)
            AppMenu::popUp(item_->button(), SettingsTab::general);
        return;
    }
    QMenu* menu = AppMenu::make(SettingsTab::general);
    if (RunKinds::isPrototypeLaunch()) {
        auto* layouts = new QMenu(QStringLiteral("Navigation Layout (Testing)"), menu);
        auto* group = new QActionGroup(layouts);
        for (const auto& [title, layout] :
             {std::pair{QStringLiteral("Horizontal"), NavLayout::horizontal},
              std::pair{QStringLiteral("Vertical"), NavLayout::vertical}}) {
            QAction* action = layouts->addAction(title);
            action->setCheckable(true);
            action->setChecked(state_.layout() == layout);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, l = layout] { setLayout(l); });
        }
        QAction* first = menu->actions().value(0);
        menu->insertMenu(first, layouts);
        menu->insertSeparator(first);
    }
    const auto frame = itemFrame();
    const Platform::ScreenPoint topLeft =
        frame ? Platform::ScreenPoint{frame->x, frame->y - AppMenu::offsetBelowButton}
              : Platform::ScreenPoint{0, 0};
    Platform::statusBar().popUpMenu(*menu, topLeft);
}

void CapsuleNavigation::setLayout(NavLayout layout)
{
    if (isPanelVisible())
        dismiss();
    state_.setLayout(layout);
}

std::optional<Platform::ScreenRect> CapsuleNavigation::itemFrame() const
{
    if (!item_ || !item_->button().isInVisibleWindow())
        return std::nullopt;
    return item_->button().frame();
}

void CapsuleNavigation::chooseAnchor(bool fromMenuBar)
{
    const auto screens = Platform::screens().screens();
    std::optional<Platform::Screens::Screen> chosen;
    const auto frame = itemFrame();
    if (fromMenuBar && frame && frame->width > 0) {
        const Platform::ScreenPoint centre{frame->midX(), frame->midY()};
        for (const auto& s : screens) {
            if (s.frame.insetBy(-1, -1).contains(centre) &&
                frame->minY() >= s.visibleFrame.maxY() - 2) {
                chosen = s;
                break;
            }
        }
    }
    if (!chosen)
        chosen = FloatingToolSettings::screenWithPointer();
    if (!chosen && !screens.isEmpty())
        chosen = screens.first();
    screen_ = chosen;
    if (!chosen)
        return;
    anchor_ = {chosen->visibleFrame.midX(), chosen->visibleFrame.maxY()};
    iconMidX_.reset();
    // Our own bar window reserves no room at the top of the screen: the panel then hangs
    // under the item rather than over it.
    if (frame && frame->width > 0 &&
        chosen->frame.insetBy(-1, -1).contains({frame->midX(), frame->midY()}))
        anchor_.y = std::min(anchor_.y, frame->minY());
    if (frame && frame->width > 0 &&
        chosen->frame.insetBy(-1, -1).contains({frame->midX(), frame->midY()}))
        iconMidX_ = frame->midX();
}

void CapsuleNavigation::show(bool fromMenuBar)
{
    if (const auto& shelf = NavigationLinks::shared().dismissShelf)
        shelf();
    // The item's hint would lie over the panel that now hangs under the item.
    HoverHints::shared().cancel();
    state_.setExpanded(std::nullopt);
    state_.setFocus(std::nullopt);
    cancelHover();
    cancelSoundHover();
    verticalMainX_.reset();
    chooseAnchor(fromMenuBar);
    iconMidX_ = CapsuleNavigationHost::current().iconMidX(iconMidX_);
    if (screen_)
        state_.setAvailableWidth(std::max(320.0, screen_->visibleFrame.width - 32));
    makePanel();
    // Tools opened or closed since the panel last showed change what it offers, and opening
    // a tool tells the panel nothing: it looks again before it is placed.
    if (auto* root = panel_->findChild<NavigationRoot*>())
        root->update();
    place(panel_->size());
    panel_->setAlphaValue(1);
    panel_->orderFrontRegardless();
    // The user asked for the panel (a click on the item or a shortcut), so it takes the
    // keyboard: arrows, Return and Escape work at once.
    Platform::panelWindows().requestKey(panel_.get(), true);
    installClickMonitors();
    Platform::log().info(logCategory,
                         QStringLiteral("show fromMenuBar=") +
                             (fromMenuBar ? QStringLiteral("true") : QStringLiteral("false")) +
                             QStringLiteral(" frame=") + panel_->frame().description());
}

void CapsuleNavigation::makePanel()
{
    if (panel_)
        return;
    auto* root = new NavigationRoot(state_, *this);
    root->setContentsMargins(int(margin), int(topMargin), int(margin), int(margin));
    root->adjustSize();
    const QSize size = root->sizeHint().expandedTo(QSize(1, 1));
    panel_ = std::make_unique<FloatingPanel>(size, root, regions_, false);
    panel_->setWindowTitle(QStringLiteral("Tolvane"));
    panel_->setLevel(panelLevel);
    panel_->keyHandlerFirst = true;
    QPointer<CapsuleNavigation> self(this);
    panel_->keyHandler = [self](const QKeyEvent& event) { return self && self->handleKey(event); };
    panel_->cancelHandler = [self] {
        if (self)
            self->dismiss();
    };
    const auto replace = [self](QSize wanted) {
        if (!self || !self->panel_)
            return;
        const QSize rounded(int(std::ceil(double(wanted.width()))),
                            int(std::ceil(double(wanted.height()))));
        if (rounded.width() <= 0 || rounded.height() <= 0)
            return;
        self->panel_->hostIsSizing = true;
        self->place(rounded);
        self->panel_->hostIsSizing = false;
    };
    connect(panel_.get(), &FloatingPanel::contentSizeChanged, this, replace);
    connect(root, &NavigationRoot::sizeWanted, this, replace);
    panel_->onOutsideResize = [replace](const Platform::ScreenRect&, QSize resized) {
        replace(resized);
    };
}

Platform::ScreenRect CapsuleNavigation::clearOf(Platform::ScreenRect content,
                                                const QList<Platform::ScreenRect>& keptClear,
                                                const Platform::ScreenRect& bounds)
{
    const auto isClear = [&](const Platform::ScreenRect& r) {
        if (r.minX() < bounds.minX() || r.maxX() > bounds.maxX() || r.minY() < bounds.minY())
            return false;
        return std::none_of(keptClear.begin(), keptClear.end(), [&r](const auto& kept) {
            return kept.insetBy(-edgeGap, -edgeGap).intersects(r);
        });
    };
    if (std::none_of(keptClear.begin(), keptClear.end(), [&content](const auto& kept) {
            return kept.insetBy(-edgeGap, -edgeGap).intersects(content);
        }))
        return content;
    // Beside a panel first, so the capsules still hang from the bar; under one only when no
    // side has room. The nearest spot of each kind wins.
    QList<Platform::ScreenRect> beside;
    QList<Platform::ScreenRect> under;
    for (const auto& kept : keptClear) {
        auto r = content;
        r.x = kept.minX() - edgeGap - content.width;
        beside.append(r);
        r.x = kept.maxX() + edgeGap;
        beside.append(r);
        r = content;
        r.y = kept.minY() - edgeGap - content.height;
        under.append(r);
    }
    for (const auto* spots : {&beside, &under}) {
        std::optional<Platform::ScreenRect> best;
        double bestDistance = 0;
        for (const auto& r : *spots) {
            const double distance = std::hypot(r.x - content.x, r.y - content.y);
            if (isClear(r) && (!best || distance < bestDistance)) {
                best = r;
                bestDistance = distance;
            }
        }
        if (best)
            return *best;
    }
    return content;
}

void CapsuleNavigation::place(QSize size)
{
    if (!screen_ || !panel_)
        return;
    const auto visible = screen_->visibleFrame;
    const double w = size.width() - 2 * margin;
    const double h = size.height() - topMargin - margin;
    const double top = std::min(visible.maxY(), anchor_.y) - topGap;
    // The whole window stays on screen, its shadow margins included.
    const double edge = std::max(edgeGap, margin);
    const auto clamp = [&](double x) {
        x = std::min(x, visible.maxX() - edge - w);
        return std::max(x, visible.minX() + edge);
    };
    const Platform::ScreenRect bounds = visible.insetBy(edge, edge);
    // The capsules open beside the dock and its share column, which stand under the bar's
    // items too, rather than over their cards.
    QList<Platform::ScreenRect> keptClear;
    for (const auto& frame : FloatingKeptClearPanels::current().frames()) {
        if (frame.intersects(visible))
            keptClear.append(frame);
    }
    if (state_.layout() == NavLayout::horizontal) {
        const auto content = clearOf({clamp(anchor_.x - w / 2), top - h, w, h}, keptClear, bounds);
        panel_->setFrame(
            {content.x - margin, content.y - margin, double(size.width()), double(size.height())});
        return;
    }
    if (!state_.expanded() || !verticalMainX_) {
        verticalMainWidth_ = w;
        const auto main = clearOf({clamp(iconMidX_.value_or(anchor_.x) - w / 2), top - h, w, h},
                                  keptClear, bounds);
        const double x = main.x;
        verticalMainX_ = x;
        verticalTop_ = main.maxY();
        // A submenu opening towards a panel kept clear of has only the room up to it.
        double rightLimit = visible.maxX() - edge;
        double leftLimit = visible.minX() + edge;
        for (const auto& kept : keptClear) {
            if (kept.minY() >= main.maxY() || kept.maxY() <= main.minY())
                continue;
            if (kept.minX() >= main.maxX())
                rightLimit = std::min(rightLimit, kept.minX() - edgeGap);
            else if (kept.maxX() <= main.minX())
                leftLimit = std::max(leftLimit, kept.maxX() + edgeGap);
        }
        const double roomRight = rightLimit - (w + x);
        const double roomLeft = x - leftLimit;
        const double deepest = 2 * (w + capsuleGap());
        sideDecision_ =
            QStringLiteral("mainX ") + number(x) + QStringLiteral(" width ") + number(w) +
            QStringLiteral(" roomRight ") + number(roomRight) + QStringLiteral(" roomLeft ") +
            number(roomLeft) + QStringLiteral(" deepest ") + number(deepest) +
            QStringLiteral(" visible ") + visible.description() + QStringLiteral(" icon ") +
            (iconMidX_ ? number(*iconMidX_) : QStringLiteral("-"));
        decidedOnLeft_ = roomRight < roomLeft && roomRight < deepest;
        QPointer<CapsuleNavigation> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->state_.setSubmenuOnLeft(self->decidedOnLeft_);
        });
    }
    double x = *verticalMainX_;
    if (w > verticalMainWidth_ && state_.submenuOnLeft())
        x -= w - verticalMainWidth_;
    x = clamp(x);
    panel_->setFrame(
        {x - margin, verticalTop_ - h - margin, w + 2 * margin, h + topMargin + margin});
}

bool CapsuleNavigation::isOnItem(Platform::ScreenPoint point) const
{
    const auto frame = itemFrame();
    return frame && frame->width > 0 && frame->insetBy(-2, -2).contains(point);
}

void CapsuleNavigation::installClickMonitors()
{
    removeClickMonitors();
    // One monitor hears every press on the display, ours included: a press outside the panel
    // and the item closes the panel (the item's own action toggles it).
    QPointer<CapsuleNavigation> self(this);
    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        filtering_ = true;
    }
    clickMonitor_ = Platform::statusBar().addGlobalMouseDownMonitor([self](Platform::MouseButton) {
        if (self)
            self->outsideClick();
    });
}

bool CapsuleNavigation::eventFilter(QObject* watched, QEvent* event)
{
    // A press the app hands to one of its own windows without the display's hearing it (an
    // assistive tool, the self-check) counts as a click there, where the event says.
    if (event->type() == QEvent::MouseButtonPress && watched && watched->isWindowType() &&
        isPanelVisible() && watched != panel_->windowHandle()) {
        const auto* press = static_cast<const QMouseEvent*>(event);
        const auto point = Platform::ScreenSpace::fromQt(press->globalPosition(),
                                                         Platform::screens().primaryQtGeometry());
        if (!isOnItem(point) && !panel_->frame().contains(point))
            dismiss();
    }
    return QObject::eventFilter(watched, event);
}

void CapsuleNavigation::outsideClick()
{
    if (!isPanelVisible())
        return;
    const auto point = Platform::screens().pointerLocation();
    if (isOnItem(point) || panel_->frame().contains(point))
        return;
    dismiss();
}

void CapsuleNavigation::removeClickMonitors()
{
    if (clickMonitor_ && Platform::installed().statusBar)
        Platform::statusBar().removeGlobalMouseDownMonitor(clickMonitor_);
    clickMonitor_ = 0;
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    filtering_ = false;
}

void CapsuleNavigation::dismiss()
{
    if (panel_)
        panel_->orderOut();
    removeClickMonitors();
    cancelHover();
    cancelSoundHover();
    state_.setExpanded(std::nullopt);
    state_.setFocus(std::nullopt);
    state_.setExpandedSound(std::nullopt);
    Platform::log().info(logCategory, QStringLiteral("dismiss"));
}

void CapsuleNavigation::open(const NavDestination& destination)
{
    const FloatingToolHost::UserOpening fromTheNavigation;
    dismiss();
    CapsuleNavigationHost::current().route(destination);
}

// --- interaction --------------------------------------------------------------------------

void CapsuleNavigation::choose(NavCategory category)
{
    if (const auto destination = NavCategories::destination(category)) {
        open(*destination);
        return;
    }
    const auto next =
        state_.expanded() == category ? std::nullopt : std::optional<NavCategory>(category);
    state_.setExpanded(next);
    if (!next && state_.focus() && state_.focus()->kind == Focus::Kind::sub) {
        const int i = int(state_.categories().indexOf(category));
        state_.setFocus(i >= 0 ? std::optional<Focus>(Focus::mainAt(i)) : std::nullopt);
    }
}

void CapsuleNavigation::chooseVertical(NavCategory category, bool fromKeyboard)
{
    cancelHover();
    if (const auto destination = NavigationState::verticalDestination(category)) {
        open(*destination);
        return;
    }
    state_.setExpanded(category);
    if (fromKeyboard) {
        state_.setFocus(Focus::subAt(0));
    } else if (const auto f = state_.focus();
               f && (f->kind == Focus::Kind::sub || f->kind == Focus::Kind::sound)) {
        state_.setFocus(std::nullopt);
    }
}

void CapsuleNavigation::chooseSound(SoundUtility sound, bool fromKeyboard)
{
    cancelHover();
    state_.setExpandedSound(sound);
    if (fromKeyboard)
        state_.setFocus(Focus::soundAt(0));
}

bool CapsuleNavigation::soundIsOn(SoundUtility sound)
{
    const auto& isOn = NavigationLinks::shared().soundIsOn;
    return isOn && isOn(sound);
}

void CapsuleNavigation::toggleSound(SoundUtility sound)
{
    if (const auto& set = NavigationLinks::shared().setSoundOn)
        set(sound, !soundIsOn(sound));
}

void CapsuleNavigation::openSoundSettings(SoundUtility sound)
{
    dismiss();
    const auto tool =
        sound == SoundUtility::keyboard ? FloatingToolID::keyboard : FloatingToolID::mouse;
    CapsuleNavigationHost::current().openSoundSettings(tool);
}

// --- hover ---------------------------------------------------------------------------------

void CapsuleNavigation::verticalHover(std::optional<NavCategory> category, bool inside)
{
    if (state_.layout() != NavLayout::vertical || !isPanelVisible())
        return;
    const bool collapses = !category || NavigationState::verticalDestination(*category);
    if (!inside) {
        if (!collapses && hoverPending_ && *hoverPending_ == category)
            cancelHover();
        return;
    }
    cancelHover();
    if (collapses) {
        if (!state_.expanded())
            return;
        startHover(std::nullopt, collapseDelay);
        return;
    }
    if (state_.expanded() == category)
        return;
    startHover(category, state_.expanded() ? switchDelay : expandDelay);
}

void CapsuleNavigation::verticalItemHover(const VerticalEntry& entry, bool inside)
{
    if (state_.layout() != NavLayout::vertical || !isPanelVisible())
        return;
    std::optional<SoundUtility> target;
    if (entry.item == NavItem::keyboard)
        target = SoundUtility::keyboard;
    else if (entry.item == NavItem::mouse)
        target = SoundUtility::mouse;
    if (!inside) {
        if (target && soundHoverPending_ && *soundHoverPending_ == target)
            cancelSoundHover();
        return;
    }
    cancelHover();
    cancelSoundHover();
    if (!target) {
        if (!state_.expandedSound())
            return;
        startSoundHover(std::nullopt, collapseDelay);
        return;
    }
    if (state_.expandedSound() == target)
        return;
    startSoundHover(target, state_.expandedSound() ? switchDelay : expandDelay);
}

void CapsuleNavigation::verticalSubmenuHovered()
{
    cancelHover();
}

void CapsuleNavigation::cancelHover()
{
    hoverPending_.reset();
}

void CapsuleNavigation::cancelSoundHover()
{
    soundHoverPending_.reset();
}

void CapsuleNavigation::startHover(std::optional<NavCategory> target, double delay)
{
    hoverPending_ = target;
    hoverDue_ = Platform::clock().now().addMSecs(qint64(std::lround(delay * 1000)));
    armTimer(delay);
}

void CapsuleNavigation::startSoundHover(std::optional<SoundUtility> target, double delay)
{
    soundHoverPending_ = target;
    soundHoverDue_ = Platform::clock().now().addMSecs(qint64(std::lround(delay * 1000)));
    armTimer(delay);
}

void CapsuleNavigation::armTimer(double seconds)
{
    if (!hoverTimer_) {
        hoverTimer_ = new QTimer(this);
        hoverTimer_->setSingleShot(true);
        hoverTimer_->setTimerType(Qt::PreciseTimer);
        connect(hoverTimer_, &QTimer::timeout, this, &CapsuleNavigation::tick);
    }
    const int ms = int(std::lround(seconds * 1000));
    if (!hoverTimer_->isActive() || hoverTimer_->remainingTime() > ms)
        hoverTimer_->start(ms);
}

void CapsuleNavigation::tick()
{
    const QDateTime now = Platform::clock().now();
    if (hoverPending_ && now >= hoverDue_) {
        const auto target = *hoverPending_;
        hoverPending_.reset();
        if (isPanelVisible()) {
            state_.setExpanded(target);
            if (const auto f = state_.focus();
                f && (f->kind == Focus::Kind::sub || f->kind == Focus::Kind::sound))
                state_.setFocus(std::nullopt);
        }
    }
    if (soundHoverPending_ && now >= soundHoverDue_) {
        const auto target = *soundHoverPending_;
        soundHoverPending_.reset();
        if (isPanelVisible()) {
            state_.setExpandedSound(target);
            if (const auto f = state_.focus(); f && f->kind == Focus::Kind::sound)
                state_.setFocus(std::nullopt);
        }
    }
    // A pending change still to come (the clock may run behind the timer) waits again.
    const auto remaining = [&now](const QDateTime& due) {
        return std::max<qint64>(1, now.msecsTo(due));
    };
    if (hoverPending_)
        armTimer(double(remaining(hoverDue_)) / 1000);
    else if (soundHoverPending_)
        armTimer(double(remaining(soundHoverDue_)) / 1000);
}
