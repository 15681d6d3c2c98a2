#include "ClipboardHistoryKit/ClipMobileItem.h"

ClipMobileItem::ClipMobileItem()
    : createdAt(QDateTime::currentDateTimeUtc()), uuid(QUuid::createUuid())
{}

ClipMobileItem::ClipMobileItem(const QString& plain) : ClipMobileItem()
{
    text = plain;
}

ClipMobileItem::ClipMobileItem(ClipboardRichKind rich, const QByteArray& data,
                               const QString& plainText, const QString& name)
    : ClipMobileItem()
{
    text = plainText;
    kindRaw = ClipboardRichKinds::rawValue(rich);
    assetData = data;
    assetName = name;
}
