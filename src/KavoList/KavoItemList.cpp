#include "KavoList/KavoItemList.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include <QEasingCurve>
#include <QEvent>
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
    : QWidget(parent), items_(items), states_(states), model_(model), paste_(std::move(paste)),
      remove_(std::move(remove)), width_(width), selected_(selected), limit_(currentHeightLimit())
{
    setFixedWidth(width);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (items_.size() <= plainStackLimit) {
        auto* stack = new QWidget;
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(spacing);
        column_ = stack;
        for (int i = 0; i < items_.size(); ++i) {
            KavoItemCard* card = makeCard(i);
            column->addWidget(card);
            cards_ << card;
        }
        if (stack->sizeHint().height() <= limit_) {
            outer->addWidget(stack);
            return;
        }
        // Too tall for the box: the same cards scroll instead.
        for (KavoItemCard* card : std::as_const(cards_))
            column->removeWidget(card);
        delete column;
    } else {
        column_ = new QWidget;
    }
    // The cards are placed by hand: a layout would place every card made on each change.
    column_->setAutoFillBackground(false);
    column_->installEventFilter(this);
    column_->resize(width_, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAttribute(Qt::WA_TranslucentBackground);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(column_);
    scroll_->setFixedHeight(int(std::round(limit_)));
    // Cards scrolled out of view take no clicks.
    floatingScrollClip(scroll_->viewport());
    outer->addWidget(scroll_);
    // Two heights of the box: enough to show and to start scrolling; and the selected card.
    buildMore(0, 2 * limit_);
    if (selected_ && *selected_ >= 0)
        buildMore(std::min(*selected_, int(items_.size()) - 1), limit_);
    place(0);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &KavoItemList::buildNearTheEnd);
}

KavoItemCard* KavoItemList::makeCard(int index)
{
    const TextReplacement item = items_.at(index);
    auto* card = new KavoItemCard(
        item, selected_ == index, states_[item.id], model_, [paste = paste_, item] { paste(item); },
        [remove = remove_, item] { remove(item); }, width_, column_);
    floatingTestFrame(card, QStringLiteral("kavolist.card.%1").arg(index));
    return card;
}

int KavoItemList::cardHeight(const KavoItemCard* card) const
{
    // As a layout would size it: its preferred height within its own bounds.
    const int preferred =
        card->hasHeightForWidth() ? card->heightForWidth(width_) : card->sizeHint().height();
    return std::clamp(preferred, card->minimumHeight(), card->maximumHeight());
}

void KavoItemList::buildMore(int index, double reach)
{
    double below = 0;
    for (int i = index + 1; i < cards_.size(); ++i)
        below += cardHeight(cards_[i]) + spacing;
    while (cards_.size() < items_.size() && (cards_.size() <= index || below < reach)) {
        const int i = int(cards_.size());
        KavoItemCard* card = makeCard(i);
        // Shown now, not on a later turn, so that it is measured and painted at once.
        card->show();
        cards_.append(card);
        if (i > index)
            below += cardHeight(card) + spacing;
    }
}

void KavoItemList::place(int from)
{
    if (!scroll_)
        return;
    int y = 0;
    if (from > 0 && from <= cards_.size())
        y = cards_[from - 1]->geometry().bottom() + 1 + spacing;
    else
        from = 0;
    for (int i = from; i < cards_.size(); ++i) {
        const int height = cardHeight(cards_[i]);
        const QRect frame(0, y, width_, height);
        if (cards_[i]->geometry() != frame)
            cards_[i]->setGeometry(frame);
        y += height + spacing;
    }
    const int height = cards_.isEmpty() ? 0 : y - spacing;
    if (column_->size() != QSize(width_, height))
        column_->resize(width_, height);
}

void KavoItemList::buildThrough(int index)
{
    if (!scroll_ || index < 0 || items_.isEmpty())
        return;
    const int before = int(cards_.size());
    buildMore(std::min(index, int(items_.size()) - 1), limit_);
    if (cards_.size() != before)
        place(before);
}

void KavoItemList::buildNearTheEnd()
{
    if (cards_.size() == items_.size())
        return;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // Less than one box height left below the visible part: the next box height of cards.
    if (bar->maximum() - bar->value() < limit_)
        buildThrough(int(cards_.size()) - 1);
}

bool KavoItemList::eventFilter(QObject* watched, QEvent* event)
{
    // A card that grew or shrank (a field opened for an edit) moves those below it.
    if (watched == column_ && event->type() == QEvent::LayoutRequest)
        place(0);
    return QWidget::eventFilter(watched, event);
}

void KavoItemList::setSelected(std::optional<int> selected)
{
    if (selected == selected_)
        return;
    if (selected_ && *selected_ >= 0 && *selected_ < cards_.size())
        cards_[*selected_]->setSelected(false);
    selected_ = selected;
    if (!selected || *selected < 0 || *selected >= items_.size())
        return;
    buildThrough(*selected);
    cards_[*selected]->setSelected(true);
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
