#include "Platform/linux/tray/DBusMenuBarItems.h"

#include "Platform/linux/tray/LinuxStatusBar.h"
#include "Platform/linux/tray/StatusNotifierWatcherObject.h"
#include "Platform/linux/tray/TrayItemTypes.h"

#include "Platform/Geometry.h"
#include "Platform/Log.h"
#include "Platform/MenuBarAllowListStore.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/StatusBar.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QJsonObject>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>

#include "DBusPropertiesProxy.h"
#include "DbusMenuProxy.h"
#include "StatusNotifierItemProxy.h"

namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
// Generated from the XML in linux/dbus.
using PropertiesProxy = OrgFreedesktopDBusPropertiesInterface;
using ItemProxy = OrgKdeStatusNotifierItemInterface;
using MenuProxy = ComCanonicalDbusmenuInterface;
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString logCategory = QStringLiteral("trayitems");

void trayLog(const QString& message)
{
    Platform::log().info(logCategory, message);
}

} // namespace

namespace Platform::linux_backend {

// One item: where it lives on the bus, what it last said, and its button while hosting.
class DBusTrayItem final : public QObject {
    Q_OBJECT
public:
    DBusTrayItem(DBusMenuBarItems& owner, QString busName, QString path)
        : owner_(owner), busName(std::move(busName)), path(std::move(path))
    {
        record.handle = this->busName + this->path;
        record.objectPath = this->path;
    }
    // The bar keeps the button of an item that went, hidden: a button that is shown or about
    // to be drawn is never pulled from under the bar window.
    ~DBusTrayItem() override { retire(); }
    void retire()
    {
        if (statusItem)
            statusItem->setVisible(false);
        statusItem.reset();
    }

    DBusMenuBarItems& owner_;
    QString busName;
    QString path;
    MenuBarItemRecord record;
    QString menuPath;
    bool read = false;
    bool reading = false;
    bool readAgain = false;
    std::shared_ptr<StatusItem> statusItem;
    // The icon the item last asked for.
    QString wantedIcon;

