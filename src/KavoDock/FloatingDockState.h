#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QUuid>

#include <optional>

// The floating dock's two drop zones: the dock zone keeps what is dropped on this computer, the
// share zone hands it to KavoShare.
enum class DropZone { dock, share };

namespace DropZones {
// The zone's gradient, three opaque sRGB colours.
QList<QColor> colours(DropZone zone);
} // namespace DropZones

// The floating dock's view state: what the views draw and the controller and drop zones write.
// Setting a member to the value it holds tells nobody. Main thread only.
class FloatingDockState final : public QObject {
    Q_OBJECT
public:
    bool dragActive() const { return dragActive_; }
    bool targeted() const { return targeted_; }
    bool targetedShare() const { return targetedShare_; }
    bool near() const { return near_; }
    bool dropPending() const { return dropPending_; }
    bool minimized() const { return minimized_; }
    const QSet<QUuid>& selection() const { return selection_; }
    const std::optional<QUuid>& selectionAnchor() const { return selectionAnchor_; }
    const std::optional<QRectF>& band() const { return band_; }

    void setDragActive(bool v) { set(dragActive_, v); }
    void setTargeted(bool v) { set(targeted_, v); }
    void setTargetedShare(bool v) { set(targetedShare_, v); }
    void setNear(bool v) { set(near_, v); }
    void setDropPending(bool v) { set(dropPending_, v); }
    void setMinimized(bool v) { set(minimized_, v); }
    void setSelection(const QSet<QUuid>& v) { set(selection_, v); }
    void setSelectionAnchor(const std::optional<QUuid>& v) { set(selectionAnchor_, v); }
    void setBand(const std::optional<QRectF>& v) { set(band_, v); }

signals:
    void changed();

private:
    template <typename T> void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    bool dragActive_ = false;
    bool targeted_ = false;
    bool targetedShare_ = false;
    bool near_ = false;
    bool dropPending_ = false;
    bool minimized_ = false;
    QSet<QUuid> selection_;
    std::optional<QUuid> selectionAnchor_;
    std::optional<QRectF> band_;
};
