#pragma once

// "--shelf-livecheck": checks the live Shelf against other programs' real tray items. It hides
// three known items, checks that they leave the bar and show in the Shelf with their icons,
// opens the first one from the Shelf and checks that its menu opens and that the item goes back
// into the Shelf when the menu closes, then shows all three on the bar again. Reports as
// "LIVECHECK ..." lines in the "shelf" log category and never ends the app. Prototype launches
// outside the shipping app only; there "TOLVANE_LIVECHECK_IDS" (comma-separated item ids)
// replaces the three built-in targets. Main thread.

#include <QStringList>

class OrganizerModel;

namespace ShelfLiveCheck {

// The items checked: a weather forecast, currency rates and a file-sync client.
const QStringList& builtInTargets();
// The targets of this run.
QStringList targets();
// What the entry of an item in the Shelf panel draws, as the check reports it.
QString iconKind(const OrganizerModel& organizer, const QString& bundleID,
                 const QString& itemLabel);
void runIfRequested(OrganizerModel& organizer);

} // namespace ShelfLiveCheck
