#pragma once

// One synced favourite as a device publishes it in its file of the "MyFilesSync" folder, and
// the reading and writing of that file's JSON. Dates are seconds since 1 January 2001 (UTC).
// A record with `deletedAt` is a tombstone: the favourite with its id was removed.

#include "MyFilesSyncKit/CloudLocation.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QUuid>

#include <limits>
#include <optional>

struct MyFilesSyncedRecord {
    enum class Kind { document, folder };

    QUuid id;
    Kind kind = Kind::document;
    QString displayName;
    CloudReference reference;
    double sortOrder = 0;
    std::optional<bool> browseByKind;
    double updatedAt = 0;
    std::optional<double> deletedAt;

    bool isTombstone() const { return deletedAt.has_value(); }
    bool operator==(const MyFilesSyncedRecord& other) const;

    // The id as the file writes it: 36 characters, upper-case hexadecimal with hyphens.
    static QString idText(const QUuid& id);
    // The id of such a text (either case); none for anything else.
    static std::optional<QUuid> idFrom(const QString& text);

    QJsonObject toJson() const;
    // None when a required key is missing, a value has the wrong type, the kind is neither
    // "document" nor "folder" or the id is no UUID.
    static std::optional<MyFilesSyncedRecord> fromJson(const QJsonObject& object);

    // Seconds since 1 January 2001 (UTC), as the stamps are kept.
    static constexpr double unixOffset = 978307200.0;
    // What a stamp from another device counts as when this machine cannot believe it.
    static constexpr double unbelievedStamp = -std::numeric_limits<double>::max();
    // A stamp from another device as this machine believes it. Whether to believe it follows
    // the rule of every synced feature (`SyncStamps::bounded`): one further ahead of `now` than
    // the allowed clock skew is not believed, nor is one that is no time at all (NaN, an
    // infinite 1e400). Such a stamp counts as the earliest of all, so it loses to every real
    // change: taken as `now`, a far-future record would still beat a removal made here a
    // moment before, and again after every restart. A stamp in the past, however far, stands.
    static double boundedStamp(double seconds, const QDateTime& now);
    // This record with both stamps bounded so.
    MyFilesSyncedRecord bounded(const QDateTime& now) const;

    // The compact JSON array of a device file.
    static QByteArray encode(const QList<MyFilesSyncedRecord>& records);
    // None when the file is not a JSON array. A record that does not read is left out alone
    // and counted in `skipped`: one bad record never costs the device's others.
    static std::optional<QList<MyFilesSyncedRecord>> decode(const QByteArray& bytes,
                                                            SkippedRecords* skipped = nullptr);
};
