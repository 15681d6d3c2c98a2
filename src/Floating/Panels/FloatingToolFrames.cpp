#include "Floating/Panels/FloatingToolFrames.h"

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace FloatingToolFrames {

namespace {
std::function<void()>& observer()
{
    static std::function<void()> current;
    return current;
}
bool queued = false;
} // namespace

void setObserver(std::function<void()> next)
{
    observer() = std::move(next);
}

void announce()
{
    // A burst of changes (a show places, sizes and fades) is told once.
    if (!observer() || !qApp || std::exchange(queued, true))
        return;
    QTimer::singleShot(0, qApp, [] {
        queued = false;
        if (observer())
            observer()();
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
