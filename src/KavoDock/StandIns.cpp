#include "KavoDock/StandIns.h"

#include "AppSupport/RunKinds.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FloatingKavoDock& FloatingKavoDock::shared()
{
    static FloatingKavoDock dock;
    return dock;
}

void FloatingKavoDock::start(KavoDockModel* model, KavoShareModel* share)
{
    StandIn::record(QStringLiteral("FloatingKavoDock.start"));
    if (started_ || !(RunKinds::isShippingApp() || RunKinds::isPrototypeLaunch()))
        return;
    started_ = true;
    model_ = model;
    share_ = share;
}

KavoDockModel::KavoDockModel()
{
    StandIn::record(QStringLiteral("KavoDockModel.init"));
}

void KavoDockModel::removeRetiredSyncStore(const std::optional<QString>& folder)
{
    StandIn::record(QStringLiteral("KavoDockModel.removeRetiredSyncStore"));
    const QString dir = folder.value_or(Platform::paths().dataHome() + QStringLiteral("/Tolvane"));
    for (const char* name :
         {"KavoDockSynced.store", "KavoDockSynced.store-shm", "KavoDockSynced.store-wal"})
        QFile::remove(dir + u'/' + QLatin1String(name));
    for (const char* name : {".KavoDockSynced_SUPPORT", "KavoDockSynced_ckAssets"}) {
        const QString path = dir + u'/' + QLatin1String(name);
        // A link goes as a link: emptying what it names would delete files outside the folder.
        const QFileInfo entry(path);
        if (entry.isSymLink())
            QFile::remove(path);
        else if (entry.isDir())
            QDir(path).removeRecursively();
    }
}

KavoShareModel::KavoShareModel(QString deviceName) : deviceName_(std::move(deviceName))
{
    StandIn::record(QStringLiteral("KavoShareModel.init"));
}

void KavoShareModel::start()
{
    StandIn::record(QStringLiteral("KavoShareModel.start"));
    active_ = true;
}

void KavoShareModel::stop()
{
    StandIn::record(QStringLiteral("KavoShareModel.stop"));
    active_ = false;
}

QStringList KavoShareModel::pendingUploadFiles(const QString&) const
{
    return {};
}
