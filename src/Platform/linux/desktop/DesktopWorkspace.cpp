#include "Platform/linux/desktop/DesktopWorkspace.h"

#include "FileManagerProxy.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace Platform::linux_backend {

namespace {

const auto fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

void openFolderOf(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace

bool DesktopWorkspace::open(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

void DesktopWorkspace::reveal(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(urls.first());
        return;
    }
    QStringList uris;
    for (const auto& url : urls)
        uris << url.toString(QUrl::FullyEncoded);
    OrgFreedesktopFileManager1Interface fileManager(
        fileManagerService, QStringLiteral("/org/freedesktop/FileManager1"), bus);
    auto* watcher = new QDBusPendingCallWatcher(fileManager.ShowItems(uris, QString()));
    const auto first = urls.first();
    // A file manager that is installed but not running is started by the bus; with none at all
    // the call fails and the folder opens instead.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [first](auto* w) {
        if (QDBusPendingReply<>(*w).isError())
            openFolderOf(first);
        w->deleteLater();
    });
}

} // namespace Platform::linux_backend
