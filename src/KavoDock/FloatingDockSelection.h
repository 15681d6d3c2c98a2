#pragma once

#include "KavoDockKit/DockUndoHistory.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"

#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointF>
#include <QSet>
#include <QUuid>

#include <optional>
#include <utility>

class FloatingKavoDock;

// The floating dock's cards select like files: a click, Shift and Ctrl with it, Ctrl-A, a rubber
// band from the background. Delete removes what is selected, with undo and redo; a drag from a
// selected card carries the whole selection. The selection itself lives in the dock's state,
// for the views. Main thread only.
class FloatingDockSelection final {
public:
    explicit FloatingDockSelection(FloatingKavoDock& dock) : dock_(dock) {}

    // Every card's id in the order they show: the shared ones first.
    QList<QUuid> allIDs() const;
    void pressed(const QUuid& id, Qt::KeyboardModifiers modifiers);
    void clicked(const QUuid& id, Qt::KeyboardModifiers modifiers);
    void selectAll();
    void clear();
    // Drops what is no longer held from the selection.
    void prune();
    bool handleKey(const QKeyEvent& event);
    bool panelMouse(const QMouseEvent& event);
    bool isBackground(QPointF p) const;

    bool removeSelection();
    void removeFromMenu(const KavoDockItem& item);
    void removeUndoably(const QList<KavoDockItem>& items);
    bool undoRemoval();
    bool redoRemoval();
    const DockUndoHistory& history() const { return history_; }
    // Forgets every removal that could be undone or redone.
    void clearHistory() { history_.clear(); }

    QList<KavoDockItem> dragGroup(const KavoDockItem& item) const;
    QList<KavoDockItem> groupDraggingItems(const KavoDockItem& item);
    QList<KavoShareRecord> shareGroupDraggingItems(const KavoShareRecord& record);
    void dragOutEnded(const KavoDockItem& item, bool shouldRemove);
    QList<KavoShareRecord> shareDragGroup(const KavoShareRecord& record) const;
    void shareDragEnded(const KavoShareRecord& record, bool shouldRemove);

    // Forgets the groups on the move, the band and the history.
    void reset();

private:
    FloatingKavoDock& dock_;
    QList<KavoDockItem> draggingGroup_;
    QList<KavoShareRecord> draggingShareGroup_;
    std::optional<std::pair<QPointF, QSet<QUuid>>> bandStart_;
    DockUndoHistory history_;
};
