#include "Platform/sim/SimMenuBarWorld.h"

#include <QJsonObject>

#include <algorithm>

namespace Platform::sim {

namespace {
std::optional<QString> bundleOf(const QJsonValue& key)
{
    const QJsonObject object = key.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QJsonValue id =
        object.value(QStringLiteral("bundle")).toObject().value(QStringLiteral("_0"));
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}
} // namespace

MenuBarAllowListStore::ReadResult SimMenuBarAllowListStore::read() const
{
    ++const_cast<SimMenuBarAllowListStore*>(this)->reads;
    if (readFails)
        return {std::nullopt, QStringLiteral("the simulated list does not read")};
    return {list, {}};
}

QString SimMenuBarAllowListStore::write(const QJsonArray& newList)
{
    if (writeFails)
        return QStringLiteral("the simulated list does not write");
    ++writes;
    list = newList;
    emit changed();
    return {};
}

std::optional<bool> SimMenuBarAllowListStore::isAllowed(const QString& bundleID) const
{
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        if (bundleOf(list.at(i)) == bundleID) {
            const QJsonValue allowed = list.at(i + 1).toObject().value(QStringLiteral("isAllowed"));
            if (!allowed.isBool())
                return std::nullopt;
            return allowed.toBool();
        }
    }
    return std::nullopt;
}

void SimMenuBarAllowListStore::addEntry(const QString& bundleID, bool allowed)
{
    list.append(
        QJsonObject{{QStringLiteral("bundle"), QJsonObject{{QStringLiteral("_0"), bundleID}}}});
    list.append(QJsonObject{{QStringLiteral("isAllowed"), allowed}});
    emit changed();
}

SimMenuBarWorld::SimMenuBarWorld(SimMenuBarAllowListStore& store) : store_(store)
{
    connect(&store_, &MenuBarAllowListStore::changed, this, &MenuBarItems::itemsChanged);
}

bool SimMenuBarWorld::shown(const MenuBarItemRecord& item) const
{
    if (!hosting)
        return true;
    const QString bundle = item.id.isEmpty() ? QStringLiteral("pid:%1").arg(item.pid) : item.id;
    // Unlisted or unknown states show, as the host does before it has written an entry.
    return store_.isAllowed(bundle).value_or(true);
}

QList<MenuBarItemRecord> SimMenuBarWorld::items() const
{
    QList<MenuBarItemRecord> result = items_;
    QStringList shownOrder;
    for (const QString& handle : order) {
        for (const auto& item : items_) {
            if (item.handle == handle && shown(item))
                shownOrder.append(handle);
        }
    }
    for (const auto& item : items_) {
        if (shown(item) && !shownOrder.contains(item.handle))
            shownOrder.append(item.handle);
    }
    const int left = barRight - static_cast<int>(shownOrder.size()) * itemWidth;
    for (auto& item : result) {
        item.inBar = shown(item);
        item.frame = {};
        if (item.inBar && hosting) {
            const auto position = shownOrder.indexOf(item.handle);
            item.frame = QRectF(left + position * itemWidth, 0, itemWidth, 24);
        }
    }
    return result;
}

bool SimMenuBarWorld::activate(const QString& handle, QPoint at)
{
    if (activationFails || !item(handle))
        return false;
    presses.append({handle, at, false});
    if (onPress)
        onPress(presses.last());
    return true;
}

bool SimMenuBarWorld::contextMenu(const QString& handle, QPoint at)
{
    if (activationFails || !item(handle))
        return false;
    presses.append({handle, at, true});
    if (onPress)
        onPress(presses.last());
    return true;
}

QSet<quint32> SimMenuBarWorld::popupWindows(qint64 pid) const
{
    return popups.value(pid);
}

void SimMenuBarWorld::setOrder(const QStringList& handles)
{
    if (!hosting)
        return;
    order = handles;
    emit itemsChanged();
}

bool SimMenuBarWorld::drag(const QString& handle, QPoint to)
{
    if (!hosting || !item(handle))
        return false;
    ++drags;
    if (dragsStick)
        return true;
    QStringList shownOrder;
    QList<MenuBarItemRecord> current = items();
    std::sort(current.begin(), current.end(),
              [](const auto& a, const auto& b) { return a.frame.x() < b.frame.x(); });
    int position = 0;
    for (const auto& record : current) {
        if (!record.inBar || record.handle == handle)
            continue;
        if (record.frame.center().x() < to.x())
            ++position;
        shownOrder.append(record.handle);
    }
    shownOrder.insert(position, handle);
    order = shownOrder;
    emit itemsChanged();
    return true;
}

std::optional<QImage> SimMenuBarWorld::capture(const QString& handle) const
{
    for (const auto& item : items()) {
        if (item.handle == handle && item.inBar && captures.contains(handle))
            return captures.value(handle);
    }
    return std::nullopt;
}

MenuBarItemRecord& SimMenuBarWorld::addItem(qint64 pid, MenuBarItemRecord record)
{
    record.pid = pid;
    if (record.objectPath.isEmpty())
        record.objectPath = QStringLiteral("/StatusNotifierItem");
    if (record.handle.isEmpty())
        record.handle = QStringLiteral(":1.%1%2").arg(pid).arg(record.objectPath);
    const QString bundle = record.id.isEmpty() ? QStringLiteral("pid:%1").arg(pid) : record.id;
    items_.append(record);
    if (hosting && !store_.isAllowed(bundle).has_value()) {
        bool listed = false;
        for (qsizetype i = 0; i + 1 < store_.list.size(); i += 2)
            listed = listed || bundleOf(store_.list.at(i)) == bundle;
        if (!listed)
            store_.addEntry(bundle, true);
    }
    emit itemsChanged();
    return items_.last();
}

void SimMenuBarWorld::quit(qint64 pid)
{
    items_.removeIf([pid](const MenuBarItemRecord& item) { return item.pid == pid; });
    emit itemsChanged();
}

MenuBarItemRecord* SimMenuBarWorld::item(const QString& handle)
{
    for (auto& item : items_) {
        if (item.handle == handle)
            return &item;
    }
    return nullptr;
}

} // namespace Platform::sim