    void iconArrived(const AppIcons::Loaded& loaded)
    {
        if (!loaded.refusal.isEmpty())
            trayLog(QStringLiteral("tray item %1: icon %2 refused: %3")
                        .arg(record.handle, wantedIcon, loaded.refusal));
        if (loaded.image.isNull() || !record.pixmap.isNull())
            return;
        record.pixmap = loaded.image;
        if (read)
            owner_.itemRead(this);
    }

public slots:
    void refresh()
    {
        if (reading) {
            readAgain = true;
            return;
        }
        reading = true;
        PropertiesProxy properties(busName, path, owner_.bus_);
        properties.setTimeout(DBusMenuBarItems::propertyTimeout);
        auto* watcher = new QDBusPendingCallWatcher(properties.GetAll(itemInterface), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    reading = false;
                    const QDBusPendingReply<QVariantMap> reply = *w;
                    if (reply.isError()) {
                        trayLog(QStringLiteral("tray item %1 did not answer: %2")
                                    .arg(record.handle, reply.error().name()));
                    } else if (!take(reply.value())) {
                        owner_.removeService(record.handle);
                        return;
                    }
                    read = true;
                    if (readAgain) {
                        readAgain = false;
                        refresh();
                        return;
                    }
                    owner_.itemRead(this);
                });
    }

private:
    // False when a property has the wrong type: the item is dropped.
    bool take(const QVariantMap& properties)
    {
        MenuBarItemRecord next = record;
        QString problem;
        const auto text = [&](const char* name, QString* into) {
            const QVariant value = properties.value(QString::fromLatin1(name));
            if (!value.isValid())
                return true;
            if (value.metaType().id() != QMetaType::QString) {
                problem = QStringLiteral("%1 is not a string").arg(QString::fromLatin1(name));
                return false;
            }
            *into = value.toString();
            return true;
        };
        QString iconName;
        QString label;
        QString themeFolder;
        bool ok = text("Id", &next.id) && text("Title", &next.title) &&
                  text("IconName", &iconName) && text("XAyatanaLabel", &label) &&
                  text("IconThemePath", &themeFolder);
        const QVariant isMenu = properties.value(QStringLiteral("ItemIsMenu"));
        if (ok && isMenu.isValid()) {
            ok = isMenu.metaType().id() == QMetaType::Bool;
            if (!ok)
                problem = QStringLiteral("ItemIsMenu is not a Boolean");
            next.itemIsMenu = isMenu.toBool();
        }
        QString menu;
        const QVariant menuValue = properties.value(QStringLiteral("Menu"));
        if (ok && menuValue.isValid()) {
            ok = menuValue.canConvert<QDBusObjectPath>();
            if (!ok)
                problem = QStringLiteral("Menu is not an object path");
            menu = menuValue.value<QDBusObjectPath>().path();
        }
        const auto structured = [&](const char* name, const char* signature) -> QDBusArgument {
            const QVariant value = properties.value(QString::fromLatin1(name));
            if (!value.isValid())
                return {};
            if (!value.canConvert<QDBusArgument>() ||
                value.value<QDBusArgument>().currentSignature() != QLatin1String(signature)) {
                problem = QStringLiteral("%1 is not %2")
                              .arg(QString::fromLatin1(name), QString::fromLatin1(signature));
                ok = false;
                return {};
            }
            return value.value<QDBusArgument>();
        };
        SniToolTip tip;
        QList<SniPixmap> pixmaps;
        if (ok) {
            const QDBusArgument tipArgument = structured("ToolTip", "(sa(iiay)ss)");
            if (ok && properties.contains(QStringLiteral("ToolTip")))
                tipArgument >> tip;
        }
        if (ok) {
            const QDBusArgument pixmapArgument = structured("IconPixmap", "a(iiay)");
            if (ok && properties.contains(QStringLiteral("IconPixmap")))
                pixmapArgument >> pixmaps;
        }
        if (!ok) {
            trayLog(QStringLiteral("tray item %1 dropped: %2").arg(record.handle, problem));
            return false;
        }
        next.toolTipTitle = tip.title;
        next.text = label;
        QString pixmapProblem;
        next.pixmap = pickTrayPixmap(pixmaps, &pixmapProblem);
        if (!pixmapProblem.isEmpty())
            trayLog(QStringLiteral("tray item %1: %2 dropped").arg(record.handle, pixmapProblem));
        // A name is looked up in the icon theme only; a path is no icon name.
        next.iconName = iconName.contains(u'/') ? QString() : iconName;
        // Kept from the last read until the new one is in, so the button never blinks.
        const bool sameIcon = next.iconName == wantedIcon && !next.iconName.isEmpty();
        if (next.pixmap.isNull() && sameIcon)
            next.pixmap = record.pixmap;
        const bool wantsIcon = next.pixmap.isNull() && !next.iconName.isEmpty();
        if (!wantsIcon && !sameIcon)
            owner_.icons_.cancel(this); // a late icon of an earlier name is not taken
        wantedIcon = next.iconName;
        record = next;
        if (wantsIcon)
            owner_.icons_.request(
                next.iconName,
                QDir::isAbsolutePath(themeFolder) ? QDir::cleanPath(themeFolder) : QString(), this,
                [this](const AppIcons::Loaded& loaded) { iconArrived(loaded); });
        menuPath = menu == QStringLiteral("/") ? QString() : menu;
        return true;
    }
};

DBusMenuBarItems::DBusMenuBarItems(QDBusConnection bus, StatusBar* bar,
                                   MenuBarAllowListStore* store)
    : bus_(std::move(bus)), bar_(bar), store_(store)
{}

std::shared_ptr<DBusMenuBarItems> DBusMenuBarItems::onSessionBus(StatusBar* bar,
                                                                 MenuBarAllowListStore* store)
{
    auto items = std::make_shared<DBusMenuBarItems>(
        QDBusConnection(QStringLiteral("tolvane-no-bus")), bar, store);
    items->resolveSessionBus_ = true;
    return items;
}

void DBusMenuBarItems::ensureStarted() const
{
    if (!started_)
        const_cast<DBusMenuBarItems*>(this)->start();
}

