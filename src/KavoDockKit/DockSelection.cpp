#include "KavoDockKit/DockSelection.h"

namespace DockSelection {

DockSelectionValue pressed(const DockSelectionValue& current, const QList<QUuid>& allIDs,
                           const QUuid& id, bool shift, bool command)
{
    const qsizetype at = allIDs.indexOf(id);
    if (at < 0)
        return current;
    DockSelectionValue next = current;
    if (shift) {
        std::optional<QUuid> anchor = current.anchor;
        if (!anchor)
            for (const QUuid& candidate : allIDs)
                if (current.selection.contains(candidate)) {
                    anchor = candidate;
                    break;
                }
        const qsizetype from = anchor ? allIDs.indexOf(*anchor) : -1;
        if (from >= 0) {
            QSet<QUuid> run;
            for (qsizetype i = std::min(from, at); i <= std::max(from, at); ++i)
                run.insert(allIDs[i]);
            next.selection = command ? current.selection + run : run;
            if (!current.anchor)
                next.anchor = anchor;
            return next;
        }
    }
    if (command) {
        if (next.selection.contains(id))
            next.selection.remove(id);
        else
            next.selection.insert(id);
        next.anchor = id;
        return next;
    }
    if (current.selection.contains(id))
        return current;
    next.selection = {id};
    next.anchor = id;
    return next;
}

DockSelectionValue selectAll(const DockSelectionValue& current, const QList<QUuid>& allIDs)
{
    if (allIDs.isEmpty())
        return current;
    return {QSet<QUuid>(allIDs.begin(), allIDs.end()), allIDs.first()};
}

DockSelectionValue pruned(const DockSelectionValue& current, const QSet<QUuid>& live)
{
    DockSelectionValue next = current;
    if (!next.selection.isEmpty() && !live.contains(next.selection))
        next.selection.intersect(live);
    if (next.anchor && !live.contains(*next.anchor))
        next.anchor.reset();
    return next;
}

QRectF bandRect(QPointF a, QPointF b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

namespace {
// Closed intervals: a band of no width still touches what it crosses, and a card that only
// touches the band's edge counts, as with the platform's rectangle test.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}
QRectF common(const QRectF& a, const QRectF& b)
{
    return QRectF(QPointF(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                  QPointF(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
}
} // namespace

QList<QUuid> banded(const QRectF& band, const QRectF& strip, const QHash<QUuid, QRectF>& cardFrames,
                    const QList<QUuid>& allIDs)
{
    QList<QUuid> result;
    const QRectF grown = strip.adjusted(-1, -1, 1, 1);
    if (!overlaps(band, grown))
        return result;
    const QRectF hit = common(band, grown);
    for (const QUuid& id : allIDs) {
        const auto frame = cardFrames.constFind(id);
        if (frame != cardFrames.constEnd() && overlaps(hit, *frame))
            result.append(id);
    }
    return result;
}

DockSelectionValue bandSelection(const DockSelectionValue& current, const QSet<QUuid>& base,
                                 const QList<QUuid>& bandedIDs, const QList<QUuid>& allIDs)
{
    DockSelectionValue next = current;
    next.selection = base + QSet<QUuid>(bandedIDs.begin(), bandedIDs.end());
    for (const QUuid& id : allIDs)
        if (next.selection.contains(id)) {
            next.anchor = id;
            break;
        }
    return next;
}

bool isBackground(QPointF p, const QRectF& surface, const QRectF& strip,
                  const QHash<QUuid, QRectF>& cardFrames, const QList<QRectF>& controls)
{
    if (!surface.contains(p))
        return false;
    for (const QRectF& frame : cardFrames)
        if (frame.intersected(strip).contains(p))
            return false;
    for (const QRectF& control : controls)
        if (control.contains(p))
            return false;
    return true;
}

} // namespace DockSelection
