#include "KavoDock/FloatingKavoDock.h"

// The dock's selection, its removals with undo and redo, and the drag-out of a selection as a
// group: the members of FloatingKavoDock that follow the selection rules.

#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/DockSelection.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QKeyEvent>

QList<QUuid> FloatingKavoDock::allIDs() const
{
    QList<QUuid> ids;
    for (const KavoShareRecord& r : shareItems())
        ids.append(r.id);
    if (model_)
        for (const KavoDockItem& i : model_->items())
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
} // namespace

void FloatingKavoDock::pressed(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    write(state_, DockSelection::pressed(valueOf(state_), allIDs(), id,
                                         modifiers.testFlag(Qt::ShiftModifier),
                                         modifiers.testFlag(Qt::ControlModifier)));
    if (panel_ && !panel_->isKey())
        Platform::panelWindows().requestKey(panel_.get(), true);
}

void FloatingKavoDock::clicked(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    state_.setSelection({id});
    state_.setSelectionAnchor(id);
}

void FloatingKavoDock::selectAll()
{
    write(state_, DockSelection::selectAll(valueOf(state_), allIDs()));
}

void FloatingKavoDock::clearSelection()
{
    state_.setSelection({});
    state_.setSelectionAnchor(std::nullopt);
}

bool FloatingKavoDock::handleKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                         Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (m == Qt::ControlModifier && key == Qt::Key_A && hasItems()) {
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

bool FloatingKavoDock::isBackground(QPointF p) const
{
    if (root_)
        root_->reportFrames();
    QList<QRectF> controls;
    for (const char* name : {"dock.chevron.back", "dock.chevron.forward"})
        if (root_)
            if (const auto frame = root_->testFrame(QLatin1String(name)))
                controls.append(*frame);
    return DockSelection::isBackground(p, surfaceFrame, stripFrame, cardFrames, controls);
}

bool FloatingKavoDock::panelMouse(const QMouseEvent& event)
{
    if (!panel_ || !root_)
        return false;
    root_->reportFrames();
    const QPointF p = root_->mapFromGlobal(event.globalPosition());
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
        if (!panel_->isKey())
            Platform::panelWindows().requestKey(panel_.get(), true);
        if (!isBackground(p))
            return false;
        if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            bandStart_ = std::make_pair(p, state_.selection());
        } else {
            bandStart_ = std::make_pair(p, QSet<QUuid>());
            clearSelection();
        }
        return true;
    }
    if (event.type() == QEvent::MouseMove && bandStart_) {
        const QRectF r = DockSelection::bandRect(bandStart_->first, p);
        state_.setBand(r);
        const QList<QUuid> ids = allIDs();
        write(state_, DockSelection::bandSelection(
                          valueOf(state_), bandStart_->second,
                          DockSelection::banded(r, stripFrame, cardFrames, ids), ids));
        return true;
    }
    if (event.type() == QEvent::MouseButtonRelease && bandStart_) {
        bandStart_.reset();
        state_.setBand(std::nullopt);
        return true;
    }
    return false;
}

bool FloatingKavoDock::removeSelection()
{
    const QSet<QUuid> selected = state_.selection();
    QList<KavoDockItem> items;
    if (model_)
        for (const KavoDockItem& i : model_->items())
            if (selected.contains(i.id))
                items.append(i);
    QList<QUuid> records;
    for (const KavoShareRecord& r : shareItems())
        if (selected.contains(r.id))
            records.append(r.id);
    if (items.isEmpty() && records.isEmpty())
        return false;
    if (!items.isEmpty())
        removeUndoably(items);
    if (!records.isEmpty() && share_)
        share_->remove(records);
    clearSelection();
    return true;
}

void FloatingKavoDock::removeFromMenu(const KavoDockItem& item)
{
    if (state_.selection().contains(item.id))
        removeSelection();
    else
        removeUndoably({item});
}

void FloatingKavoDock::removeUndoably(const QList<KavoDockItem>& items)
{
    if (!model_)
        return;
    RemovalGroup group = DockUndoHistory::makeGroup(model_->items(), items);
    if (group.isEmpty())
        return;
    history_.pushRemoval(group);
    QList<KavoDockItem> remaining = model_->items();
    for (const RemovalEntry& e : group)
        remaining.removeIf([&](const KavoDockItem& i) { return i.id == e.item.id; });
    model_->setItems(remaining);
}

bool FloatingKavoDock::undoRemoval()
{
    if (!model_)
        return false;
    const auto group = history_.takeUndo();
    if (!group)
        return false;
    QList<KavoDockItem> items = model_->items();
    const QList<QUuid> restored = DockUndoHistory::restore(items, *group);
    if (!restored.isEmpty())
        model_->setItems(items);
    state_.setSelection(QSet<QUuid>(restored.begin(), restored.end()));
    if (!restored.isEmpty()) {
        state_.setSelectionAnchor(restored.first());
        if (!isVisible() && !state_.minimized())
            show();
        if (state_.minimized())
            updateStatusItem();
    } else {
        state_.setSelectionAnchor(std::nullopt);
    }
    return true;
}

bool FloatingKavoDock::redoRemoval()
{
    if (!model_)
        return false;
    const auto group = history_.takeRedo();
    if (!group)
        return false;
    QList<KavoDockItem> items = model_->items();
    for (const RemovalEntry& e : *group)
        items.removeIf([&](const KavoDockItem& i) { return i.id == e.item.id; });
    model_->setItems(items);
    clearSelection();
    return true;
}

// Group drag-out.

QList<KavoDockItem> FloatingKavoDock::dragGroup(const KavoDockItem& item) const
{
    if (!model_ || !state_.selection().contains(item.id))
        return {item};
    QList<KavoDockItem> group;
    for (const KavoDockItem& i : model_->items())
        if (state_.selection().contains(i.id))
            group.append(i);
    return group;
}

QList<KavoDockItem> FloatingKavoDock::groupDraggingItems(const KavoDockItem& item)
{
    const QList<KavoDockItem> group = dragGroup(item);
    draggingGroup_ = group.size() >= 2 ? group : QList<KavoDockItem>();
    return group;
}

QList<KavoShareRecord> FloatingKavoDock::shareGroupDraggingItems(const KavoShareRecord& record)
{
    // Records still uploading have nothing to hand over and stay out of the group.
    QList<KavoShareRecord> group;
    for (const KavoShareRecord& r : shareDragGroup(record))
        if (r.uploaded || r.id == record.id)
            group.append(r);
    draggingShareGroup_ = group.size() >= 2 ? group : QList<KavoShareRecord>();
    return group;
}

void FloatingKavoDock::dragOutEnded(const KavoDockItem& item, bool shouldRemove)
{
    const QList<KavoDockItem> group =
        draggingGroup_.isEmpty() ? QList<KavoDockItem>{item} : draggingGroup_;
    draggingGroup_.clear();
    if (shouldRemove)
        removeUndoably(group);
}

QList<KavoShareRecord> FloatingKavoDock::shareDragGroup(const KavoShareRecord& record) const
{
    if (!state_.selection().contains(record.id))
        return {record};
    QList<KavoShareRecord> group;
    for (const KavoShareRecord& r : shareItems())
        if (state_.selection().contains(r.id))
            group.append(r);
    return group;
}

void FloatingKavoDock::shareDragEnded(const KavoShareRecord& record, bool shouldRemove)
{
    const QList<KavoShareRecord> group =
        draggingShareGroup_.isEmpty() ? QList<KavoShareRecord>{record} : draggingShareGroup_;
    draggingShareGroup_.clear();
    if (share_)
        share_->dragEnded(group, shouldRemove);
}
