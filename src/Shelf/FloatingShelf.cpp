#include "Shelf/FloatingShelf.h"

#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Floating/Pieces/HoverHints.h"
#include "Platform/Clock.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/Spaces.h"
#include "Platform/StatusBar.h"
#include "Shelf/FloatingShelfHost.h"
#include "Shelf/FloatingShelfOpener.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/ShelfIconCache.h"
#include "Shelf/ShelfViews.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

namespace {

std::unique_ptr<FloatingShelf>& sharedShelf()
{
    static std::unique_ptr<FloatingShelf> shelf;
    return shelf;
}

} // namespace

FloatingShelf& FloatingShelf::shared()
{
    auto& shelf = sharedShelf();
    if (!shelf) {
        shelf.reset(new FloatingShelf());
        releaseOnQuit(shelf);
    }
    return *shelf;
}

void FloatingShelf::resetSharedForTesting()
{
    sharedShelf().reset();
    FloatingShelfRoom::install(nullptr);
    FloatingShelfOpener::install(nullptr);
}

FloatingShelf::~FloatingShelf()
{
    removeMonitors();
}

bool FloatingShelf::isVisible() const
{
    return panel_ && panel_->isVisible();
}

void FloatingShelf::show(std::optional<Platform::ScreenRect> anchor)
{
    QElapsedTimer timer;
    timer.start();
    FloatingShelfHost::current().dismissNavigation();
    // The item's hint would lie over the panel that now hangs under the item.
    HoverHints::shared().cancel();

    const auto screens = Platform::screens().screens();
    screen_.reset();
    if (anchor) {
        for (const auto& s : screens) {
            if (s.frame.insetBy(-1, -1).contains({anchor->midX(), anchor->midY()})) {
                screen_ = s;
                break;
            }
        }
    }
    if (!screen_)
        screen_ = FloatingToolSettings::screenWithPointer();
    if (!screen_ && !screens.isEmpty())
        screen_ = screens.first();
    if (screen_) {
        const auto vf = screen_->visibleFrame;
        if (!anchor || anchor->width <= 0)
            anchor = Platform::ScreenRect{vf.maxX() - 30, vf.maxY(), 22, 22};
    }
    anchor_ = anchor.value_or(Platform::ScreenRect{});
    state_.setFocus(std::nullopt);

    refresh();
    const qint64 t1 = timer.nsecsElapsed();
    makePanel();
    const qint64 t2 = timer.nsecsElapsed();
    place(panelSize());
    const qint64 t3 = timer.nsecsElapsed();
    panel_->orderFrontRegardless();
    Platform::panelWindows().requestKey(panel_.get(), true);
    installMonitors();
    lastOpenDuration_ = double(timer.nsecsElapsed()) / 1e9;
    const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
    lastOpenBreakdown_ = QStringLiteral("refresh %1, panel %2, layout %3, order %4 ms")
                             .arg(ms(t1), ms(t2 - t1), ms(t3 - t2), ms(timer.nsecsElapsed() - t3));
}

void FloatingShelf::refresh()
{
    auto& model = OrganizerModel::shared();
    const MenuBarItemScanner scanner;
    const OrganizerModel::RunningApps running = scanner.runningApps();
    QList<ShelfState::Entry> entries;
    for (const auto& item : model.items(Tier::hidden)) {
        const auto info = model.displayInfo(item.itemID, &running);
        if (!info)
            continue;
        entries.append({item.itemID, int(entries.size()), info->appName,
                        ShelfIconCache::shared().icon(item.itemID, info), item.tier});
    }
    state_.setEntries(entries);
    if (const auto width = FloatingShelfRoom::current().availableWidth())
        state_.setAvailableWidth(*width);
    else if (screen_)
        state_.setAvailableWidth(std::max(40.0, screen_->visibleFrame.width - 2 * sideRoom()));
    else
        state_.setAvailableWidth(1200);
    state_.layOut();
}

