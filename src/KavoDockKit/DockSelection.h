#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUuid>

#include <optional>

// The dock's card selection as files are selected in a file manager: click, Ctrl-click,
// Shift-runs from an anchor, Ctrl-Shift to add a run, a rubber band and select-all. Ids run in
// display order (`allIDs`: the share column first, then the dock's items). Frames are in the
// dock's root-view coordinates (y down).
struct DockSelectionValue {
    QSet<QUuid> selection;
    std::optional<QUuid> anchor;
    friend bool operator==(const DockSelectionValue&, const DockSelectionValue&) = default;
};

namespace DockSelection {

// A press on a card; only Shift and Ctrl count.
DockSelectionValue pressed(const DockSelectionValue& current, const QList<QUuid>& allIDs,
                           const QUuid& id, bool shift, bool command);
DockSelectionValue selectAll(const DockSelectionValue& current, const QList<QUuid>& allIDs);
// The selection kept to the cards that still exist.
DockSelectionValue pruned(const DockSelectionValue& current, const QSet<QUuid>& live);

// The rectangle two points span.
QRectF bandRect(QPointF start, QPointF current);
// The cards a band touches within the visible strip (grown by 1 on every side), in display
// order.
QList<QUuid> banded(const QRectF& band, const QRectF& strip, const QHash<QUuid, QRectF>& cardFrames,
                    const QList<QUuid>& allIDs);
// The selection while a band is drawn: the band's base plus what it touches; the anchor is the
// first selected card, unchanged when nothing is selected.
DockSelectionValue bandSelection(const DockSelectionValue& current, const QSet<QUuid>& base,
                                 const QList<QUuid>& bandedIDs, const QList<QUuid>& allIDs);

// On the dock's surface and off every card part that lies in the strip and off the paging
// controls.
bool isBackground(QPointF p, const QRectF& surface, const QRectF& strip,
                  const QHash<QUuid, QRectF>& cardFrames, const QList<QRectF>& controls);

} // namespace DockSelection
