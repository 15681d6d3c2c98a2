#pragma once

#include "KavoDockKit/KavoDockItem.h"

#include <QList>
#include <QObject>

#include <optional>

// The dock's items, in display order, and the module's switch ("kavoDock.enabled"). Items live
// in memory for the life of the process: every launch starts with an empty dock. One instance,
// `AppModel::kavoDock()`; the floating dock, the menu-bar panel, the module bar and the settings
// pane observe it. Main thread only.
class KavoDockModel : public QObject {
    Q_OBJECT
public:
    KavoDockModel();

    const QList<KavoDockItem>& items() const { return items_; }
    int count() const { return int(items_.size()); }
    // Every write tells `itemsChanged`, also one that changes nothing.
    void setItems(QList<KavoDockItem> items);
    void add(const KavoDockItem& item);
    // Removes every entry with the item's id; the others keep their order.
    void remove(const KavoDockItem& item);
    void clear();
    std::optional<KavoDockItem> item(const QUuid& id) const;
    bool contains(const QUuid& id) const { return item(id).has_value(); }

    bool isEnabled() const { return enabled_; }
    // Written only on a change; off empties the dock (the files themselves are never touched).
    void setEnabled(bool enabled);

    // Deletes the files of the retired synced dock store from `folder`, or from the default
    // data directory when none; errors are ignored.
    static void removeRetiredSyncStore(const std::optional<QString>& folder);

signals:
    void itemsChanged();
    void isEnabledChanged();

private:
    QList<KavoDockItem> items_;
    bool enabled_ = true;
};
