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

    // A peer's file is untrusted: it is read member by member, and anything that is not a
    // sound list refuses the whole file with a reason fit for the log.
    // Refused: not a JSON object; "zones" missing or not an array; a zone that does not decode;
    // more than `maximumZones` zones; "updatedAt" missing, not a number, or before the distant
    // past or after the start of the year 4000. Zones whose identifier QTimeZone does not know
    // are dropped from the list (and named in `unknownZoneIds`), the rest is kept.
    static DecodedSyncedList decode(const QByteArray& bytes);

    friend bool operator==(const WorldClockSyncedList&, const WorldClockSyncedList&) = default;
};

// A peer's file as `WorldClockSyncedList::decode` read it.
struct DecodedSyncedList {
    std::optional<WorldClockSyncedList> list;
    QString problem;            // why the file was refused; empty when it was read
    QStringList unknownZoneIds; // zones left out because QTimeZone does not know them
};

} // namespace WorldClockKit