void FloatingShelf::makePanel()
{
    if (panel_)
        return;
    auto* root = new ShelfRoot(*this);
    root->setContentsMargins(int(margin), int(topMargin), int(margin), int(margin));
    root->rebuild();
    const QSize size = root->sizeHint().expandedTo(QSize(1, 1));
    panel_ = std::make_unique<FloatingPanel>(size, root, regions_, false);
    panel_->setWindowTitle(QStringLiteral("Shelf"));
    panel_->setAccessibleName(QStringLiteral("Shelf"));
    panel_->setLevel(panelLevel);
    panel_->keyHandlerFirst = true;
    QPointer<FloatingShelf> self(this);
    panel_->keyHandler = [self](const QKeyEvent& event) { return self && self->handleKey(event); };
    panel_->cancelHandler = [self] {
        if (self)
            self->dismiss();
    };
    panel_->onOutsideResize = [self](const Platform::ScreenRect&, QSize wanted) {
        if (self && self->panel_ && wanted.width() > 0 && wanted.height() > 0)
            self->place(wanted);
    };
}

QSize FloatingShelf::panelSize() const
{
    if (const auto size = state_.objectsSize())
        return QSize(int(std::ceil(size->width() + 2 * margin)),
                     int(std::ceil(size->height() + topMargin + margin)));
    return panel_ ? panel_->size() : QSize();
}

void FloatingShelf::place(QSize size)
{
    if (!screen_ || !panel_)
        return;
    const auto vf = screen_->visibleFrame;
    const double inner = size.width() - 2 * margin;
    const double minX = vf.minX() + sideRoom();
    const double maxX = vf.maxX() - sideRoom() - inner;
    double x = minX;
    if (minX <= maxX)
        x = std::clamp(std::round(anchor_.midX() - inner / 2), minX, maxX);
    const double top = std::min(vf.maxY(), anchor_.minY()) - gapBelowBar;
    panel_->hostIsSizing = true;
    panel_->setFrame({x - margin, top - (size.height() - topMargin - margin) - margin,
                      double(size.width()), double(size.height())});
    panel_->hostIsSizing = false;
}

std::optional<Platform::ScreenRect> FloatingShelf::compositionFrame() const
{
    if (!isVisible())
        return std::nullopt;
    const auto frame = panel_->frame();
    return Platform::ScreenRect{frame.x + margin, frame.y + margin, frame.width - 2 * margin,
                                frame.height - topMargin - margin};
}

double FloatingShelf::sideRoom()
{
    // The whole window stays on screen, its shadow margins included.
    return std::max(edgeInset, margin);
}

void FloatingShelf::installMonitors()
{
    removeMonitors();
    QPointer<FloatingShelf> self(this);
    clickMonitor_ =
        Platform::statusBar().addGlobalMouseDownMonitor([self](Platform::MouseButton button) {
            if (self)
                self->outsideClick(button);
        });
    if (Platform::installed().spaces) {
        connect(&Platform::spaces(), &Platform::Spaces::activeSpaceChanged, this,
                &FloatingShelf::dismiss, Qt::UniqueConnection);
        spaceObserved_ = true;
    }
}

void FloatingShelf::watchMenu(QMenu* menu)
{
    if (menu_)
        menu_->removeEventFilter(this);
    menu_ = menu;
    menuPresses_ = 0;
    if (menu)
        menu->installEventFilter(this);
}

bool FloatingShelf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menu_ && event->type() == QEvent::MouseButtonPress &&
        menu_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        ++menuPresses_;
    return QObject::eventFilter(watched, event);
}

void FloatingShelf::removeMonitors()
{
    menuPresses_ = 0;
    if (clickMonitor_ && Platform::installed().statusBar)
        Platform::statusBar().removeGlobalMouseDownMonitor(clickMonitor_);
    clickMonitor_ = 0;
    if (spaceObserved_ && Platform::installed().spaces)
        disconnect(&Platform::spaces(), &Platform::Spaces::activeSpaceChanged, this,
                   &FloatingShelf::dismiss);
    spaceObserved_ = false;
}

