#pragma once

#include "KavoDockKit/KavoDockItem.h"

#include <QList>
#include <QUuid>

#include <optional>

// Undo and redo of the dock's removals, one removal at a time. A removal group keeps each
// removed item with the position it had, in ascending position, so putting the entries back in
// that order restores every item at its place. The history covers dock items only and lives in
// memory.
struct RemovalEntry {
    int index = 0;
    KavoDockItem item;
};
using RemovalGroup = QList<RemovalEntry>;

class DockUndoHistory {
public:
    static constexpr int limit = 20;

    // The entries for the given items that are in `items` (matched by id), by position.
    static RemovalGroup makeGroup(const QList<KavoDockItem>& items,
                                  const QList<KavoDockItem>& removing);
    // Inserts the entries whose items are not in `items` any more, each at its position held
    // within the list's length; answers the ids put back.
    static QList<QUuid> restore(QList<KavoDockItem>& items, const RemovalGroup& group);

    // A new removal: the oldest group goes beyond `limit`, and nothing can be redone.
    void pushRemoval(RemovalGroup group);
    // The newest group to undo, moved onto the redo stack; none when there is nothing.
    std::optional<RemovalGroup> takeUndo();
    // The newest group to redo, moved back onto the undo stack.
    std::optional<RemovalGroup> takeRedo();
    void clear();

    int undoCount() const { return int(undo_.size()); }
    int redoCount() const { return int(redo_.size()); }

private:
    QList<RemovalGroup> undo_;
    QList<RemovalGroup> redo_;
};
