#include "KavoDock/FloatingDockSelection.h"

#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/DockSelection.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QKeyEvent>

QList<QUuid> FloatingDockSelection::allIDs() const
{
    QList<QUuid> ids;
    for (const KavoShareRecord& r : dock_.shareItems())
        ids.append(r.id);
    if (const KavoDockModel* model = dock_.model())
        for (const KavoDockItem& i : model->items())
            ids.append(i.id);
    return ids;
}

namespace {
DockSelectionValue valueOf(const FloatingDockState& s)
{
    return {s.selection(), s.selectionAnchor()};
}
void write(FloatingDockState& s, const DockSelectionValue& v)
{
    s.setSelection(v.selection);
    s.setSelectionAnchor(v.anchor);
}
QSet<QUuid> idsOf(const RemovalGroup& group)
{
    QSet<QUuid> ids;
    ids.reserve(group.size());
    for (const RemovalEntry& e : group)
        ids.insert(e.item.id);
    return ids;
}
} // namespace

void FloatingDockSelection::pressed(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    write(dock_.state(), DockSelection::pressed(valueOf(dock_.state()), allIDs(), id,
                                                modifiers.testFlag(Qt::ShiftModifier),
                                                modifiers.testFlag(Qt::ControlModifier)));
    if (FloatingPanel* panel = dock_.panel(); panel && !panel->isKey())
        Platform::panelWindows().requestKey(panel, true);
}

void FloatingDockSelection::clicked(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    dock_.state().setSelection({id});
    dock_.state().setSelectionAnchor(id);
}

void FloatingDockSelection::prune()
{
    const FloatingDockState& state = dock_.state();
    // Nothing selected, nothing to drop: the dock's every change comes here.
    if (state.selection().isEmpty() && !state.selectionAnchor())
        return;
    QSet<QUuid> live;
    for (const QUuid& id : allIDs())
        live.insert(id);
    write(dock_.state(), DockSelection::pruned(valueOf(dock_.state()), live));
}

void FloatingDockSelection::selectAll()
{
    write(dock_.state(), DockSelection::selectAll(valueOf(dock_.state()), allIDs()));
}

void FloatingDockSelection::clear()
{
    dock_.state().setSelection({});
    dock_.state().setSelectionAnchor(std::nullopt);
}

bool FloatingDockSelection::handleKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                         Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (m == Qt::ControlModifier && key == Qt::Key_A && dock_.hasItems()) {
        selectAll();
        return true;
    }
    if (key == Qt::Key_Z) {
        if (m == Qt::ControlModifier)
            return undoRemoval();
        if (m == (Qt::ControlModifier | Qt::ShiftModifier))
            return redoRemoval();
    }
    // Ctrl-Delete removes like Delete; Shift, Alt and Meta with it remove nothing.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) &&
        !(m & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)))
        return removeSelection();
    return false;
}

bool FloatingDockSelection::isBackground(QPointF p) const
{
    const FloatingDockFrames& frames = dock_.frames();
    if (dock_.root())
        dock_.root()->reportFrames();
    QList<QRectF> controls;
    for (const char* name : {"dock.chevron.back", "dock.chevron.forward"})
        if (dock_.root())
            if (const auto frame = dock_.root()->testFrame(QLatin1String(name)))
                controls.append(*frame);
    return DockSelection::isBackground(p, frames.surface(), frames.strip(), frames.cards(),
                                       controls);
}

bool FloatingDockSelection::panelMouse(const QMouseEvent& event)
{
    if (!dock_.panel() || !dock_.root())
        return false;
    dock_.root()->reportFrames();
    const QPointF p = dock_.root()->mapFromGlobal(event.globalPosition());
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
        if (!dock_.panel()->isKey())
            Platform::panelWindows().requestKey(dock_.panel(), true);
        if (!isBackground(p))
            return false;
        if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            bandStart_ = std::make_pair(p, dock_.state().selection());
        } else {
            bandStart_ = std::make_pair(p, QSet<QUuid>());
            clear();
        }
        return true;
    }
    if (event.type() == QEvent::MouseMove && bandStart_) {
        const QRectF r = DockSelection::bandRect(bandStart_->first, p);
        dock_.state().setBand(r);
        const QList<QUuid> ids = allIDs();
        write(dock_.state(),
              DockSelection::bandSelection(
                  valueOf(dock_.state()), bandStart_->second,
                  DockSelection::banded(r, dock_.frames().strip(), dock_.frames().cards(), ids),
                  ids));
        return true;
    }
    if (event.type() == QEvent::MouseButtonRelease && bandStart_) {
        bandStart_.reset();
        dock_.state().setBand(std::nullopt);
        return true;
    }
    return false;
}

