#include "Support/FakeTrayItem.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>

namespace {

struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
struct ToolTip {
    QString iconName;
    QList<Pixmap> pixmaps;
    QString title;
    QString text;
};
struct Layout {
    int id = 0;
    QVariantMap properties;
    QList<Layout> children;
};

} // namespace

Q_DECLARE_METATYPE(Pixmap)
Q_DECLARE_METATYPE(ToolTip)
Q_DECLARE_METATYPE(Layout)

namespace {

QDBusArgument& operator<<(QDBusArgument& a, const Pixmap& p)
{
    a.beginStructure();
    a << p.width << p.height << p.bytes;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Pixmap& p)
{
    a.beginStructure();
    a >> p.width >> p.height >> p.bytes;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const ToolTip& t)
{
    a.beginStructure();
    a << t.iconName << t.pixmaps << t.title << t.text;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, ToolTip& t)
{
    a.beginStructure();
    a >> t.iconName >> t.pixmaps >> t.title >> t.text;
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const Layout& l)
{
    a.beginStructure();
    a << l.id << l.properties;
    a.beginArray(qMetaTypeId<QDBusVariant>());
    for (const Layout& child : l.children)
        a << QDBusVariant(QVariant::fromValue(child));
    a.endArray();
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Layout& l)
{
    a.beginStructure();
    a >> l.id >> l.properties;
    a.beginArray();
    while (!a.atEnd()) {
        QDBusVariant v;
        a >> v;
    }
    a.endArray();
    a.endStructure();
    return a;
}

void registerTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<Pixmap>();
        qDBusRegisterMetaType<QList<Pixmap>>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<Layout>();
        return true;
    }();
    Q_UNUSED(once);
}

Layout layoutOf(const FakeMenuEntry& entry)
{
    Layout layout{entry.id, {{QStringLiteral("label"), entry.label}}, {}};
    if (!entry.children.isEmpty())
        layout.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    for (const auto& child : entry.children)
        layout.children.append(layoutOf(child));
    return layout;
}

const QString menuPath = QStringLiteral("/MenuBar");

} // namespace

FakeTrayItem::FakeTrayItem(const QString& connectionName, Options options)
    : connectionName_(connectionName),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)),
      options_(std::move(options))
{
    registerTypes();
    bus_.registerVirtualObject(options_.path, this);
    if (!options_.menu.isEmpty())
        bus_.registerVirtualObject(menuPath, this);
}

FakeTrayItem::~FakeTrayItem()
{
    bus_.unregisterObject(options_.path);
    bus_.unregisterObject(menuPath);
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool FakeTrayItem::registerWithWatcher(bool byPath)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("RegisterStatusNotifierItem"));
    call << (byPath ? options_.path : bus_.baseService());
    // A local event loop, so a watcher in this same process can answer.
    return bus_.call(call, QDBus::BlockWithGui, 2000).type() == QDBusMessage::ReplyMessage;
}

void FakeTrayItem::setTitle(const QString& title)
{
    options_.title = title;
    QDBusMessage signal = QDBusMessage::createSignal(
        options_.path, QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("NewTitle"));
    bus_.send(signal);
}

QVariantMap FakeTrayItem::properties() const
{
    QVariantMap map;
    map.insert(QStringLiteral("Id"), options_.id);
    map.insert(QStringLiteral("Title"), options_.title);
    map.insert(QStringLiteral("Status"), QStringLiteral("Active"));
    map.insert(QStringLiteral("Category"), QStringLiteral("ApplicationStatus"));
    map.insert(QStringLiteral("IconName"), options_.iconName);
    map.insert(QStringLiteral("ItemIsMenu"), options_.itemIsMenu);
    map.insert(QStringLiteral("Menu"),
               QVariant::fromValue(
                   QDBusObjectPath(options_.menu.isEmpty() ? QStringLiteral("/") : menuPath)));
    ToolTip tip{QString(), {}, options_.toolTipTitle, QString()};
    map.insert(QStringLiteral("ToolTip"), QVariant::fromValue(tip));
    QList<Pixmap> pixmaps;
    if (options_.pixmapSide > 0) {
        const int side = options_.pixmapSide;
        QByteArray bytes(options_.pixmapBytes >= 0 ? options_.pixmapBytes : 4 * side * side, '\0');
        for (qsizetype i = 0; i + 3 < bytes.size(); i += 4) {
            bytes[i] = char(0xff);     // alpha
            bytes[i + 1] = char(0xd0); // red
        }
        pixmaps.append({side, side, bytes});
    }
    map.insert(QStringLiteral("IconPixmap"), QVariant::fromValue(pixmaps));
    for (auto it = options_.overrides.constBegin(); it != options_.overrides.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void FakeTrayItem::record(const QString& call)
{
    calls.append(call);
    if (options_.logFile.isEmpty())
        return;
    QFile file(options_.logFile);
    if (file.open(QIODevice::Append))
        file.write(call.toUtf8() + '\n');
}

QString FakeTrayItem::introspect(const QString&) const
{
    return {};
}

bool FakeTrayItem::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    const auto args = message.arguments();
    if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") &&
        member == QStringLiteral("GetAll")) {
        QDBusMessage reply = message.createReply(QVariant::fromValue(properties()));
        return connection.send(reply);
    }
    if (member == QStringLiteral("Activate") || member == QStringLiteral("ContextMenu") ||
        member == QStringLiteral("SecondaryActivate")) {
        record(QStringLiteral("%1 %2 %3")
                   .arg(member)
                   .arg(args.value(0).toInt())
                   .arg(args.value(1).toInt()));
        return connection.send(message.createReply());
    }
    if (member == QStringLiteral("AboutToShow"))
        return connection.send(message.createReply(QVariant(false)));
    if (member == QStringLiteral("GetLayout")) {
        Layout root{0, {}, {}};
        for (const auto& entry : options_.menu)
            root.children.append(layoutOf(entry));
        QDBusMessage reply = message.createReply();
        reply << uint(1) << QVariant::fromValue(root);
        return connection.send(reply);
    }
    if (member == QStringLiteral("Event")) {
        record(
            QStringLiteral("Event %1 %2").arg(args.value(0).toInt()).arg(args.value(1).toString()));
        return connection.send(message.createReply());
    }
    return false;
}

QList<FakeMenuEntry> FakeTrayItem::deepMenu(int depth)
{
    FakeMenuEntry leaf{depth + 1, QStringLiteral("leaf"), {}};
    for (int level = depth; level > 0; --level)
        leaf = FakeMenuEntry{level, QStringLiteral("level %1").arg(level), {leaf}};
    return {leaf};
}

QList<FakeMenuEntry> FakeTrayItem::longMenu(int entries)
{
    QList<FakeMenuEntry> list;
    for (int i = 1; i <= entries; ++i)
        list.append({i, QStringLiteral("Entry %1").arg(i), {}});
    return list;
}
