#include "Floating/Pieces/AnchoredCarousel.h"

#include "Floating/Look/Motion.h"

#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

double AnchoredCarousel::springProgress(double t)
{
    return Motion::springProgress(t, springResponse, springDamping);
}

double AnchoredCarousel::anchoredOffset(int index, double anchorX, double cardWidth, double pitch,
                                        double inset, double viewport, int count)
{
    const double cardLeft = inset + index * pitch;
    const double wanted = cardLeft + anchorX * cardWidth - anchorX * viewport;
    const double content = 2 * inset + count * pitch - (pitch - cardWidth);
    return std::clamp(wanted, 0.0, std::max(0.0, content - viewport));
}

double AnchoredCarousel::visibleShare(int index, double offset, double cardWidth, double pitch,
                                      double inset, double viewport)
{
    if (cardWidth <= 0)
        return 0;
    const double left = inset + index * pitch - offset;
    const double right = left + cardWidth;
    const double shown = std::min(right, viewport) - std::max(left, 0.0);
    return std::clamp(shown / cardWidth, 0.0, 1.0);
}

AnchoredCarousel::AnchoredCarousel(int count, double cardWidth, double cardHeight, double spacing,
                                   double inset, CardBuilder builder, QWidget* parent)
    : QWidget(parent), count_(count), cardWidth_(cardWidth), cardHeight_(cardHeight),
      spacing_(spacing), inset_(inset), builder_(std::move(builder)),
      motion_(new MotionValue(
          0, [this](double offset) { applyOffset(offset); }, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QWidget* AnchoredCarousel::card(int index) const
{
    const auto it = cards_.find(index);
    return it == cards_.end() ? nullptr : it->second.data();
}

void AnchoredCarousel::setCardHeight(double height)
{
    if (cardHeight_ == height)
        return;
    cardHeight_ = height;
    place();
}

void AnchoredCarousel::setAlignBottom(bool bottom)
{
    if (alignBottom_ == bottom)
        return;
    alignBottom_ = bottom;
    place();
}

double AnchoredCarousel::maxOffset() const
{
    const double content = 2 * inset_ + count_ * pitch() - spacing_;
    return std::max(0.0, content - width());
}

void AnchoredCarousel::setOffset(double offset)
{
    stopMotion();
    applyOffset(offset);
}

void AnchoredCarousel::stopMotion()
{
    // Where the row stands now becomes the spring's resting point.
    if (motion_->isMoving())
        motion_->jumpTo(offset_);
}

void AnchoredCarousel::applyOffset(double offset)
{
    offset = std::clamp(offset, 0.0, maxOffset());
    if (offset == offset_ && !cards_.empty())
        return;
    offset_ = offset;
    place();
    emit scrolled(offset_, width());
}

void AnchoredCarousel::scrollTo(int index, double anchorX, bool animated)
{
    if (count_ <= 0)
        return;
    index = std::clamp(index, 0, count_ - 1);
    scrollToOffset(anchoredOffset(index, anchorX, cardWidth_, pitch(), inset_, width(), count_),
                   animated);
}

void AnchoredCarousel::scrollToOffset(double target, bool animated)
{
    target = std::clamp(target, 0.0, maxOffset());
    if (!animated || target == offset_) {
        setOffset(target);
        return;
    }
    if (motion_->isMoving() && motion_->target() == target)
        return;
    // From where the row stands (a wheel may have moved it since the last spring).
    motion_->jumpTo(offset_);
    motion_->springTo(target, springResponse, springDamping);
}

void AnchoredCarousel::revealLater(int index, double anchorX, bool animated)
{
    const int generation = ++revealGeneration_;
    QTimer::singleShot(0, this, [this, generation, index, anchorX, animated] {
        // Only the newest request counts.
        if (generation == revealGeneration_)
            scrollTo(index, anchorX, animated);
    });
}

void AnchoredCarousel::revealOffsetLater(std::function<double()> offset, bool animated)
{
    const int generation = ++revealGeneration_;
    QTimer::singleShot(0, this, [this, generation, offset = std::move(offset), animated] {
        if (generation == revealGeneration_)
            scrollToOffset(offset(), animated);
    });
}

void AnchoredCarousel::finishAnimation()
{
    if (motion_->isMoving())
        motion_->jumpTo(motion_->target());
}

bool AnchoredCarousel::isAnimating() const
{
    return motion_->isMoving();
}

void AnchoredCarousel::setCardOverhang(double overhang)
{
    cardOverhang_ = std::max(overhang, 0.0);
    place();
}

void AnchoredCarousel::setVerticalInset(double inset)
{
    verticalInset_ = std::max(inset, 0.0);
    place();
}

void AnchoredCarousel::rebuildCards()
{
    // Hidden at once, so what they registered goes before the new cards register theirs.
    for (auto& [index, card] : cards_) {
        if (card) {
            card->hide();
            card->deleteLater();
        }
    }
    cards_.clear();
    place();
}

void AnchoredCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    offset_ = std::clamp(offset_, 0.0, maxOffset());
    place();
    emit scrolled(offset_, width());
}

void AnchoredCarousel::wheelEvent(QWheelEvent* event)
{
    const QPoint delta =
        event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (step == 0) {
        event->ignore();
        return;
    }
    setOffset(offset_ - step);
    event->accept();
}

void AnchoredCarousel::place()
{
    if (count_ <= 0)
        return;
    // Cards one pitch beyond either edge are kept, so a short scroll shows no gap.
    const int first = std::max(0, int(std::floor((offset_ - inset_) / pitch())) - 1);
    const int last = std::min(count_ - 1, int(std::floor((offset_ + width()) / pitch())) + 1);
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!it->second || it->first < first || it->first > last) {
            if (it->second) {
                it->second->hide();
                it->second->deleteLater();
            }
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    const double vertical = verticalInset_.value_or(inset_);
    const double y = alignBottom_ ? height() - vertical - cardHeight_ : vertical;
    for (int i = first; i <= last; ++i) {
        QWidget* widget = card(i);
        if (!widget) {
            widget = builder_(i, this);
            if (!widget)
                continue;
            cards_[i] = widget;
        }
        const double x = inset_ + i * pitch() - offset_;
        widget->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)),
                                  int(cardWidth_ + cardOverhang_), int(std::lround(cardHeight_))));
        // Earlier cards draw above later ones, so a label can run over the next cards.
        widget->lower();
        widget->show();
    }
}
