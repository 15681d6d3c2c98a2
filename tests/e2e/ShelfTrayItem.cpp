// A small program with one tray item for the Shelf's end-to-end run: it serves its item on the
// session bus, registers it with whichever watcher runs (again whenever a new one appears), and
// appends one line per call it receives to the log file.
//   e2e-shelf-tray-item ID TITLE LOG [--pixmap] [--menu]
#include "Support/FakeTrayItem.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 64;
    FakeTrayItem::Options options;
    options.id = args[1];
    options.title = args[2];
    options.toolTipTitle = args[2];
    options.logFile = args[3];
    if (args.contains(QStringLiteral("--pixmap")))
        options.pixmapSide = 22;
    if (args.contains(QStringLiteral("--menu"))) {
        options.itemIsMenu = true;
        options.menu = {{1, QStringLiteral("_Refresh"), {}}, {2, QStringLiteral("Quit"), {}}};
    }
    FakeTrayItem item(QStringLiteral("item"), options);
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusServiceWatcher owners(watcher, item.bus(), QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&owners, &QDBusServiceWatcher::serviceRegistered, &app,
                     [&item] { item.registerWithWatcher(); });
    if (item.bus().interface()->isServiceRegistered(watcher))
        item.registerWithWatcher();
    return app.exec();
}
