#pragma once

// One synced favourite as a device publishes it in its file of the "MyFilesSync" folder, and
// the reading and writing of that file's JSON. Dates are seconds since 1 January 2001 (UTC).
// A record with `deletedAt` is a tombstone: the favourite with its id was removed.

#include "MyFilesSyncKit/CloudLocation.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QUuid>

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

    // The compact JSON array of a device file.
    static QByteArray encode(const QList<MyFilesSyncedRecord>& records);
    // One bad record makes the whole file unreadable: none.
    static std::optional<QList<MyFilesSyncedRecord>> decode(const QByteArray& bytes);
};
