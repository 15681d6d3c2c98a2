#include "Floating/Pieces/SidewaysScroll.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

class SidewaysWheel final : public QObject {
public:
    explicit SidewaysWheel(QScrollArea* area) : QObject(area), area_(area) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A wheel's notch is 120; half a notch is a comfortable step, as the carousels take.
        const QPoint delta =
            wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = area_->horizontalScrollBar();
        if (step == 0 || bar->maximum() == bar->minimum())
            return false;
        bar->setValue(bar->value() - step);
        return true;
    }

private:
    QScrollArea* area_;
};

} // namespace

void scrollSidewaysByWheel(QScrollArea* area)
{
    area->viewport()->installEventFilter(new SidewaysWheel(area));
}

void pageSideways(QScrollArea* area, int direction)
{
    QScrollBar* bar = area->horizontalScrollBar();
    // A card's width stays in sight from one page to the next.
    const int page = std::max(area->viewport()->width() * 4 / 5, 1);
    bar->setValue(bar->value() + direction * page);
}
