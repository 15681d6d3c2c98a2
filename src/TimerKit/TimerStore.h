#pragma once

#include "StoreKit/FeatureFile.h"
#include "TimerKit/TimerSession.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace TimerKit {

// The codec and file of the Timer's session list, "Timer.json" in the data directory. The
// timer model reads it once when it is built and saves the whole list after every change; the
// self-check modes read `url(...)` to find it. Main thread only; all file work is synchronous.
//
// The file is a compact JSON array with one object per session, keys in the order "id",
// "name", "kind", "pausedValue" (only while paused), "notifiedCompletion", "alertSound" (only
// when the session has its own sound). Reading is all or nothing: any error in any element
// gives no list at all (see `decode`).
//
// A file that exists but cannot be read is never silently destroyed: the first save moves it
// aside to "Timer.json.unreadable" (or "Timer.json.unreadable.2", ".3" … when that name is
// taken) before writing the new list, and does not write when it cannot move it.
namespace TimerStore {

inline constexpr char fileName[] = "Timer.json";

// The path of "Timer.json" in the given data directory (the caller applies the data-directory
// rule). Creates the directory with its parents each time; a failure to create it is ignored.
QString url(const QString& dataDirectory);

// The file's contents for the list; an empty list gives the two characters [].
QByteArray encode(const QList<TimerSession>& sessions);

// The list in the bytes, or none when anything is wrong: not JSON, not an array, an element
// that is not an object, a missing "id", "name", "kind" or "notifiedCompletion", a value of the
// wrong JSON type, an "id" that is not a UUID, a "kind" with neither or both of "countdown" and
// "stopwatch", a countdown without "duration" or "target", a stopwatch without "start", an
// "alertSound" that is not one of the raw values. A missing or null "pausedValue" reads as
// running, a missing or null "alertSound" as no sound of its own; other keys are ignored.
// Numbers beyond ±TimerSession::safeLimit are clamped into it.
std::optional<QList<TimerSession>> decode(const QByteArray& bytes);

using LoadStatus = StoreKit::FeatureFile::LoadStatus;

struct LoadResult {
    QList<TimerSession> sessions;
    LoadStatus status = LoadStatus::missing;
};

// Reads the file at `path`. Reports nothing itself; the status tells the caller what happened.
LoadResult load(const QString& path);

struct SaveResult {
    bool written = false;
    // Where an unreadable file that stood at `path` was moved before writing; empty when none.
    QString movedAsidePath;
};

// Writes the list atomically (FileKit::replace: the new contents replace the old file in one step).
// An existing file that does not decode is moved aside first (see above). A failure leaves the
// previous file in place and the list in memory untouched.
SaveResult save(const QList<TimerSession>& sessions, const QString& path);

} // namespace TimerStore
} // namespace TimerKit
