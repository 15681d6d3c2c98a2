#include "Platform/linux/qt/QtScreens.h"

#include "Platform/Platform.h"
#include "Platform/linux/x11/X11Pointer.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace Platform::linux_backend {

QRectF QtScreens::primaryQtGeometry() const
{
    if (auto* primary = QGuiApplication::primaryScreen())
        return primary->geometry();
    return {};
}

QList<Screens::Screen> QtScreens::screens() const
{
    QList<Screen> result;
    const QRectF primary = primaryQtGeometry();
    auto* primaryScreen = QGuiApplication::primaryScreen();
    auto all = QGuiApplication::screens();
    // Primary first, as the rest of the app expects.
    std::stable_partition(all.begin(), all.end(), [&](QScreen* s) { return s == primaryScreen; });
    for (QScreen* screen : all) {
        result.append({screen->name(), ScreenSpace::fromQt(screen->geometry(), primary),
                       ScreenSpace::fromQt(screen->availableGeometry(), primary),
                       screen->devicePixelRatio()});
    }
    return result;
}

ScreenPoint QtScreens::pointerLocation() const
{
    // A pointer monitor called by a frame asks where the pointer is: the frame has just
    // read it. Its X pixels are the toolkit's points only on unscaled screens.
    if (auto* pointer = dynamic_cast<X11Pointer*>(Platform::installed().pointer.get())) {
        const auto all = QGuiApplication::screens();
        const bool unscaled = std::all_of(all.begin(), all.end(), [](const QScreen* screen) {
            return qFuzzyCompare(screen->devicePixelRatio(), 1.0);
        });
        if (const auto position = pointer->positionInFrame(); position && unscaled)
            return ScreenSpace::fromQt(*position, primaryQtGeometry());
    }
    return ScreenSpace::fromQt(QPointF(QCursor::pos()), primaryQtGeometry());
}

} // namespace Platform::linux_backend
