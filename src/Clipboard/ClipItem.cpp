#include "Clipboard/ClipItem.h"

#include "Clipboard/ClipboardStore.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"

namespace ClipKinds {

QString rawValue(ClipKind kind)
{
    switch (kind) {
    case ClipKind::text:
        return QStringLiteral("text");
    case ClipKind::image:
        return QStringLiteral("image");
    case ClipKind::gif:
        return QStringLiteral("gif");
    case ClipKind::richText:
        return QStringLiteral("richText");
    }
    return {};
}

std::optional<ClipKind> fromRawValue(const QString& raw)
{
    for (auto kind : {ClipKind::text, ClipKind::image, ClipKind::gif, ClipKind::richText}) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

ClipStoredKind storedKind(ClipKind kind)
{
    switch (kind) {
    case ClipKind::text:
        return ClipStoredKind::text;
    case ClipKind::image:
        return ClipStoredKind::image;
    case ClipKind::gif:
        return ClipStoredKind::gif;
    case ClipKind::richText:
        return ClipStoredKind::richText;
    }
    return ClipStoredKind::text;
}

} // namespace ClipKinds

std::shared_ptr<ClipItem> ClipItem::makeText(const QString& text)
{
    auto item = std::shared_ptr<ClipItem>(new ClipItem);
    item->kind_ = ClipKind::text;
    item->text_ = text;
    item->storedBytes_ = text.toUtf8().size();
    item->createdAt_ = Platform::clock().now();
    item->uuid_ = QUuid::createUuid();
    return item;
}

std::shared_ptr<ClipItem> ClipItem::makeImage(const QByteArray& bytes)
{
    auto item = makeText(QString());
    item->kind_ = ClipKind::image;
    item->pendingImage_ = bytes;
    item->hasImageData_ = true;
    item->storedBytes_ = bytes.size();
    return item;
}

std::shared_ptr<ClipItem> ClipItem::makeGif(const QByteArray& bytes)
{
    auto item = makeImage(bytes);
    item->kind_ = ClipKind::gif;
    return item;
}

std::shared_ptr<ClipItem> ClipItem::makeRichText(const QByteArray& rich, const QString& plainText)
{
    auto item = makeText(plainText);
    item->kind_ = ClipKind::richText;
    item->pendingRich_ = rich;
    item->hasRichTextData_ = true;
    item->storedBytes_ = rich.size();
    return item;
}

std::shared_ptr<ClipItem> ClipItem::make(const ClipPayload& payload)
{
    switch (payload.kind()) {
    case ClipPayload::Case::text:
        return makeText(payload.string());
    case ClipPayload::Case::image:
        return makeImage(payload.bytes());
    case ClipPayload::Case::gif:
        return makeGif(payload.bytes());
    case ClipPayload::Case::richText:
        return makeRichText(payload.bytes(), payload.string());
    }
    return makeText(QString());
}

std::optional<QByteArray> ClipItem::imageData() const
{
    if (!hasImageData_)
        return std::nullopt;
    if (pendingImage_)
        return pendingImage_;
    if (isInserted())
        return store_->readBytes(rowId_, ClipboardStore::Column::imageData);
    return std::nullopt;
}

std::optional<QByteArray> ClipItem::richTextData() const
{
    if (!hasRichTextData_)
        return std::nullopt;
    if (pendingRich_)
        return pendingRich_;
    if (isInserted())
        return store_->readBytes(rowId_, ClipboardStore::Column::richTextData);
    return std::nullopt;
}

void ClipItem::setStarred(bool starred)
{
    if (starred == isStarred_)
        return;
    isStarred_ = starred;
    if (isInserted())
        store_->writeStarred(*this);
}

void ClipItem::setCreatedAt(const QDateTime& createdAt)
{
    if (createdAt == createdAt_)
        return;
    createdAt_ = createdAt;
    if (isInserted())
        store_->writeCreatedAt(*this);
}

void ClipItem::setUuid(const QUuid& uuid)
{
    if (uuid == uuid_)
        return;
    uuid_ = uuid;
    if (isInserted())
        store_->writeUuid(*this);
}

std::optional<QByteArray> ClipItem::remoteRepeatData() const
{
    return kind_ == ClipKind::richText ? richTextData() : imageData();
}

bool ClipItem::isInserted() const
{
    return rowId_ > 0 && store_;
}

bool ClipItem::matches(const ClipPayload& payload) const
{
    switch (payload.kind()) {
    case ClipPayload::Case::text:
        return kind_ == ClipKind::text && canonicallyEqual(text_, payload.string());
    case ClipPayload::Case::image:
    case ClipPayload::Case::gif: {
        const ClipKind wanted =
            payload.kind() == ClipPayload::Case::gif ? ClipKind::gif : ClipKind::image;
        // The size is known without reading the bytes, so most mismatches cost nothing.
        if (kind_ != wanted || storedBytes_ != payload.bytes().size())
            return false;
        const auto data = imageData();
        return data && *data == payload.bytes();
    }
    case ClipPayload::Case::richText: {
        if (kind_ != ClipKind::richText || storedBytes_ != payload.bytes().size())
            return false;
        const auto data = richTextData();
        return data && *data == payload.bytes();
    }
    }
    return false;
}