void DBusMenuBarItems::start()
{
    started_ = true;
    registerTrayItemTypes();
    // Only a bus the session names: asking for one where none runs would start one of our own.
    if (resolveSessionBus_ && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        bus_ = QDBusConnection::sessionBus();
    if (!bus_.isConnected()) {
        trayLog(QStringLiteral("no session bus: other apps' tray items are not read"));
        watcherRead_ = true;
        return;
    }
    itemOwners_ = new QDBusServiceWatcher(this);
    itemOwners_->setConnection(bus_);
    itemOwners_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(itemOwners_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& busName) {
                const QList<DBusTrayItem*> gone = [&] {
                    QList<DBusTrayItem*> list;
                    for (auto* item : items_) {
                        if (item->busName == busName)
                            list.append(item);
                    }
                    return list;
                }();
                for (auto* item : gone)
                    removeService(item->record.handle);
            });
    ownerWatcher_ =
        new QDBusServiceWatcher(watcherName, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(ownerWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DBusMenuBarItems::watcherOwnerChanged);
    if (store_)
        connect(store_, &MenuBarAllowListStore::changed, this, &DBusMenuBarItems::present);
    takeWatcherName();
}

DBusMenuBarItems::~DBusMenuBarItems()
{
    qDeleteAll(items_);
    items_.clear();
    if (hosting_) {
        bus_.unregisterObject(watcherPath);
        bus_.unregisterService(watcherName);
    }
}

void DBusMenuBarItems::takeWatcherName()
{
    if (!watcherObject_) {
        watcherObject_ = std::make_unique<StatusNotifierWatcherObject>(*this);
        bus_.registerObject(watcherPath, watcherObject_.get(), QDBusConnection::ExportAdaptors);
    }
    const auto reply =
        bus_.interface()->registerService(watcherName, QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::AllowReplacement);
    hosting_ = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (auto* linuxBar = dynamic_cast<LinuxStatusBar*>(bar_.data()))
        linuxBar->setHostsTrayItems(hosting_);
    if (hosting_) {
        trayLog(QStringLiteral("hosting the tray items"));
        watcherRead_ = true;
        emit watcherObject_->StatusNotifierHostRegistered();
        emit itemsChanged();
        return;
    }
    bus_.unregisterObject(watcherPath);
    watcherObject_.reset();
    followWatcher();
}

void DBusMenuBarItems::followWatcher()
{
    bus_.connect(watcherName, watcherPath, watcherName,
                 QStringLiteral("StatusNotifierItemRegistered"), this, SLOT(addService(QString)));
    bus_.connect(watcherName, watcherPath, watcherName,
                 QStringLiteral("StatusNotifierItemUnregistered"), this,
                 SLOT(removeService(QString)));
    readWatcherItems();
}

void DBusMenuBarItems::readWatcherItems()
{
    PropertiesProxy properties(watcherName, watcherPath, bus_);
    properties.setTimeout(propertyTimeout);
    auto* watcher = new QDBusPendingCallWatcher(
        properties.Get(watcherName, QStringLiteral("RegisteredStatusNotifierItems")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) {
            const QStringList services = reply.value().variant().toStringList();
            for (const QString& service : services)
                addService(service);
            trayLog(QStringLiteral("reading the desktop's tray items (%1)").arg(services.size()));
        }
        watcherRead_ = true;
        emit itemsChanged();
    });
}

void DBusMenuBarItems::watcherOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    if (newOwner == bus_.baseService())
        return;
    if (hosting_) {
        // A desktop's watcher replaced ours: read its items instead.
        trayLog(QStringLiteral("another watcher took over the tray items"));
        hosting_ = false;
        if (auto* linuxBar = dynamic_cast<LinuxStatusBar*>(bar_.data()))
            linuxBar->setHostsTrayItems(false);
        bus_.unregisterObject(watcherPath);
        watcherObject_.reset();
        qDeleteAll(items_);
        items_.clear();
        watcherRead_ = false;
        emit itemsChanged();
        followWatcher();
        return;
    }
    if (newOwner.isEmpty()) {
        qDeleteAll(items_);
        items_.clear();
        takeWatcherName();
        return;
    }
    readWatcherItems();
}

QStringList DBusMenuBarItems::registeredServices() const
{
    QStringList list;
    for (const auto* item : items_)
        list.append(item->record.handle);
    return list;
}

DBusTrayItem* DBusMenuBarItems::find(const QString& handle) const
{
    for (auto* item : items_) {
        if (item->record.handle == handle)
            return item;
    }
    return nullptr;
}

