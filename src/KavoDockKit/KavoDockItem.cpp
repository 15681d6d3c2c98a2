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
        return fileName && !fileName->isEmpty() ? *fileName : QStringLiteral("Image");
    case KavoDockKind::text:
        return text ? ClipPreview::line(*text, 40) : QStringLiteral("Text");
    }
    return {};
}

namespace {

// A new item of `kind`, added `now`, with an id of its own.
KavoDockItem freshItem(KavoDockKind kind, const QDateTime& now)
{
    KavoDockItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.addedAt = now;
    return item;
}

} // namespace

KavoDockItem KavoDockItem::file(const QUrl& url, const QDateTime& now)
{
    KavoDockItem item = freshItem(KavoDockKind::file, now);
    item.fileURL = url;
    return item;
}

KavoDockItem KavoDockItem::image(const QByteArray& bytes, const QDateTime& now,
                                 const std::optional<QString>& fileName)
{
    KavoDockItem item = freshItem(KavoDockKind::image, now);
    item.imageData = bytes;
    item.fileName = fileName;
    return item;
}

KavoDockItem KavoDockItem::fromText(const QString& string, const QDateTime& now)
{
    KavoDockItem item = freshItem(KavoDockKind::text, now);
    item.text = string;
    return item;
}
