#pragma once

#include "WorldClockKit/WorldClockZone.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace WorldClockKit {

struct DecodedSyncedList;

// One device's list of clocks as its file in the "WorldClockSync" folder holds it: the zones
// in order and that device's stamp of their last change. World-clock sync writes this device's
// list and reads everyone else's; the newest list wins as a whole.
struct WorldClockSyncedList {
    QList<WorldClockZone> zones;
    QDateTime updatedAt;

    // A peer's file holding more clocks than this is refused: nobody keeps that many, and a
    // huge list would only slow every view down.
    static constexpr int maximumZones = 200;

    // {"zones": [...], "updatedAt": seconds since 2001}, compact.
    QByteArray encode() const;

    // A peer's file is untrusted: it is read member by member, and a file that is not a sound
    // list is refused whole with a reason fit for the log.
    // Refused: not a JSON object; "zones" missing or not an array; more than `maximumZones`
    // zones; "updatedAt" missing, not a number, or before the distant past or after the start
    // of the year 4000. A zone that does not decode is left out alone (counted in
    // `skippedZones`), and so is one whose identifier QTimeZone does not know (named in
    // `unknownZoneIds`); the rest is kept.
    static DecodedSyncedList decode(const QByteArray& bytes);

    friend bool operator==(const WorldClockSyncedList&, const WorldClockSyncedList&) = default;
};

// A peer's file as `WorldClockSyncedList::decode` read it.
struct DecodedSyncedList {
    std::optional<WorldClockSyncedList> list;
    QString problem;            // why the file was refused; empty when it was read
    QStringList unknownZoneIds; // zones left out because QTimeZone does not know them
    int skippedZones = 0;       // zones left out because they did not decode

    // Some of the peer's zones did not read: the list read is not the whole of the peer's. (A
    // zone unknown here read well; it only cannot be shown, nor be one of this device's.)
    bool isPartial() const { return skippedZones > 0; }
};

// The zones this device takes over from a newer peer's list: the list's own, in its order; and
// when the list is partial, after them the local zones it lacks, since one of those may be the
// zone the peer still has that did not read here. What a peer still has is never removed here
// because it did not read.
QList<WorldClockZone> adoptedZones(const DecodedSyncedList& newest,
                                   const QList<WorldClockZone>& local);

} // namespace WorldClockKit
