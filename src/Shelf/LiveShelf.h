#pragma once

class OrganizerModel;

// Lets a prototype launch of a build other than the shipping app work on the real bar: its
// organizer scans, and its tier changes reach the allow list although the run uses a scratch
// store. Refused while the installed Tolvane runs (both would rewrite the same allow list): it
// answers on its reopen socket, which `Platform::application()` asks.
namespace LiveShelf {
// Starts the mode when the run asks for it and it is safe; logs under "shelf".
void startIfRequested(OrganizerModel& model);
void stop();
bool isActive();
} // namespace LiveShelf
