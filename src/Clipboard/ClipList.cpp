#include "Clipboard/ClipCards.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The list of clip cards (ClipCards.h): which cards show for the items, where, and the ones
// kept to show again.

namespace {

// Delivers the paints Qt queued for a later turn when `widget` or a widget inside it was shown.
void paintShownNow(QWidget* widget)
{
    QCoreApplication::sendPostedEvents(widget, QEvent::UpdateLater);
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    for (QWidget* child : inside)
        QCoreApplication::sendPostedEvents(child, QEvent::UpdateLater);
}

} // namespace

QList<ClipItemPtr> ClipRows::toList() const
{
    if (!picked_)
        return history_;
    QList<ClipItemPtr> list;
    list.reserve(places_.size());
    for (const int place : places_)
        list.append(history_.at(place));
    return list;
}

double ClipList::heightCap(std::optional<double> visibleHeight)
{
    if (!visibleHeight)
        return noScreenCap;
    return std::max(260.0, std::min(0.62 * *visibleHeight, 640.0));
}

ClipList::ClipList(ClipActions actions, int width, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), width_(width)
{
    std::optional<double> visible;
    if (const auto screen = FloatingToolSettings::screenWithPointer())
        visible = screen->visibleFrame.height;
    cap_ = heightCap(visible);

    // The cards are placed by hand: a layout would lay every card out again on each change
    // and only on a later turn.
    column_ = new QWidget;
    column_->setAutoFillBackground(false);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAttribute(Qt::WA_TranslucentBackground);
    scroll_->viewport()->setAutoFillBackground(false);
    setClearScrollContent(scroll_, column_);
    scroll_->setWidgetResizable(false);
    floatingScrollClip(scroll_->viewport());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ClipList::buildNearTheEnd);
    ahead_ = new QTimer(this);
    ahead_->setSingleShot(true);
    connect(ahead_, &QTimer::timeout, this, &ClipList::buildAhead);
}

