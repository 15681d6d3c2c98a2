#include "Platform/linux/tray/TrayFixtureItem.h"

#include "Platform/linux/tray/DBusMenuBarItems.h"
#include "Platform/linux/tray/TrayItemTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QUuid>

namespace Platform::linux_backend {

namespace {
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int iconSide = 22;
} // namespace

class ServedTrayItem final : public QDBusVirtualObject {
public:
    ServedTrayItem(const QString& id, const QString& title, std::atomic<int>& activations)
        : connectionName_(QStringLiteral("tolvane-fixture-") +
                          QUuid::createUuid().toString(QUuid::WithoutBraces)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)),
          id_(id), title_(title), activations_(activations)
    {
        registerTrayItemTypes();
        if (!bus_.isConnected())
            return;
        bus_.registerVirtualObject(defaultTrayItemPath, this);
        QDBusMessage call = QDBusMessage::createMethodCall(
            DBusMenuBarItems::watcherName, QStringLiteral("/StatusNotifierWatcher"),
            DBusMenuBarItems::watcherName, QStringLiteral("RegisterStatusNotifierItem"));
        call << bus_.baseService();
        // Not waited for: the watcher may be this process's main thread.
        bus_.send(call);
    }

    ~ServedTrayItem() override
    {
        bus_.unregisterObject(defaultTrayItemPath);
        QDBusConnection::disconnectFromBus(connectionName_);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == propertiesInterface && member == QStringLiteral("GetAll"))
            return connection.send(message.createReply(QVariant::fromValue(properties())));
        if (member == QStringLiteral("Activate")) {
            ++activations_;
            return connection.send(message.createReply());
        }
        if (member == QStringLiteral("ContextMenu") ||
            member == QStringLiteral("SecondaryActivate"))
            return connection.send(message.createReply());
        return false;
    }

private:
    QVariantMap properties() const
    {
        QByteArray argb(4 * iconSide * iconSide, '\0');
        for (qsizetype i = 0; i + 3 < argb.size(); i += 4) {
            argb[i] = char(0xff);     // alpha
            argb[i + 2] = char(0xa0); // green
        }
        return {
            {QStringLiteral("Id"), id_},
            {QStringLiteral("Title"), title_},
            {QStringLiteral("Status"), QStringLiteral("Active")},
            {QStringLiteral("Category"), QStringLiteral("ApplicationStatus")},
            {QStringLiteral("ItemIsMenu"), false},
            {QStringLiteral("Menu"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))},
            {QStringLiteral("IconPixmap"),
             QVariant::fromValue(QList<SniPixmap>{{iconSide, iconSide, argb}})},
        };
    }

    QString connectionName_;
    QDBusConnection bus_;
    QString id_;
    QString title_;
    std::atomic<int>& activations_;
};

TrayFixtureItem::TrayFixtureItem(const QString& id, const QString& title)
{
    thread_.setObjectName(QStringLiteral("tray fixture"));
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    QMetaObject::invokeMethod(
        worker_, [&] { served_ = new ServedTrayItem(id, title, activations_); },
        Qt::BlockingQueuedConnection);
}

TrayFixtureItem::~TrayFixtureItem()
{
    QMetaObject::invokeMethod(
        worker_, [this] { delete served_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

std::unique_ptr<MenuBarFixtureItem> DBusMenuBarItems::serveFixtureItem(const QString& id,
                                                                       const QString& title)
{
    ensureStarted();
    // The item connects to the session bus itself; only where that is the bus read here.
    if (!resolveSessionBus_ || !bus_.isConnected())
        return nullptr;
    return std::make_unique<TrayFixtureItem>(id, title);
}

} // namespace Platform::linux_backend
