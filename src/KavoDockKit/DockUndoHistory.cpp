#include "KavoDockKit/DockUndoHistory.h"

#include <QHash>
#include <QSet>

#include <algorithm>

RemovalGroup DockUndoHistory::makeGroup(const QList<KavoDockItem>& items,
                                        const QList<KavoDockItem>& removing)
{
    // By id, the first place each item holds: a removal of thousands looks each one up once.
    QHash<QUuid, int> places;
    places.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        if (!places.contains(items[i].id))
            places.insert(items[i].id, i);
    }
    RemovalGroup group;
    QSet<QUuid> taken;
    for (const KavoDockItem& item : removing) {
        const auto place = places.constFind(item.id);
        if (place == places.constEnd() || taken.contains(item.id))
            continue;
        taken.insert(item.id);
        group.append({*place, items[*place]});
    }
    std::stable_sort(group.begin(), group.end(), [](const RemovalEntry& a, const RemovalEntry& b) {
        return a.index < b.index;
    });
    return group;
}

QList<QUuid> DockUndoHistory::restore(QList<KavoDockItem>& items, const RemovalGroup& group)
{
    QSet<QUuid> present;
    present.reserve(items.size());
    for (const KavoDockItem& held : std::as_const(items))
        present.insert(held.id);
    QList<QUuid> restored;
    const bool ascending = std::is_sorted(group.begin(), group.end(),
                                          [](const RemovalEntry& a, const RemovalEntry& b) {
                                              return a.index <= b.index;
                                          }) &&
                           std::adjacent_find(group.begin(), group.end(),
                                              [](const RemovalEntry& a, const RemovalEntry& b) {
                                                  return a.index == b.index;
                                              }) == group.end();
    if (!ascending) {
        for (const RemovalEntry& entry : group) {
            if (present.contains(entry.item.id))
                continue;
            items.insert(std::clamp<qsizetype>(entry.index, 0, items.size()), entry.item);
            present.insert(entry.item.id);
            restored.append(entry.item.id);
        }
        return restored;
    }
    // Entries in ascending places land where inserting them one by one would put them; merged
    // in one pass, so that putting back thousands moves the list once, not once each.
    QList<KavoDockItem> merged;
    merged.reserve(items.size() + group.size());
    qsizetype next = 0;
    for (const RemovalEntry& entry : group) {
        if (present.contains(entry.item.id))
            continue;
        while (merged.size() < entry.index && next < items.size())
            merged.append(std::move(items[next++]));
        merged.append(entry.item);
        present.insert(entry.item.id);
        restored.append(entry.item.id);
    }
    while (next < items.size())
        merged.append(std::move(items[next++]));
    items = std::move(merged);
    return restored;
}

void DockUndoHistory::pushRemoval(RemovalGroup group)
{
    if (undo_.size() >= limit)
        undo_.removeFirst();
    undo_.append(std::move(group));
    redo_.clear();
}

std::optional<RemovalGroup> DockUndoHistory::takeUndo()
{
    if (undo_.isEmpty())
        return std::nullopt;
    RemovalGroup group = undo_.takeLast();
    redo_.append(group);
    return group;
}

std::optional<RemovalGroup> DockUndoHistory::takeRedo()
{
    if (redo_.isEmpty())
        return std::nullopt;
    RemovalGroup group = redo_.takeLast();
    undo_.append(group);
    return group;
}

void DockUndoHistory::clear()
{
    undo_.clear();
    redo_.clear();
}
