#pragma once

#include <QHash>
#include <QRectF>
#include <QUuid>

#include <optional>

// Where the floating dock's cards, strip, surface and share column lie, in root-view
// coordinates, as the views last laid them out: the selection's hit tests and the rubber band
// read them. The views report through the setters; everyone reads. Main thread only.
class FloatingDockFrames final {
public:
    const QHash<QUuid, QRectF>& cards() const { return cards_; }
    QRectF strip() const { return strip_; }
    QRectF surface() const { return surface_; }
    const std::optional<QRectF>& shareColumn() const { return shareColumn_; }

    void setCard(const QUuid& id, const QRectF& frame) { cards_.insert(id, frame); }
    void forgetCard(const QUuid& id) { cards_.remove(id); }
    void setStrip(const QRectF& frame) { strip_ = frame; }
    void setSurface(const QRectF& frame) { surface_ = frame; }
    void setShareColumn(const std::optional<QRectF>& frame) { shareColumn_ = frame; }
    void clear();

private:
    QHash<QUuid, QRectF> cards_;
    QRectF strip_;
    QRectF surface_;
    std::optional<QRectF> shareColumn_;
};
