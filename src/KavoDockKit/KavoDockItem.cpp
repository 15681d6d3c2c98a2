#include "KavoDockKit/KavoDockItem.h"

#include "ClipboardHistoryKit/ClipValues.h"

#include <QFileInfo>

QString KavoDockItem::displayName() const
{
    switch (kind) {
    case KavoDockKind::file:
        if (fileURL) {
            const QString name = fileURL->fileName();
            return name.isEmpty() ? QFileInfo(fileURL->path()).fileName() : name;
        }
        return QStringLiteral("File");
    case KavoDockKind::image:
        return QStringLiteral("Image");
    case KavoDockKind::text:
        return text ? ClipPreview::line(*text, 40) : QStringLiteral("Text");
    }
    return {};
}

KavoDockItem KavoDockItem::file(const QUrl& url, const QDateTime& now)
{
    KavoDockItem item;
    item.id = QUuid::createUuid();
    item.kind = KavoDockKind::file;
    item.fileURL = url;
    item.addedAt = now;
    return item;
}

KavoDockItem KavoDockItem::image(const QByteArray& bytes, const QDateTime& now)
{
    KavoDockItem item;
    item.id = QUuid::createUuid();
    item.kind = KavoDockKind::image;
    item.imageData = bytes;
    item.addedAt = now;
    return item;
}

KavoDockItem KavoDockItem::fromText(const QString& string, const QDateTime& now)
{
    KavoDockItem item;
    item.id = QUuid::createUuid();
    item.kind = KavoDockKind::text;
    item.text = string;
    item.addedAt = now;
    return item;
}