bool FloatingShelf::isOnIcon(Platform::ScreenPoint point) const
{
    const auto frame = MenuBarController::shared().revealButtonScreenFrame();
    return frame && frame->width > 0 && frame->insetBy(-2, -2).contains(point);
}

void FloatingShelf::outsideClick(Platform::MouseButton button)
{
    if (!isVisible())
        return;
    // A press the tile's menu already took, or one it is still to take.
    if (menuPresses_ > 0) {
        --menuPresses_;
        return;
    }
    const auto point = Platform::screens().pointerLocation();
    const QPoint global =
        Platform::ScreenSpace::toQt(point, Platform::screens().primaryQtGeometry()).toPoint();
    const bool onPanel = isOnIcon(point) || panel_->frame().contains(point);
    // The monitor can hear the right press that opened a tile's menu only once the menu is up
    // at the pointer, over the tile: that press is the panel's, not one the menu is still to
    // take.
    if (menu_ && menu_->isVisible() && menu_->geometry().contains(global) &&
        !(button == Platform::MouseButton::right && onPanel)) {
        --menuPresses_;
        return;
    }
    // A press on the Shelf's icon is the icon's own toggle.
    if (onPanel)
        return;
    // A press in another window of ours is no press outside either.
    if (Platform::panelWindows().isOwnWindowAt(global))
        return;
    dismiss();
}

void FloatingShelf::dismiss()
{
    removeMonitors();
    if (panel_)
        panel_->orderOut();
    state_.setFocus(std::nullopt);
    auto& controller = MenuBarController::shared();
    if (controller.isRevealed())
        controller.setRevealed(false);
}

bool FloatingShelf::isIdle() const
{
    if (isVisible() || clickMonitor_ || spaceObserved_)
        return false;
    return !panel_ || !panel_->isTracking();
}

void FloatingShelf::openSettings()
{
    dismiss();
    FloatingSettingsOpener::current().open(SettingsTab::items, std::nullopt);
}

void FloatingShelf::open(const MenuBarItemID& id)
{
    dismiss();
    FloatingShelfOpener::current().open(id);
}

void FloatingShelf::assign(const MenuBarItemID& id, Tier tier)
{
    OrganizerModel::shared().setTier(tier, id);
    refresh();
    if (panel_)
        place(panelSize());
}

bool FloatingShelf::handleKey(const QKeyEvent& event)
{
    const auto& entries = state_.entries();
    if (entries.isEmpty())
        return false;
    const auto focus = state_.focus();
    const int last = int(entries.size()) - 1;
    const auto& rows = state_.rows();
    const auto centre = [&](int index) { return state_.centres().value(index, 0); };
    // The entry of `row` whose centre is nearest `x`; the leftmost wins a tie.
    const auto nearest = [&](const QList<int>& row, double x) {
        int best = row.first();
        for (const int i : row) {
            if (std::fabs(centre(i) - x) < std::fabs(centre(best) - x))
                best = i;
        }
        return best;
    };
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focus && *focus >= 0 && *focus <= last)
            open(entries[*focus].id);
        return true;
    case Qt::Key_Home:
        state_.setFocus(0);
        return true;
    case Qt::Key_End:
        state_.setFocus(last);
        return true;
    case Qt::Key_Left:
        if (focus)
            state_.setFocus(std::max(0, *focus - 1));
        else
            state_.setFocus(rows.isEmpty() ? last : rows.first().last());
        return true;
    case Qt::Key_Right:
        if (focus)
            state_.setFocus(std::min(last, *focus + 1));
        else
            state_.setFocus(rows.isEmpty() ? 0 : rows.first().first());
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const auto row = focus ? state_.row(*focus) : std::nullopt;
        if (!row) {
            if (!rows.isEmpty())
                state_.setFocus(nearest(rows.first(), 0));
            return true;
        }
        const int target = event.key() == Qt::Key_Down ? *row + 1 : *row - 1;
        if (target >= 0 && target < rows.size())
            state_.setFocus(nearest(rows[target], centre(*focus)));
        return true;
    }
    default:
        return false;
    }
}
