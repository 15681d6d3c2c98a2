#pragma once

class OrganizerModel;

// Lets a prototype launch of a build other than the shipping app work on the real bar: its
// organizer scans, and its tier changes reach the allow list although the run uses a scratch
// store. Refused while the installed Tolvane runs (both would rewrite the same allow list).
namespace LiveShelf {
// Starts the mode when the run asks for it and it is safe; logs under "shelf".
void startIfRequested(OrganizerModel& model);
void stop();
bool isActive();
// Whether the installed Tolvane answers on its reopen socket (tests replace the probe).
void setInstalledAppProbeForTesting(bool (*probe)());
} // namespace LiveShelf
