#pragma once

// "--shelf-livecheck": checks the live Shelf against real running programs' tray items.
namespace ShelfLiveCheck {
void runIfRequested();
} // namespace ShelfLiveCheck
