#include "KavoDockKit/DockUndoHistory.h"

#include <algorithm>

RemovalGroup DockUndoHistory::makeGroup(const QList<KavoDockItem>& items,
                                        const QList<KavoDockItem>& removing)
{
    RemovalGroup group;
    for (const KavoDockItem& item : removing) {
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const KavoDockItem& held) { return held.id == item.id; });
        if (it == items.end())
            continue;
        const bool already = std::any_of(group.begin(), group.end(), [&](const RemovalEntry& e) {
            return e.item.id == item.id;
        });
        if (!already)
            group.append({int(it - items.begin()), *it});
    }
    std::stable_sort(group.begin(), group.end(), [](const RemovalEntry& a, const RemovalEntry& b) {
        return a.index < b.index;
    });
    return group;
}

QList<QUuid> DockUndoHistory::restore(QList<KavoDockItem>& items, const RemovalGroup& group)
{
    QList<QUuid> restored;
    for (const RemovalEntry& entry : group) {
        const bool present = std::any_of(items.begin(), items.end(), [&](const KavoDockItem& held) {
            return held.id == entry.item.id;
        });
        if (present)
            continue;
        items.insert(std::clamp<qsizetype>(entry.index, 0, items.size()), entry.item);
        restored.append(entry.item.id);
    }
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