void DBusMenuBarItems::addService(const QString& service)
{
    QString busName = service;
    QString path = defaultTrayItemPath;
    if (const auto slash = service.indexOf(u'/'); slash > 0) {
        busName = service.left(slash);
        path = service.mid(slash);
    }
    if (busName.isEmpty() || find(busName + path))
        return;
    auto* item = new DBusTrayItem(*this, busName, path);
    const auto pid = bus_.interface()->servicePid(busName);
    item->record.pid = pid.isValid() ? qint64(pid.value()) : 0;
    items_.append(item);
    itemOwners_->addWatchedService(busName);
    for (const char* signal :
         {"NewTitle", "NewIcon", "NewToolTip", "NewStatus", "NewMenu", "XAyatanaNewLabel"})
        bus_.connect(busName, path, itemInterface, QString::fromLatin1(signal), item,
                     SLOT(refresh()));
    if (watcherObject_)
        emit watcherObject_->StatusNotifierItemRegistered(item->record.handle);
    item->refresh();
}

void DBusMenuBarItems::removeService(const QString& service)
{
    QString handle = service.contains(u'/') ? service : service + defaultTrayItemPath;
    DBusTrayItem* item = find(handle);
    if (!item)
        return;
    items_.removeOne(item);
    if (watcherObject_)
        emit watcherObject_->StatusNotifierItemUnregistered(handle);
    item->retire();
    item->deleteLater();
    emit itemsChanged();
}

void DBusMenuBarItems::itemRead(DBusTrayItem*)
{
    present();
}

bool DBusMenuBarItems::isAllowed(const QString& bundleID)
{
    if (!store_)
        return true;
    const auto read = store_->read();
    if (!read.list)
        return true;
    QJsonArray list = *read.list;
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        const QJsonObject key = list.at(i).toObject();
        if (key.size() != 1)
            continue;
        const QJsonValue id =
            key.value(QStringLiteral("bundle")).toObject().value(QStringLiteral("_0"));
        if (id.isString() && id.toString() == bundleID) {
            const QJsonValue allowed = list.at(i + 1).toObject().value(QStringLiteral("isAllowed"));
            return !allowed.isBool() || allowed.toBool();
        }
    }
    // A new app: the list learns it, allowed.
    list.append(
        QJsonObject{{QStringLiteral("bundle"), QJsonObject{{QStringLiteral("_0"), bundleID}}}});
    list.append(QJsonObject{{QStringLiteral("isAllowed"), true}});
    const QString error = store_->write(list);
    if (!error.isEmpty())
        trayLog(QStringLiteral("the allow list did not take a new app: %1").arg(error));
    return true;
}

