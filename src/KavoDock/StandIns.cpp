#include "KavoDock/StandIns.h"

KavoShareModel::KavoShareModel(QString deviceName) : deviceName_(std::move(deviceName))
{
    StandIn::record(QStringLiteral("KavoShareModel.init"));
}

void KavoShareModel::start()
{
    StandIn::record(QStringLiteral("KavoShareModel.start"));
    if (active_)
        return;
    active_ = true;
    emit changed();
}

void KavoShareModel::stop()
{
    StandIn::record(QStringLiteral("KavoShareModel.stop"));
    if (!active_)
        return;
    active_ = false;
    emit changed();
}

QStringList KavoShareModel::pendingUploadFiles(const QString&) const
{
    return {};
}

void KavoShareModel::add(const QList<KavoDockItem>& items)
{
    QList<KavoShareRecord> added;
    for (const KavoDockItem& item : items) {
        KavoShareRecord record;
        record.id = QUuid::createUuid();
        record.kind = item.kind;
        record.name = item.displayName();
        record.text = item.text;
        record.byteCount = item.imageData ? item.imageData->size() : 0;
        record.addedAt = item.addedAt;
        record.origin = deviceName_;
        record.uploaded = item.kind == KavoDockKind::text;
        added.append(record);
    }
    items_ = added + items_;
    emit changed();
}

void KavoShareModel::remove(const QList<QUuid>& ids)
{
    items_.removeIf([&](const KavoShareRecord& r) { return ids.contains(r.id); });
    emit changed();
}

std::optional<DockPasteboardWriter>
KavoShareModel::pasteboardWriter(const KavoShareRecord& record) const
{
    if (!record.uploaded || record.kind != KavoDockKind::text || !record.text)
        return std::nullopt;
    return DockPasteboardWriter{{}, record.text};
}

void KavoShareModel::dragEnded(const QList<KavoShareRecord>& records, bool removeOnDrop)
{
    if (!removeOnDrop)
        return;
    QList<QUuid> ids;
    for (const KavoShareRecord& r : records)
        if (r.kind == KavoDockKind::text || r.uploaded)
            ids.append(r.id);
    remove(ids);
}

void KavoShareModel::setItems(QList<KavoShareRecord> items)
{
    items_ = std::move(items);
    emit changed();
}

void KavoShareModel::setSharing(QStringList names)
{
    sharing_ = std::move(names);
    emit changed();
}

void KavoShareModel::setMessage(std::optional<QString> message)
{
    message_ = std::move(message);
    emit changed();
}

void KavoShareModel::setWaitingForSpace(bool waiting)
{
    waitingForSpace_ = waiting;
    emit changed();
}
