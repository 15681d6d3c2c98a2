#include "Floating/Panels/FloatingToolFrames.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace FloatingToolFrames {

namespace {
bool queued = false;
} // namespace

void announce()
{
    // A burst of changes (a show places, sizes and fades) is told once.
    if (!FloatingToolFramesObserver::isInstalled() || !qApp || std::exchange(queued, true))
        return;
    QTimer::singleShot(0, qApp, [] {
        queued = false;
        FloatingToolFramesObserver::current().framesChanged();
    });
}

QList<Platform::ScreenRect> visible()
{
    QList<Platform::ScreenRect> result;
    for (auto tool : FloatingToolIDs::hostedCases()) {
        const FloatingToolHost* host = FloatingTools::existingHost(tool);
        if (host && host->isVisible() && !host->isClosing())
            if (const auto frame = host->compositionFrame())
                result.append(*frame);
    }
    return result;
}

} // namespace FloatingToolFrames
