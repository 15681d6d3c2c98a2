#pragma once

class OrganizerModel;

// "--dump-items": in a run whose "APP_STORE" lies in /tmp, prints the Accessibility state and
// every item the organizer discovers as "DUMPITEMS" lines, then quits (status 0); refused with
// status 1 otherwise. Other programs' texts are printed escaped.
namespace DumpItems {
// Waits 0.5 s and, at most 2 s in all, for the tray host's first read of the items.
inline constexpr int settleMilliseconds = 500;
inline constexpr int longestWaitMilliseconds = 2000;
void runIfRequested(OrganizerModel& model);
// The lines after the wait (permission, one per item, the count).
QByteArray lines(OrganizerModel& model);
} // namespace DumpItems
