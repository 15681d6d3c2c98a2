#include "Shelf/DumpItems.h"

#include "AppSupport/AppStoreOverride.h"
#include "Platform/Log.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Shelf/OrganizerModel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace DumpItems {

QByteArray lines(OrganizerModel& model)
{
    QByteArray out = "DUMPITEMS permission=";
    out += Permission::currentState() == PermissionState::granted ? "granted" : "notGranted";
    out += '\n';
    model.rescan();
    for (const auto& item : model.discovered()) {
        out += QStringLiteral("DUMPITEMS item appName=\"%1\" bundleID=%2 label=\"%3\" hasIcon=%4\n")
                   .arg(ShelfText::escaped(item.appName), ShelfText::escaped(item.itemID.bundleID),
                        ShelfText::escaped(item.itemID.itemLabel),
                        item.hasIcon() ? QStringLiteral("true") : QStringLiteral("false"))
                   .toUtf8();
    }
    out += "DUMPITEMS found " + QByteArray::number(model.discovered().size()) + " items\n";
    return out;
}

void runIfRequested(OrganizerModel& model)
{
    Platform::log().debug(QStringLiteral("launch"), QStringLiteral("DumpItems.runIfRequested"));
    auto& process = Platform::process();
    if (!process.hasArgument(QStringLiteral("--dump-items")))
        return;
    process.setStandardOutputLineBuffered();
    if (!AppStoreOverride::isInTemporaryFolder()) {
        process.writeStandardOutput("DUMPITEMS refused: set APP_STORE to a directory in /tmp\n");
        process.exit(1);
        return;
    }
    QPointer<OrganizerModel> self(&model);
    auto finish = [self] {
        if (!self)
            return;
        Platform::process().writeStandardOutput(lines(*self));
        Platform::process().exit(0);
    };
    QTimer::singleShot(settleMilliseconds, &model, [self, finish] {
        const auto items = Platform::installed().menuBarItems;
        if (!self || !items || items->hasReadItems()) {
            finish();
            return;
        }
        // The host reads the items asynchronously: wait for its first read, 2 s at most.
        auto* timeout = new QTimer(self.data());
        timeout->setSingleShot(true);
        auto done = std::make_shared<bool>(false);
        auto once = [finish, done, timeout] {
            if (*done)
                return;
            *done = true;
            timeout->deleteLater();
            finish();
        };
        QObject::connect(items.get(), &Platform::MenuBarItems::itemsChanged, timeout,
                         [items, once] {
                             if (items->hasReadItems())
                                 once();
                         });
        QObject::connect(timeout, &QTimer::timeout, timeout, once);
        timeout->start(longestWaitMilliseconds - settleMilliseconds);
    });
}

} // namespace DumpItems
