#pragma once

// How the per-device sync files write an item's id: the canonical upper-case 8-4-4-4-12
// form without braces, and read back only in that form, so a peer's odd spelling of an id
// never passes for another item's.

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace SyncRecordIds {

QString uuidText(const QUuid& id);
std::optional<QUuid> uuidFrom(const QJsonValue& value);

} // namespace SyncRecordIds
