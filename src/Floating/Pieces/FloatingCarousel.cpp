#include "Floating/Pieces/FloatingCarousel.h"

#include <algorithm>
#include <cmath>

CarouselMeasures CarouselMeasures::compute(int count, const QSizeF& cardSize, bool horizontal,
                                           qreal maxLength)
{
    CarouselMeasures m;
    m.count = std::max(0, count);
    m.extent = horizontal ? cardSize.width() : cardSize.height();
    m.reserve = horizontal ? 112 : 70;
    m.available = std::max(m.extent, maxLength - m.reserve);
    // No cards take no length: the gap count must not go below zero.
    m.total = m.count == 0 ? 0 : m.extent * m.count + (m.count - 1) * spacing;
    m.overflows = m.available < m.total;
    m.fit =
        ((m.overflows ? m.available - chevronRoom : m.available) + spacing) / (m.extent + spacing);
    m.pageSize = std::max(1, int(std::trunc(m.fit)));
    m.visibleLength = m.overflows ? m.extent * m.pageSize + (m.pageSize - 1) * spacing : m.total;
    m.lastStart = std::max(m.count - m.pageSize, 0);
    const qreal thickness = horizontal ? cardSize.height() : cardSize.width();
    const qreal along = m.visibleLength + 2 * stripMargin;
    const qreal across = thickness + 2 * stripMargin;
    m.stripFrame = horizontal ? QSizeF(along, across) : QSizeF(across, along);
    return m;
}

CarouselPaging::CarouselPaging(QStringList ids, const QSizeF& cardSize, bool horizontal,
                               qreal maxLength)
    : ids_(std::move(ids)), cardSize_(cardSize), horizontal_(horizontal), maxLength_(maxLength),
      measures_(CarouselMeasures::compute(int(ids_.size()), cardSize_, horizontal_, maxLength_))
{}

void CarouselPaging::setIds(QStringList ids)
{
    ids_ = std::move(ids);
    measures_ = CarouselMeasures::compute(int(ids_.size()), cardSize_, horizontal_, maxLength_);
    publishFirst();
}

void CarouselPaging::setMaxLength(qreal maxLength)
{
    maxLength_ = maxLength;
    measures_ = CarouselMeasures::compute(int(ids_.size()), cardSize_, horizontal_, maxLength_);
    publishFirst();
}

int CarouselPaging::currentStart() const
{
    if (heading_)
        return *heading_;
    if (position_) {
        const qsizetype index = ids_.indexOf(*position_);
        if (index >= 0)
            return std::min(int(index), measures_.lastStart);
    }
    return 0;
}

QString CarouselPaging::backSymbol() const
{
    return horizontal_ ? QStringLiteral("chevron.left") : QStringLiteral("chevron.up");
}

QString CarouselPaging::forwardSymbol() const
{
    return horizontal_ ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down");
}

void CarouselPaging::shown()
{
    lastPublishedFirst_ = currentStart();
    CarouselDebug::first = lastPublishedFirst_;
}

void CarouselPaging::back()
{
    if (backEnabled())
        pageTo(std::max(currentStart() - measures_.pageSize, 0));
}

void CarouselPaging::forward()
{
    if (forwardEnabled())
        pageTo(std::min(currentStart() + measures_.pageSize, measures_.lastStart));
}

void CarouselPaging::pageTo(int index)
{
    if (index < 0 || index >= ids_.size())
        return;
    heading_ = index;
    publishFirst();
    if (phase_ == CarouselScrollPhase::animating) {
        queued_ = index;
        return;
    }
    scrollTo(index, true);
}

void CarouselPaging::positionChanged(const std::optional<QString>& id)
{
    position_ = id;
    publishFirst();
}

void CarouselPaging::phaseChanged(CarouselScrollPhase phase)
{
    phase_ = phase;
    CarouselDebug::scrolling = phase != CarouselScrollPhase::idle || queued_.has_value();
    switch (phase) {
    case CarouselScrollPhase::tracking:
    case CarouselScrollPhase::interacting:
    case CarouselScrollPhase::decelerating:
        // The user scrolls: the next click pages on from wherever they leave the strip.
        heading_.reset();
        queued_.reset();
        break;
    case CarouselScrollPhase::animating:
        break;
    case CarouselScrollPhase::idle:
        if (queued_ && *queued_ < ids_.size()) {
            const int next = *queued_;
            queued_.reset();
            CarouselDebug::scrolling = true;
            scrollTo(next, true);
        } else {
            queued_.reset();
            heading_.reset();
        }
        break;
    }
    publishFirst();
}

void CarouselPaging::reset()
{
    heading_.reset();
    queued_.reset();
    if (!ids_.isEmpty())
        scrollTo(0, false);
    publishFirst();
}

void CarouselPaging::scrollTo(int index, bool animated)
{
    position_ = ids_[index];
    if (scrollHandler_)
        scrollHandler_(index, animated);
}

void CarouselPaging::publishFirst()
{
    const int first = currentStart();
    if (first != lastPublishedFirst_) {
        lastPublishedFirst_ = first;
        CarouselDebug::first = first;
    }
}