void ClipList::setItems(ClipRows items, const QHash<QUuid, QuickPasteLabel>& quickPaste,
                        std::optional<int> selected)
{
    const QList<ClipCard*> before = std::exchange(cards_, {});
    // The same items again (a refresh) keep the search before them as it was.
    if (!items.isSameAs(items_))
        previous_ = QSet<ClipCard*>(before.cbegin(), before.cend());
    items_ = std::move(items);
    quickPaste_ = quickPaste;
    selected_ = selected;
    // A plain column while few cards fit, else a scroll view; the column is as wide as the
    // list, less the scroll bar where it scrolls, before the cards are measured.
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    const bool mayFit = items_.size() < alwaysScrollsFrom;
    const auto setColumnWidth = [this](int width) {
        if (column_->width() != width)
            column_->resize(width, column_->height());
    };
    setColumnWidth(mayFit ? width_ : width_ - bar);
    // A list on screen that changes under a key gets what it shows (and the selected card)
    // before this frame, and a list height more to scroll into from the cards kept; cards still
    // to be made for that come once the typing pauses. A list that is not showing yet gets both
    // list heights now, so the window opens complete.
    const bool keyed = isVisible() && !before.isEmpty();
    if (keyed) {
        // Only as far down as the list shows: the top card counts towards its height.
        buildMore(0, 0);
        if (!cards_.isEmpty())
            buildMore(0, cap_ - cardHeight(cards_.first()) - spacing);
    } else {
        buildMore(0, 2 * cap_);
    }
    if (selected_)
        buildMore(*selected_, cap_);
    if (keyed)
        buildMore(0, 2 * cap_, Reuse::only);
    int natural = 0;
    for (ClipCard* card : std::as_const(cards_))
        natural += cardHeight(card) + spacing;
    natural = std::max(0, natural - spacing);
    scrolls_ = !(mayFit && cards_.size() == items_.size() && natural <= cap_);
    if (scrolls_)
        setColumnWidth(width_ - bar);
    scroll_->setVerticalScrollBarPolicy(scrolls_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

    const QSet<ClipCard*> shown(cards_.cbegin(), cards_.cend());
    for (ClipCard* card : before) {
        if (!shown.contains(card)) {
            card->hide();
            card->setHovering(false);
            card->setPosition(std::nullopt);
        }
    }
    dropSpares(shown, before);
    heldHeight_ = 0;
    place(0);
    if (keyed && scrolls_ && !cards_.isEmpty() && cards_.size() < items_.size()) {
        // The cards built once the typing pauses stop a list height past the first card's
        // bottom, or with the last item; each is at least as tall as the shortest card shown
        // (a one-line text), so at least this far down is theirs.
        int shortest = cardHeight(cards_.first());
        for (ClipCard* card : std::as_const(cards_))
            shortest = std::min(shortest, cardHeight(card));
        const qint64 built = column_->height();
        const qint64 ahead = cards_.first()->geometry().bottom() + 1 + qint64(2 * cap_);
        const qint64 least = built + qint64(items_.size() - cards_.size()) * (shortest + spacing);
        heldHeight_ = int(std::max(built, std::min(ahead, least)));
        if (column_->height() != heldHeight_)
            column_->resize(column_->width(), heldHeight_);
    }
    const QSize size(width_, scrolls_ ? int(cap_) : column_->height());
    if (this->size() != size)
        setFixedSize(size);
    scroll_->verticalScrollBar()->setValue(0);
    if (selected_ && *selected_ >= 0 && *selected_ < cards_.size())
        scroll_->ensureWidgetVisible(cards_[*selected_], 0, 0);
    // Once the typing pauses: each batch moves the scroll bar, and a key's picture should be
    // still once its cards are in.
    if (keyed)
        ahead_->start(aheadDelayMilliseconds);
}

void ClipList::buildAheadLater()
{
    if (scrolls_ && cards_.size() < items_.size() && !ahead_->isActive())
        ahead_->start(0);
}

void ClipList::buildAhead()
{
    if (!scrolls_ || cards_.isEmpty())
        return;
    // A list height of cards below what shows, so the scroll starts without waiting; a few a
    // turn, so a key typed meanwhile is not held up behind all of them.
    const double wanted = cards_.first()->geometry().bottom() + 1 + 2 * cap_;
    const int from = int(cards_.size());
    double bottom = cards_.last()->geometry().bottom() + 1;
    for (int made = 0; made < aheadPerTurn && cards_.size() < items_.size() && bottom < wanted;
         ++made) {
        ClipCard* card = cardFor(int(cards_.size()));
        cards_.append(card);
        bottom += spacing + cardHeight(card);
    }
    if (cards_.size() == from)
        return;
    place(from);
    if (bottom < wanted)
        buildAheadLater();
}

void ClipList::setQuickPaste(const QHash<QUuid, QuickPasteLabel>& quickPaste)
{
    quickPaste_ = quickPaste;
    for (ClipCard* card : std::as_const(cards_)) {
        std::optional<QuickPasteLabel> label;
        if (const auto it = quickPaste_.constFind(card->item()->uuid());
            it != quickPaste_.constEnd())
            label = *it;
        card->setQuickPaste(label);
    }
    // A badge that came or went may change a footer's height.
    place(0);
}

void ClipList::setSelected(std::optional<int> selected)
{
    if (selected == selected_)
        return;
    if (selected_ && *selected_ >= 0 && *selected_ < cards_.size())
        cards_[*selected_]->setSelected(false);
    selected_ = selected;
    if (!selected_ || *selected_ < 0 || *selected_ >= items_.size())
        return;
    buildThrough(*selected_);
    cards_[*selected_]->setSelected(true);
    scroll_->ensureWidgetVisible(cards_[*selected_], 0, 0);
}

ClipCard* ClipList::cardFor(int index)
{
    const ClipItemPtr& item = items_.at(index);
    std::optional<QuickPasteLabel> label;
    if (const auto it = quickPaste_.constFind(item->uuid()); it != quickPaste_.constEnd())
        label = *it;
    const bool selected = selected_ && *selected_ == index;
    ClipCard* card = pool_.value(item.get());
    if (card) {
        card->setSelected(selected);
        card->setQuickPaste(label);
        card->refreshAge(Platform::clock().now());
    } else if ((card = spareFor(index))) {
        pool_.remove(card->item().get());
        card->showItem(item, label, selected);
        pool_.insert(item.get(), card);
    } else {
        card = new ClipCard(item, label, selected, actions_, column_);
        connect(card, &ClipCard::previewChanged, this, [this, card] { previewChanged(card); });
        pool_.insert(item.get(), card);
        ++cardsMade_;
    }
    card->setPosition(index);
    // Shown now, not on a later turn, so that it is measured and painted at once.
    card->show();
    return card;
}

ClipCard* ClipList::spareFor(int index) const
{
    const ClipItem* item = items_.at(index).get();
    const qsizetype soon = std::min(items_.size(), qsizetype(index) + spareLookAhead);
    const auto comesSoon = [&](const ClipItem* shown) {
        for (qsizetype i = index + 1; i < soon; ++i) {
            if (items_.at(i).get() == shown)
                return true;
        }
        return false;
    };
    // Not one of the search before (Backspace finds its cards as they were), nor one this list
    // is about to show for its own item; one of the same kind if there is one, as it keeps
    // its kind of preview.
    ClipCard* other = nullptr;
    for (ClipCard* card : pool_) {
        if (!card->isHidden() || previous_.contains(card) || comesSoon(card->item().get()))
            continue;
        if (card->item()->kind() == item->kind())
            return card;
        if (!other)
            other = card;
    }
    return other;
}

void ClipList::previewChanged(ClipCard* card)
{
    const qsizetype index = cards_.indexOf(card);
    if (index < 0)
        return;
    place(int(index));
    if (scrolls_)
        return;
    // A plain column that no longer fits becomes a scroll view, as it would have been had the
    // preview been there when the items came.
    if (column_->height() > cap_) {
        scrolls_ = true;
        column_->resize(width_ - scroll_->verticalScrollBar()->sizeHint().width(),
                        column_->height());
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        place(0);
    }
    const QSize size(width_, scrolls_ ? int(cap_) : column_->height());
    if (this->size() != size)
        setFixedSize(size);
}

int ClipList::cardHeight(ClipCard* card) const
{
    const int width = column_->width();
    return card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
}

void ClipList::buildMore(int index, double reach, Reuse reuse)
{
    double below = 0;
    for (int i = index + 1; i < cards_.size(); ++i)
        below += cardHeight(cards_[i]) + spacing;
    while (cards_.size() < items_.size() && (cards_.size() <= index || below < reach)) {
        const int i = int(cards_.size());
        if (reuse == Reuse::only && !pool_.contains(items_.at(i).get()))
            break;
        ClipCard* card = cardFor(i);
        cards_.append(card);
        if (i > index)
            below += cardHeight(card) + spacing;
    }
}

void ClipList::place(int from)
{
    const int width = column_->width();
    int y = 0;
    if (from > 0 && from <= cards_.size()) {
        const QRect previous = cards_[from - 1]->geometry();
        y = previous.bottom() + 1 + spacing;
    } else {
        from = 0;
    }
    for (int i = from; i < cards_.size(); ++i) {
        const int height = cardHeight(cards_[i]);
        const QRect frame(0, y, width, height);
        if (cards_[i]->geometry() != frame) {
            cards_[i]->setGeometry(frame);
            // A card that moves from under a still pointer gets no leave event: it looks
            // hovered only where the pointer is on it now.
            if (cards_[i]->isHovering())
                cards_[i]->setHovering(
                    cards_[i]->rect().contains(cards_[i]->mapFromGlobal(QCursor::pos())));
        }
        y += height + spacing;
    }
    int height = cards_.isEmpty() ? 0 : y - spacing;
    // Held from the key: past it, the cards built ahead wait for the scroll to come near; a
    // list whose cards all came and fell short of it gets its own height.
    if (heldHeight_ > 0 && (height > heldHeight_ || cards_.size() < items_.size()))
        height = heldHeight_;
    if (column_->size() != QSize(width, height))
        column_->resize(width, height);
    // A card shown asks to be painted on a later turn, after the frame that already paints it
    // in its place: asked now, that paint is the frame's own and the key shows in one paint.
    // Only the cards placed here: every other widget's queued paint keeps its own turn.
    for (int i = from; i < cards_.size(); ++i)
        paintShownNow(cards_[i]);
}

void ClipList::dropSpares(const QSet<ClipCard*>& shown, const QList<ClipCard*>& before)
{
    if (pool_.size() <= shown.size() + spareCards)
        return;
    // Over the allowance, only the cards of this search and the one before stay.
    const QSet<ClipCard*> kept(before.cbegin(), before.cend());
    for (auto it = pool_.begin(); it != pool_.end();) {
        ClipCard* card = it.value();
        if (shown.contains(card) || kept.contains(card)) {
            ++it;
            continue;
        }
        // Later, not now: a card's own click may have led here.
        card->deleteLater();
        it = pool_.erase(it);
    }
}

void ClipList::buildThrough(int index)
{
    if (index < 0 || items_.isEmpty())
        return;
    const int before = int(cards_.size());
    buildMore(std::min(index, int(items_.size()) - 1), cap_);
    // A step or a scroll down the list: the column follows the cards from now on.
    const bool held = heldHeight_ > 0;
    heldHeight_ = 0;
    if (cards_.size() != before || held)
        place(before);
}

void ClipList::buildNearTheEnd()
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    if (heldHeight_ > 0 && bar->maximum() - bar->value() < cap_ && cards_.size() == items_.size()) {
        // Every card came while the height was held: the column takes theirs.
        heldHeight_ = 0;
        place(int(cards_.size()));
        return;
    }
    if (!scrolls_ || cards_.size() == items_.size())
        return;
    // Less than one list height left below the visible part: the next list height of cards.
    if (bar->maximum() - bar->value() < cap_)
        buildThrough(int(cards_.size()) - 1);
}
