#include "KavoList/KavoItemList.h"

#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include <QEasingCurve>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

double KavoItemList::heightLimit(std::optional<double> visibleHeight)
{
    if (!visibleHeight)
        return 558;
    const double limit = std::min(0.62 * *visibleHeight, 640.0);
    return std::isnan(limit) || limit < 260 ? 260 : limit;
}

double KavoItemList::currentHeightLimit()
{
    const auto screen = FloatingToolSettings::screenWithPointer();
    return heightLimit(screen ? std::optional<double>(screen->visibleFrame.height) : std::nullopt);
}

KavoItemList::KavoItemList(const QList<TextReplacement>& items, std::optional<int> selected,
                           States& states, KavoListModel& model,
                           std::function<void(const TextReplacement&)> paste,
                           std::function<void(const TextReplacement&)> remove, int width,
                           QWidget* parent)
    : QWidget(parent), selected_(selected), limit_(currentHeightLimit())
{
    setFixedWidth(width);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (int i = 0; i < items.size(); ++i) {
        const TextReplacement item = items.at(i);
        auto* card = new KavoItemCard(
            item, selected == i, states[item.id], model, [paste, item] { paste(item); },
            [remove, item] { remove(item); }, width, stack);
        floatingTestFrame(card, QStringLiteral("kavolist.card.%1").arg(i));
        column->addWidget(card);
        cards_ << card;
    }
    const int natural = stack->sizeHint().height();
    if (items.size() <= plainStackLimit && natural <= limit_) {
        outer->addWidget(stack);
    } else {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setAttribute(Qt::WA_TranslucentBackground);
        scroll_->viewport()->setAutoFillBackground(false);
        stack->setAutoFillBackground(false);
        scroll_->setWidget(stack);
        scroll_->setFixedHeight(int(std::round(limit_)));
        // Cards scrolled out of view take no clicks.
        floatingScrollClip(scroll_->viewport());
        outer->addWidget(scroll_);
    }
}

void KavoItemList::setSelected(std::optional<int> selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    for (int i = 0; i < cards_.size(); ++i)
        cards_[i]->setSelected(selected == i);
    if (selected && *selected >= 0 && *selected < cards_.size())
        scrollTo(*selected);
}

void KavoItemList::scrollTo(int index)
{
    if (!scroll_)
        return;
    QScrollBar* bar = scroll_->verticalScrollBar();
    const QWidget* card = cards_.at(index);
    const int top = card->y();
    const int bottom = card->y() + card->height();
    const int viewHeight = scroll_->viewport()->height();
    int target = bar->value();
    if (top < target)
        target = top;
    else if (bottom > target + viewHeight)
        target = bottom - viewHeight;
    if (target == bar->value())
        return;
    if (scrolling_)
        scrolling_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(400);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    scrolling_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
