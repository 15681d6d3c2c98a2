#include "Platform/linux/QtScreens.h"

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
    return ScreenSpace::fromQt(QPointF(QCursor::pos()), primaryQtGeometry());
}

} // namespace Platform::linux_backend
