#include "Shelf/MenuBarItemMover.h"

#include "Platform/Log.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Shelf/MenuBarItemScanner.h"
#include "Shelf/OrganizerModel.h"

namespace MenuBarItemMover {

namespace {
void log(const QString& message)
{
    Platform::log().info(QStringLiteral("move"), message);
}
} // namespace

bool move(const DiscoveredItem& item, QPointF destination, const MenuBarItemScanner& scanner)
{
    const auto handle = scanner.handle(item.itemID, item.pid);
    if (!handle || item.frame.isEmpty()) {
        log(QStringLiteral("move aborted: couldn't resolve the bar button for pid %1 near frame %2")
                .arg(item.pid)
                .arg(frameText(item.frame)));
        return false;
    }
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        if (!Platform::menuBarItems().drag(*handle, destination.toPoint())) {
            log(QStringLiteral("attempt %1 threw: eventCreationFailure").arg(attempt));
            continue;
        }
        const auto now = scanner.currentFrame(item.itemID, item.pid);
        if (!now) {
            log(QStringLiteral(
                    "attempt %1: no error, but couldn't re-read the item's frame afterward")
                    .arg(attempt));
        } else if (*now != item.frame) {
            log(QStringLiteral("attempt %1: succeeded, frame now %2")
                    .arg(attempt)
                    .arg(frameText(*now)));
            return true;
        } else {
            log(QStringLiteral("attempt %1: no error, but frame unchanged (still %2)")
                    .arg(attempt)
                    .arg(frameText(*now)));
        }
        log(QStringLiteral("attempt %1 threw: didNotMove").arg(attempt));
    }
    return false;
}

} // namespace MenuBarItemMover