bool FloatingDockSelection::removeSelection()
{
    const QSet<QUuid> selected = dock_.state().selection();
    QList<KavoDockItem> items;
    if (dock_.model())
        for (const KavoDockItem& i : dock_.model()->items())
            if (selected.contains(i.id))
                items.append(i);
    QList<QUuid> records;
    for (const KavoShareRecord& r : dock_.shareItems())
        if (selected.contains(r.id))
            records.append(r.id);
    if (items.isEmpty() && records.isEmpty())
        return false;
    if (!items.isEmpty())
        removeUndoably(items);
    if (!records.isEmpty() && dock_.share())
        dock_.share()->remove(records);
    clear();
    return true;
}

void FloatingDockSelection::removeFromMenu(const KavoDockItem& item)
{
    if (dock_.state().selection().contains(item.id))
        removeSelection();
    else
        removeUndoably({item});
}

void FloatingDockSelection::removeUndoably(const QList<KavoDockItem>& items)
{
    if (!dock_.model())
        return;
    RemovalGroup group = DockUndoHistory::makeGroup(dock_.model()->items(), items);
    if (group.isEmpty())
        return;
    history_.pushRemoval(group);
    QList<KavoDockItem> remaining = dock_.model()->items();
    remaining.removeIf(
        [gone = idsOf(group)](const KavoDockItem& i) { return gone.contains(i.id); });
    dock_.model()->setItems(remaining);
}

bool FloatingDockSelection::undoRemoval()
{
    if (!dock_.model())
        return false;
    const auto group = history_.takeUndo();
    if (!group)
        return false;
    QList<KavoDockItem> items = dock_.model()->items();
    const QList<QUuid> restored = DockUndoHistory::restore(items, *group);
    if (!restored.isEmpty())
        dock_.model()->setItems(items);
    dock_.state().setSelection(QSet<QUuid>(restored.begin(), restored.end()));
    if (!restored.isEmpty()) {
        dock_.state().setSelectionAnchor(restored.first());
        if (!dock_.isVisible() && !dock_.state().minimized())
            dock_.show();
        if (dock_.state().minimized())
            dock_.updateStatusItem();
    } else {
        dock_.state().setSelectionAnchor(std::nullopt);
    }
    return true;
}

bool FloatingDockSelection::redoRemoval()
{
    if (!dock_.model())
        return false;
    const auto group = history_.takeRedo();
    if (!group)
        return false;
    QList<KavoDockItem> items = dock_.model()->items();
    items.removeIf([gone = idsOf(*group)](const KavoDockItem& i) { return gone.contains(i.id); });
    dock_.model()->setItems(items);
    clear();
    return true;
}

// Group drag-out.

QList<KavoDockItem> FloatingDockSelection::dragGroup(const KavoDockItem& item) const
{
    if (!dock_.model() || !dock_.state().selection().contains(item.id))
        return {item};
    QList<KavoDockItem> group;
    for (const KavoDockItem& i : dock_.model()->items())
        if (dock_.state().selection().contains(i.id))
            group.append(i);
    return group;
}

QList<KavoDockItem> FloatingDockSelection::groupDraggingItems(const KavoDockItem& item)
{
    const QList<KavoDockItem> group = dragGroup(item);
    draggingGroup_ = group.size() >= 2 ? group : QList<KavoDockItem>();
    return group;
}

QList<KavoShareRecord> FloatingDockSelection::shareGroupDraggingItems(const KavoShareRecord& record)
{
    // Records still uploading have nothing to hand over and stay out of the group.
    QList<KavoShareRecord> group;
    for (const KavoShareRecord& r : shareDragGroup(record))
        if (r.uploaded || r.id == record.id)
            group.append(r);
    draggingShareGroup_ = group.size() >= 2 ? group : QList<KavoShareRecord>();
    return group;
}

void FloatingDockSelection::dragOutEnded(const KavoDockItem& item, bool shouldRemove)
{
    const QList<KavoDockItem> group =
        draggingGroup_.isEmpty() ? QList<KavoDockItem>{item} : draggingGroup_;
    draggingGroup_.clear();
    if (shouldRemove)
        removeUndoably(group);
}

QList<KavoShareRecord> FloatingDockSelection::shareDragGroup(const KavoShareRecord& record) const
{
    if (!dock_.state().selection().contains(record.id))
        return {record};
    QList<KavoShareRecord> group;
    for (const KavoShareRecord& r : dock_.shareItems())
        if (dock_.state().selection().contains(r.id))
            group.append(r);
    return group;
}

void FloatingDockSelection::shareDragEnded(const KavoShareRecord& record, bool shouldRemove)
{
    const QList<KavoShareRecord> group =
        draggingShareGroup_.isEmpty() ? QList<KavoShareRecord>{record} : draggingShareGroup_;
    draggingShareGroup_.clear();
    if (dock_.share())
        dock_.share()->dragEnded(group, shouldRemove);
}

void FloatingDockSelection::reset()
{
    draggingGroup_.clear();
    draggingShareGroup_.clear();
    bandStart_.reset();
    history_.clear();
}
