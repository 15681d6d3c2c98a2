#pragma once

class OrganizerModel;

// The places of the other apps' items in the bar as layout probes, for checks that read the
// bar's order: with probing on ("APP_GRID" = "1") in a run on a scratch store, every change
// of what the scan found or of the tiers rewrites "<APP_STORE>/layout-probes.json", one probe
// per item of the Shown tier with a known place, named "<bundle id> <label>", in the "menuBar"
// area, its frame in global top-left points.
// Off otherwise, and then costs nothing. Main thread only.
namespace ShelfLayoutProbes {

inline constexpr const char* fileName = "layout-probes.json";
inline constexpr const char* area = "menuBar";

// Starts following `model` when probing is on in a scratch run; once per run. Scanning
// calls it as it starts.
void install(OrganizerModel& model);
// Writes the probes for what `model` found now (install calls it on every change).
void write(const OrganizerModel& model);

} // namespace ShelfLayoutProbes