void DBusMenuBarItems::present()
{
    if (hosting_ && bar_) {
        for (auto* item : items_) {
            if (!item->read)
                continue;
            const QString bundle = item->record.id.isEmpty()
                                       ? QStringLiteral("pid:%1").arg(item->record.pid)
                                       : item->record.id;
            if (!isAllowed(bundle)) {
                if (item->statusItem)
                    item->statusItem->setVisible(false);
                continue;
            }
            if (!item->statusItem) {
                item->statusItem = bar_->makeItem(StatusBar::squareLength);
                QPointer<DBusTrayItem> weak(item);
                connect(&item->statusItem->button(), &StatusBarButton::clicked, item,
                        [this, weak](MouseButton button) {
                            if (weak)
                                clicked(weak, int(button));
                        });
            }
            item->statusItem->setVisible(true);
            auto& button = item->statusItem->button();
            const QImage image = item->record.pixmap.isNull()
                                     ? icons_.fallback(this, [this] { present(); })
                                     : item->record.pixmap;
            button.setImage(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
            const QString tip = item->record.toolTipTitle.isEmpty() ? item->record.title
                                                                    : item->record.toolTipTitle;
            button.setToolTip(plainToolTip(tip));
            button.setAccessibilityLabel(item->record.title);
        }
    }
    emit itemsChanged();
}

void DBusMenuBarItems::waitForIconsForTesting()
{
    icons_.waitForTesting();
}

QList<MenuBarItemRecord> DBusMenuBarItems::items() const
{
    ensureStarted();
    QList<MenuBarItemRecord> result;
    const QRectF primary =
        Platform::installed().screens ? Platform::screens().primaryQtGeometry() : QRectF();
    for (const auto* item : items_) {
        if (!item->read)
            continue;
        MenuBarItemRecord record = item->record;
        if (!hosting_) {
            record.inBar = true;
            record.frame = {};
        } else if (item->statusItem) {
            const auto frame = item->statusItem->button().frame();
            record.inBar = frame.has_value() && item->statusItem->isVisible();
            record.frame = frame ? ScreenSpace::toQt(*frame, primary) : QRectF();
        } else {
            record.inBar = false;
            record.frame = {};
        }
        result.append(record);
    }
    return result;
}

bool DBusMenuBarItems::hasReadItems() const
{
    ensureStarted();
    if (!watcherRead_)
        return false;
    return std::all_of(items_.begin(), items_.end(), [](const DBusTrayItem* i) { return i->read; });
}

void DBusMenuBarItems::clicked(DBusTrayItem* item, int button)
{
    const auto frame = item->statusItem ? item->statusItem->button().frame() : std::nullopt;
    QPoint at;
    if (frame) {
        const QRectF qt = ScreenSpace::toQt(*frame, Platform::screens().primaryQtGeometry());
        at = QPoint(int(qt.center().x()), int(qt.bottom()));
    }
    if (button == int(MouseButton::right))
        contextMenu(item->record.handle, at);
    else if (button == int(MouseButton::left))
        activate(item->record.handle, at);
}

bool DBusMenuBarItems::activate(const QString& handle, QPoint at)
{
    ensureStarted();
    DBusTrayItem* item = find(handle);
    if (!item)
        return false;
    if (item->record.itemIsMenu && !item->menuPath.isEmpty()) {
        showMenu(item, at);
        return true;
    }
    return !ItemProxy(item->busName, item->path, bus_).Activate(at.x(), at.y()).isError();
}

bool DBusMenuBarItems::contextMenu(const QString& handle, QPoint at)
{
    ensureStarted();
    DBusTrayItem* item = find(handle);
    if (!item)
        return false;
    if (!item->menuPath.isEmpty()) {
        showMenu(item, at);
        return true;
    }
    return !ItemProxy(item->busName, item->path, bus_).ContextMenu(at.x(), at.y()).isError();
}

namespace {

struct MenuEntry {
    int id = 0;
    QVariantMap properties;
    QList<MenuEntry> children;
};

// One layout node "(ia{sv}av)"; false past the depth or entry limits.
bool readEntry(const QDBusArgument& argument, MenuEntry& entry, int depth, int& count)
{
    if (depth > Platform::linux_backend::DBusMenuBarItems::maxMenuDepth ||
        ++count > Platform::linux_backend::DBusMenuBarItems::maxMenuEntries)
        return false;
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    bool ok = true;
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        if (!ok)
            continue;
        const QVariant value = child.variant();
        if (!value.canConvert<QDBusArgument>()) {
            ok = false;
            continue;
        }
        MenuEntry sub;
        ok = readEntry(value.value<QDBusArgument>(), sub, depth + 1, count);
        entry.children.append(sub);
    }
    argument.endArray();
    argument.endStructure();
    return ok;
}

// A label of another program as menu text: its "_" mnemonics dropped, "&" kept literal.
QString menuText(const QString& label)
{
    QString out;
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'_') {
            if (i + 1 < label.size() && label[i + 1] == u'_') {
                out += u'_';
                ++i;
            }
            continue;
        }
        out += label[i] == u'&' ? QStringLiteral("&&") : QString(label[i]);
    }
    return out;
}

void fill(QMenu* menu, const QList<MenuEntry>& entries, const std::function<void(int)>& chosen)
{
    for (const MenuEntry& entry : entries) {
        const auto& p = entry.properties;
        if (p.contains(QStringLiteral("visible")) && !p.value(QStringLiteral("visible")).toBool())
            continue;
        if (p.value(QStringLiteral("type")).toString() == QStringLiteral("separator")) {
            menu->addSeparator();
            continue;
        }
        const QString text = menuText(p.value(QStringLiteral("label")).toString());
        QAction* action = nullptr;
        if (!entry.children.isEmpty() ||
            p.value(QStringLiteral("children-display")).toString() == QStringLiteral("submenu")) {
            QMenu* sub = menu->addMenu(text);
            fill(sub, entry.children, chosen);
            action = sub->menuAction();
        } else {
            action = menu->addAction(text);
            const int id = entry.id;
            QObject::connect(action, &QAction::triggered, menu, [chosen, id] { chosen(id); });
        }
        if (p.contains(QStringLiteral("enabled")))
            action->setEnabled(p.value(QStringLiteral("enabled")).toBool());
        const QString toggle = p.value(QStringLiteral("toggle-type")).toString();
        if (!toggle.isEmpty()) {
            action->setCheckable(true);
            action->setChecked(p.value(QStringLiteral("toggle-state")).toInt() == 1);
        }
    }
}

} // namespace

