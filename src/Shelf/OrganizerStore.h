#pragma once

#include "ShelfKit/TierAssignments.h"

#include <QString>

// Where the Shelf keeps its arrangement: "Organizer.json" in the data directory.
namespace OrganizerStore {
// The file's path; computing it creates the data directory when missing.
QString url();
// The stored arrangement; empty when the file is missing, unreadable or does not decode
// (`unreadable` is set then, for the settings page to say).
TierAssignments load(bool* unreadable = nullptr);
// Replaces the file atomically. A stored file that does not decode is moved aside to
// "Organizer.json.unreadable" (".2" …) first; when that fails nothing is written. Silent.
void save(const TierAssignments& assignments);
} // namespace OrganizerStore
