#include "KavoDock/FloatingDockPlacer.h"

#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingPlacement.h"
#include "Floating/Panels/FloatingToolFrames.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
const QString offsetXKey = QStringLiteral("kavoDock.floating.offsetX");
const QString offsetYKey = QStringLiteral("kavoDock.floating.offsetY");
constexpr double margin = FloatingKavoDock::margin;

DockPlacement::Frame toFrame(const Platform::ScreenRect& r)
{
    return {r.x, r.y, r.width, r.height};
}
} // namespace

void FloatingDockPlacer::placeForShow()
{
    FloatingDockRoot* root = dock_.root();
    screen_ = currentScreen();
    if (root && screen_)
        root->setMaxLength(DockPlacement::maxLength(screen_->visibleFrame.width));
    QSize size = root ? root->sizeHint() : QSize();
    if (size.width() <= 2 * margin && lastMeasured_)
        size = *lastMeasured_;
    place(size);
}

void FloatingDockPlacer::refitSoon()
{
    // The window system may still settle the panel's frame as it maps it: three checks put
    // it back at its corner.
    QPointer<FloatingKavoDock> self(&dock_);
    for (int delay : {0, 100, 300})
        QTimer::singleShot(delay, &dock_, [self] {
            if (self)
                self->refit();
        });
}

void FloatingDockPlacer::refit()
{
    FloatingDockRoot* root = dock_.root();
    if (!root || !dock_.panel())
        return;
    const QSize size = root->sizeHint();
    if (size.width() > 2 * margin && size.height() > 2 * margin) {
        lastMeasured_ = size;
        if (dock_.isVisible())
            place(size);
    }
    root->reportFrames();
}

void FloatingDockPlacer::outsideResize(QSize wanted)
{
    if (wanted.width() <= 2 * margin)
        return;
    lastMeasured_ = wanted;
    if (dock_.isVisible())
        place(wanted);
}

std::optional<Platform::Screens::Screen> FloatingDockPlacer::currentScreen() const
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

DockPlacement::Offset FloatingDockPlacer::offset() const
{
    auto& defaults = Platform::userDefaults();
    return DockPlacement::offset(defaults.optionalDouble(offsetXKey),
                                 defaults.optionalDouble(offsetYKey));
}

Platform::ScreenRect FloatingDockPlacer::visibleFrame() const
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

void FloatingDockPlacer::place(QSize size)
{
    FloatingPanel* panel = dock_.panel();
    if (!screen_ || !panel || size.width() <= 2 * margin)
        return;
    const Platform::ScreenRect visible = visibleFrame();
    auto c = DockPlacement::compositionFrame(size.width() - 2 * margin, size.height() - 2 * margin,
                                             toFrame(visible), offset());
    // A tool on screen where the dock would stand keeps its place: the dock takes the nearest
    // free spot beside, above or below it instead, so neither covers the other's controls.
    const Platform::ScreenRect wanted{c.x, c.y, c.width, c.height};
    const auto tools = FloatingToolFrames::visible();
    const bool covered = std::any_of(tools.begin(), tools.end(), [&](const auto& tool) {
        return tool.insetBy(-FloatingPlacement::gap + 0.5, -FloatingPlacement::gap + 0.5)
            .intersects(wanted);
    });
    if (covered) {
        const auto free = FloatingPlacement::resolve(wanted, visible, tools).frame;
        c = {free.x, free.y, c.width, c.height};
    }
    placing_ = true;
    panel->hostIsSizing = true;
    panel->setFrame({c.x - margin, c.y - margin, c.width + 2 * margin, c.height + 2 * margin});
    panel->hostIsSizing = false;
    placing_ = false;
}

void FloatingDockPlacer::panelMoved()
{
    if (placing_ || !dock_.isVisible() || !screen_)
        return;
    const auto composition = dock_.panel()->frame().insetBy(margin, margin);
    const auto o = DockPlacement::offsetAfterMove(toFrame(visibleFrame()), toFrame(composition));
    auto& defaults = Platform::userDefaults();
    defaults.setDouble(offsetXKey, o.x);
    defaults.setDouble(offsetYKey, o.y);
}

void FloatingDockPlacer::forgetOffset()
{
    Platform::userDefaults().remove(offsetXKey);
    Platform::userDefaults().remove(offsetYKey);
}

QString FloatingDockPlacer::sizingDiagnostics() const
{
    const QString measured =
        lastMeasured_
            ? QStringLiteral("(%1, %2)").arg(lastMeasured_->width()).arg(lastMeasured_->height())
            : QStringLiteral("-");
    const FloatingDockRoot* root = dock_.root();
    return QStringLiteral("lastMeasured ") + measured + QStringLiteral(" maxLength ") +
           QString::number(root ? root->maxLength() : 1200);
}

void FloatingDockPlacer::reset()
{
    screen_.reset();
    lastMeasured_.reset();
}
