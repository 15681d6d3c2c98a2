#pragma once

// One remembered copy of the clipboard history. Records live in `ClipboardStore`: its rows are
// all in memory, newest first, but the image and rich-text bytes stay in the database and are
// read when asked for. A record's identity is its row (two handles to one row are one record),
// not its `uuid` nor its content. Setting a field of an inserted record writes it through at
// once. Main thread only.

#include "ClipboardHistoryKit/ClipValues.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class ClipboardStore;

enum class ClipKind { text, image, gif, richText };
namespace ClipKinds {
QString rawValue(ClipKind kind);
std::optional<ClipKind> fromRawValue(const QString& raw);
ClipStoredKind storedKind(ClipKind kind);
} // namespace ClipKinds

class ClipItem {
public:
    // A new record, not yet inserted: now, unpinned, a fresh uuid.
    static std::shared_ptr<ClipItem> makeText(const QString& text);
    static std::shared_ptr<ClipItem> makeImage(const QByteArray& bytes);
    static std::shared_ptr<ClipItem> makeGif(const QByteArray& bytes);
    static std::shared_ptr<ClipItem> makeRichText(const QByteArray& rich, const QString& plainText);
    static std::shared_ptr<ClipItem> make(const ClipPayload& payload);

    ClipKind kind() const { return kind_; }
    const QString& text() const { return text_; }
    // Read from the store when the record is inserted; none when the record has none.
    std::optional<QByteArray> imageData() const;
    std::optional<QByteArray> richTextData() const;
    bool hasImageData() const { return hasImageData_; }
    // The image or rich bytes while only memory holds them (a record not written yet, or of a
    // history without a file); none once they are in the file.
    const std::optional<QByteArray>& heldBytes() const
    {
        return pendingImage_ ? pendingImage_ : pendingRich_;
    }
    bool hasRichTextData() const { return hasRichTextData_; }

    bool isStarred() const { return isStarred_; }
    void setStarred(bool starred);
    const QDateTime& createdAt() const { return createdAt_; }
    void setCreatedAt(const QDateTime& createdAt);
    const QUuid& uuid() const { return uuid_; }
    void setUuid(const QUuid& uuid);

    // The image bytes, else the rich bytes, else the text's UTF-8 length.
    qint64 storedBytes() const { return storedBytes_; }
    // Exactly the payload's content (strings by canonical equivalence, bytes byte for byte).
    bool matches(const ClipPayload& payload) const;
    // The bytes compared for a copy that came from another device.
    std::optional<QByteArray> remoteRepeatData() const;

    qint64 rowId() const { return rowId_; }
    // Out of line: the store's pointer needs the store's whole type, which this header only
    // names.
    bool isInserted() const;

private:
    friend class ClipboardStore;
    ClipItem() = default;

    ClipKind kind_ = ClipKind::text;
    QString text_;
    bool hasImageData_ = false;
    bool hasRichTextData_ = false;
    // Held until the record is inserted; read on demand afterwards.
    std::optional<QByteArray> pendingImage_;
    std::optional<QByteArray> pendingRich_;
    bool isStarred_ = false;
    QDateTime createdAt_;
    QUuid uuid_;
    qint64 storedBytes_ = 0;
    qint64 rowId_ = 0;
    QPointer<ClipboardStore> store_;
};

using ClipItemPtr = std::shared_ptr<ClipItem>;
