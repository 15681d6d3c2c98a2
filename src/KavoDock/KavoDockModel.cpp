#include "KavoDock/KavoDockModel.h"

#include "AppSupport/LaunchLog.h"
#include "KavoDockKit/KavoDockSyncPolicy.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>

namespace {
const QString enabledKey = QStringLiteral("kavoDock.enabled");
}

KavoDockModel::KavoDockModel()
{
    LaunchLog::record(QStringLiteral("KavoDockModel.init"));
    const auto stored = Platform::userDefaults().value(enabledKey);
    enabled_ = stored && stored->isBool() ? stored->toBool() : true;
}

void KavoDockModel::setItems(QList<KavoDockItem> items)
{
    items_ = std::move(items);
    emit itemsChanged();
}

void KavoDockModel::add(const KavoDockItem& item)
{
    items_.append(item);
    emit itemsChanged();
}

void KavoDockModel::remove(const KavoDockItem& item)
{
    items_.removeIf([&](const KavoDockItem& held) { return held.id == item.id; });
    emit itemsChanged();
}

void KavoDockModel::clear()
{
    items_.clear();
    emit itemsChanged();
}

std::optional<KavoDockItem> KavoDockModel::item(const QUuid& id) const
{
    for (const KavoDockItem& held : items_)
        if (held.id == id)
            return held;
    return std::nullopt;
}

void KavoDockModel::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit isEnabledChanged();
    Platform::userDefaults().setBool(enabledKey, enabled);
    if (!enabled)
        clear();
}

void KavoDockModel::removeRetiredSyncStore(const std::optional<QString>& folder)
{
    LaunchLog::record(QStringLiteral("KavoDockModel.removeRetiredSyncStore"));
    const QString dir = folder.value_or(Platform::paths().dataHome() + QStringLiteral("/Tolvane"));
    for (const QString& name : KavoDockSyncedStore::fileNames())
        QFile::remove(dir + u'/' + name);
    for (const QString& name : KavoDockSyncedStore::folderNames()) {
        const QString path = dir + u'/' + name;
        // A link goes as a link: emptying what it names would delete files outside the folder.
        const QFileInfo entry(path);
        if (entry.isSymLink())
            QFile::remove(path);
        else if (entry.isDir())
            QDir(path).removeRecursively();
    }
}
