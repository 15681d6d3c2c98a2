#include "Floating/Pieces/AnchoredCarousel.h"

#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

double AnchoredCarousel::springProgress(double t)
{
    // A damped spring from 0 to 1: natural frequency from the response, under-damped.
    const double omega = 2 * std::numbers::pi / springResponse;
    const double zeta = springDamping;
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    const double decay = std::exp(-zeta * omega * t);
    return 1 - decay * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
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
      spacing_(spacing), inset_(inset), builder_(std::move(builder))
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
    if (animation_)
        animation_->stop();
    if (!animated || target == offset_) {
        setOffset(target);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation_ = animation;
    const double from = offset_;
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(springMilliseconds);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, from, target](const QVariant& v) {
                const double t = v.toDouble() * springMilliseconds / 1000.0;
                setOffset(from + (target - from) * springProgress(t));
            });
    connect(animation, &QVariantAnimation::finished, this, [this, target] { setOffset(target); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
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
    if (animation_)
        animation_->setCurrentTime(animation_->duration());
}

bool AnchoredCarousel::isAnimating() const
{
    return animation_ && animation_->state() == QAbstractAnimation::Running;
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
    if (animation_)
        animation_->stop();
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
    const double y = alignBottom_ ? height() - inset_ - cardHeight_ : inset_;
    for (int i = first; i <= last; ++i) {
        QWidget* widget = card(i);
        if (!widget) {
            widget = builder_(i, this);
            if (!widget)
                continue;
            cards_[i] = widget;
        }
        const double x = inset_ + i * pitch() - offset_;
        widget->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)), int(cardWidth_),
                                  int(std::lround(cardHeight_))));
        // Earlier cards draw above later ones, so a label can run over the next cards.
        widget->lower();
        widget->show();
    }
}
