#pragma once

#include "KavoDockKit/KavoDockItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// One shared item of KavoShare, as its "item.json" in the item's folder describes it. Every
// computer writes records for what it shares and reads everyone's; a record read from the sync
// folder comes from a peer and is checked before any of its values makes a path.
struct KavoShareRecord {
    // The same three kinds the dock holds, so a shared item and a dock item draw alike.
    using Kind = KavoDockKind;

    QUuid id;
    Kind kind = Kind::text;
    QString name;
    std::optional<QString> typeIdentifier;
    qint64 byteCount = 0;
    std::optional<QString> text;
    QDateTime addedAt;
    // The computer that shared it.
    QString origin;
    // The content has reached the sync folder completely.
    bool uploaded = false;

    bool operator==(const KavoShareRecord&) const = default;

    // The MIME type whose icon the record's card shows: its type identifier's (the shared
    // identifiers every computer writes, or a MIME type), else the one its name's extension
    // gives; "application/octet-stream" when neither says. Never reads the content.
    QString iconMimeType() const;

    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

    // The id as it names the item's folder: hyphenated, upper-case, no braces.
    static QString idString(const QUuid& id);

    // Seconds since 2001-01-01 00:00 UTC, the record's form of `addedAt`.
    static double secondsSince2001(const QDateTime& date);
    static QDateTime fromSecondsSince2001(double seconds);

    QJsonObject toJson() const;
    // One compact object with "/" written as "\/", as every computer writes it.
    QByteArray encoded() const;
    // None when a required key is missing, a value has the wrong type, the id is no UUID or the
    // kind is unknown. Unknown keys are ignored.
    static std::optional<KavoShareRecord> fromJson(const QJsonObject& object);
    static std::optional<KavoShareRecord> decoded(const QByteArray& bytes);
};