void DBusMenuBarItems::showMenu(DBusTrayItem* item, QPoint at)
{
    MenuProxy itemMenu(item->busName, item->menuPath, bus_);
    itemMenu.AboutToShow(0);
    itemMenu.setTimeout(propertyTimeout);
    auto* watcher = new QDBusPendingCallWatcher(itemMenu.GetLayout(0, -1, QStringList()), item);
    QPointer<DBusTrayItem> weak(item);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, weak, at](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (!weak)
                return;
            const QDBusMessage reply = w->reply();
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2 ||
                !reply.arguments().at(1).canConvert<QDBusArgument>() ||
                reply.arguments().at(1).value<QDBusArgument>().currentSignature() !=
                    QLatin1String("(ia{sv}av)")) {
                trayLog(
                    QStringLiteral("tray item %1: its menu did not read").arg(weak->record.handle));
                return;
            }
            MenuEntry root;
            int count = 0;
            if (!readEntry(reply.arguments().at(1).value<QDBusArgument>(), root, 0, count)) {
                trayLog(QStringLiteral("tray item %1: menu dropped (deeper than %2 levels or "
                                       "longer than %3 entries)")
                            .arg(weak->record.handle)
                            .arg(maxMenuDepth)
                            .arg(maxMenuEntries));
                return;
            }
            if (openMenu_)
                openMenu_->close();
            auto* menu = new QMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            const QString busName = weak->busName;
            const QString menuPath = weak->menuPath;
            fill(menu, root.children, [this, busName, menuPath](int id) {
                MenuProxy(busName, menuPath, bus_)
                    .Event(id, QStringLiteral("clicked"), QDBusVariant(QVariant(QString())),
                           uint(QDateTime::currentSecsSinceEpoch()));
            });
            openMenu_ = menu;
            openMenuPid_ = weak->record.pid;
            menu->popup(at);
        });
}

QMenu* DBusMenuBarItems::openMenu() const
{
    return openMenu_.data();
}

QSet<quint32> DBusMenuBarItems::popupWindows(qint64 pid) const
{
    QSet<quint32> result;
    if (openMenu_ && openMenu_->isVisible() && openMenuPid_ == pid)
        result.insert(quint32(openMenu_->winId()));
    return result;
}

void DBusMenuBarItems::setOrder(const QStringList& handles)
{
    ensureStarted();
    if (!hosting_ || !bar_)
        return;
    QList<const StatusItem*> order;
    for (const QString& handle : handles) {
        if (auto* item = find(handle); item && item->statusItem)
            order.append(item->statusItem.get());
    }
    arrangeNow(order);
}

void DBusMenuBarItems::arrangeNow(const QList<const StatusItem*>& order)
{
    bar_->arrange(order);
    // The bar lays its buttons out on its next turn; a caller reads the items' new frames at
    // once (the Shelf's mover compares them to tell whether the drag moved anything).
    if (auto* linuxBar = dynamic_cast<LinuxStatusBar*>(bar_.data()))
        linuxBar->showPendingNow();
    emit itemsChanged();
}

bool DBusMenuBarItems::drag(const QString& handle, QPoint to)
{
    ensureStarted();
    DBusTrayItem* dragged = find(handle);
    if (!hosting_ || !bar_ || !dragged || !dragged->statusItem)
        return false;
    QList<std::pair<double, const StatusItem*>> others;
    for (const auto& record : items()) {
        auto* item = find(record.handle);
        if (item && item != dragged && item->statusItem && record.inBar)
            others.append({record.frame.center().x(), item->statusItem.get()});
    }
    std::sort(others.begin(), others.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<const StatusItem*> order;
    bool placed = false;
    for (const auto& [x, item] : others) {
        if (!placed && x >= to.x()) {
            order.append(dragged->statusItem.get());
            placed = true;
        }
        order.append(item);
    }
    if (!placed)
        order.append(dragged->statusItem.get());
    arrangeNow(order);
    return true;
}

std::optional<QImage> DBusMenuBarItems::capture(const QString& handle) const
{
    DBusTrayItem* item = find(handle);
    if (!item || !item->statusItem || item->record.pixmap.isNull())
        return std::nullopt;
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(QColor(0x2b, 0x2b, 0x2f));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(4, 4, 16, 16), item->record.pixmap);
    return image;
}

} // namespace Platform::linux_backend

#include "DBusMenuBarItems.moc"
