#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Panels/FloatingSurface.h"

#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/PanelDecoration.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int margin = int(CarouselMeasures::stripMargin);
constexpr double defaultMaxLength = 1200;

// Where the ids of the built cards stand in a new list. Only the few cards near view are
// built, and a list mostly keeps its order (a new file comes in front and moves every card by
// the same step), so each id is looked for outwards from where the last one moved to, and the
// whole list is indexed only once several ids have not been found near their old places (ids
// that left it). A list of thousands is not hashed whole on every change.
class IdFinder {
public:
    explicit IdFinder(const QStringList& ids) : ids_(ids) {}

    // The id's index in the list, or -1 when it is not there.
    int find(const QString& id, int was)
    {
        if (!index_.isEmpty() || misses_ >= missesBeforeIndexing)
            return indexed(id);
        const int count = int(ids_.size());
        const int start = std::clamp(was + shift_, 0, qMax(count - 1, 0));
        for (int distance = 0; start - distance >= 0 || start + distance < count; ++distance) {
            for (const int at : {start + distance, start - distance}) {
                if (at >= 0 && at < count && ids_.at(at) == id) {
                    shift_ = at - was;
                    return at;
                }
                if (distance == 0)
                    break;
            }
        }
        ++misses_;
        return -1;
    }

private:
    static constexpr int missesBeforeIndexing = 4;

    int indexed(const QString& id)
    {
        if (index_.isEmpty()) {
            index_.reserve(ids_.size());
            for (int i = 0; i < ids_.size(); ++i)
                index_.insert(ids_.at(i), i);
        }
        return index_.value(id, -1);
    }

    const QStringList& ids_;
    QHash<QString, int> index_;
    int shift_ = 0;
    int misses_ = 0;
};

} // namespace

FloatingCarousel::FloatingCarousel(QStringList ids, const QSizeF& cardSize, bool horizontal,
                                   QVariant resetToken, QString testPrefix, QString backHelp,
                                   QString forwardHelp, CardBuilder card,
                                   FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), paging_(std::move(ids), cardSize, horizontal,
                               layout ? layout->maxLength() : defaultMaxLength),
      cardSize_(cardSize), horizontal_(horizontal), resetToken_(std::move(resetToken)),
      testPrefix_(std::move(testPrefix)), cardBuilder_(std::move(card)), layout_(layout)
{
    stripBox_ = new QWidget(this);
    stripBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    PanelDecoration::testFrame(stripBox_, testPrefix_ + QStringLiteral(".strip"));

    strip_ = new QScrollArea(this);
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setWidgetResizable(false);
    strip_->setAutoFillBackground(false);
    strip_->viewport()->setAutoFillBackground(false);
    strip_->viewport()->installEventFilter(this);
    // Cards scrolled out of sight must not take clicks through their hit regions.
    floatingScrollClip(strip_);
    content_ = new QWidget;
    setClearScrollContent(strip_, content_);
    for (QScrollBar* bar : {strip_->horizontalScrollBar(), strip_->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            buildVisibleCards();
            if (!scrollingItself_)
                userScrolled();
        });
    }

    back_ = makeChevron(paging_.backSymbol(), backHelp);
    forward_ = makeChevron(paging_.forwardSymbol(), forwardHelp);
    PanelDecoration::testFrame(back_, testPrefix_ + QStringLiteral(".chevron.back"));
    PanelDecoration::testFrame(forward_, testPrefix_ + QStringLiteral(".chevron.forward"));
    connect(back_, &QAbstractButton::clicked, this, [this] {
        paging_.back();
        refreshChevrons();
    });
    connect(forward_, &QAbstractButton::clicked, this, [this] {
        paging_.forward();
        refreshChevrons();
    });

    paging_.setScrollHandler([this](int index, bool animated) { scrollToCard(index, animated); });
    if (layout_) {
        connect(layout_, &FloatingCollectionLayout::changed, this, [this] {
            paging_.setMaxLength(layout_->maxLength());
            layoutStrip();
        });
    }
    layoutStrip();
}

QAbstractButton* FloatingCarousel::makeChevron(const QString& symbol, const QString& help)
{
    QAbstractButton* chevron = PanelDecoration::roundControl(symbol, help, this);
    chevron->setParent(this);
    // The round controls of the look carry their own shadow effect; only a plain control is
    // dimmed through an opacity effect, so as not to take that shadow away.
    if (!chevron->graphicsEffect())
        chevron->setGraphicsEffect(new QGraphicsOpacityEffect(chevron));
    return chevron;
}

void FloatingCarousel::setResetToken(const QVariant& token)
{
    if (token == resetToken_)
        return;
    resetToken_ = token;
    paging_.reset();
    refreshChevrons();
}

void FloatingCarousel::setIds(QStringList ids)
{
    paging_.setIds(std::move(ids));
    layoutStrip();
}

QWidget* FloatingCarousel::card(int index) const
{
    if (index < 0 || index >= paging_.ids().size())
        return nullptr;
    const auto it = built_.constFind(paging_.ids().at(index));
    return it != built_.constEnd() && it->index == index ? it->card : nullptr;
}

QRect FloatingCarousel::layoutBox() const
{
    // Centred in whatever room the carousel is given.
    QRect box(QPoint(0, 0), sizeHint() - QSize(2 * margin, 2 * margin));
    box.moveCenter(rect().center());
    return box;
}

QSize FloatingCarousel::sizeHint() const
{
    const CarouselMeasures& m = paging_.measures();
    const int thickness = qRound(horizontal_ ? cardSize_.height() : cardSize_.width());
    int along = qRound(qMax<qreal>(m.visibleLength, 0));
    int across = thickness;
    if (m.overflows) {
        along += 2 * (chevronSize + chevronSpacing);
        across = qMax(across, chevronSize);
    }
    along += 2 * margin;
    across += 2 * margin;
    return horizontal_ ? QSize(along, across) : QSize(across, along);
}

QRect FloatingCarousel::slotRect(int index) const
{
    const QSize card = cardSize_.toSize();
    const int at = margin + offsetOf(index);
    return horizontal_ ? QRect(QPoint(at, margin), card) : QRect(QPoint(margin, at), card);
}

void FloatingCarousel::layoutStrip()
{
    const CarouselMeasures& m = paging_.measures();
    const QSize card = cardSize_.toSize();
    const int total = qRound(qMax<qreal>(m.total, 0));
    const int thickness = horizontal_ ? card.height() : card.width();
    content_->resize(horizontal_ ? QSize(total + 2 * margin, thickness + 2 * margin)
                                 : QSize(thickness + 2 * margin, total + 2 * margin));
    // Cards whose ids left the list go; the others stay built and move to their new places.
    IdFinder finder(paging_.ids());
    for (auto it = built_.begin(); it != built_.end();) {
        const int position = finder.find(it.key(), it->index);
        if (position < 0) {
            delete it->card;
            it = built_.erase(it);
        } else {
            it->index = position;
            it->stale = true;
            it->card->setGeometry(slotRect(position));
            ++it;
        }
    }
    updateGeometry();
    relayout();
    refreshChevrons();
    buildVisibleCards();
}

void FloatingCarousel::relayout()
{
    const CarouselMeasures& m = paging_.measures();
    const QRect box = layoutBox();
    const int visible = qRound(qMax<qreal>(m.visibleLength, 0));
    const int thickness = qRound(horizontal_ ? cardSize_.height() : cardSize_.width());
    const int boxAcross = horizontal_ ? box.height() : box.width();
    const int lead = m.overflows ? chevronSize + chevronSpacing : 0;

    const auto place = [this, &box](int along, int across, int length, int breadth) {
        return horizontal_ ? QRect(box.left() + along, box.top() + across, length, breadth)
                           : QRect(box.left() + across, box.top() + along, breadth, length);
    };
    const QRect stripRect = place(lead, (boxAcross - thickness) / 2, visible, thickness);
    stripBox_->setGeometry(stripRect);
    strip_->setGeometry(stripRect.adjusted(-margin, -margin, margin, margin));

    back_->setVisible(m.overflows);
    forward_->setVisible(m.overflows);
    if (m.overflows) {
        const int chevronAcross = (boxAcross - chevronSize) / 2;
        back_->setGeometry(place(0, chevronAcross, chevronSize, chevronSize));
        forward_->setGeometry(
            place(lead + visible + chevronSpacing, chevronAcross, chevronSize, chevronSize));
        // The strip overhangs into the gaps; the chevrons stay above it and take their clicks.
        back_->raise();
        forward_->raise();
    }
    reportStripFrame();
}

void FloatingCarousel::refreshChevrons()
{
    const auto apply = [](QAbstractButton* chevron, bool enabled) {
        chevron->setEnabled(enabled);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(chevron->graphicsEffect()))
            effect->setOpacity(enabled ? 1.0 : disabledChevronOpacity);
    };
    apply(back_, paging_.backEnabled());
    apply(forward_, paging_.forwardEnabled());
}

int FloatingCarousel::offsetOf(int index) const
{
    const qreal extent = horizontal_ ? cardSize_.width() : cardSize_.height();
    return qRound(index * (extent + CarouselMeasures::spacing));
}

int FloatingCarousel::indexAtOffset(int offset) const
{
    const qreal step =
        (horizontal_ ? cardSize_.width() : cardSize_.height()) + CarouselMeasures::spacing;
    const int last = int(paging_.ids().size()) - 1;
    return std::clamp(int(std::lround(offset / step)), 0, qMax(last, 0));
}

int FloatingCarousel::scrollValue() const
{
    return horizontal_ ? strip_->horizontalScrollBar()->value()
                       : strip_->verticalScrollBar()->value();
}

void FloatingCarousel::setScrollValue(int value)
{
    (horizontal_ ? strip_->horizontalScrollBar() : strip_->verticalScrollBar())->setValue(value);
}

void FloatingCarousel::buildVisibleCards()
{
    const CarouselMeasures& m = paging_.measures();
    const QStringList& ids = paging_.ids();
    if (ids.isEmpty() || !cardBuilder_)
        return;
    // Cards are placed when they come within a page of the visible part of the strip; those
    // further than two pages away are let go, so a long list costs only the cards near view.
    const int first = indexAtOffset(scrollValue());
    const int from = qMax(0, first - m.pageSize);
    const int to = qMin(int(ids.size()) - 1, first + 2 * m.pageSize);
    const int keepFrom = qMax(0, first - 2 * m.pageSize);
    const int keepTo = first + 3 * m.pageSize;
    for (auto it = built_.begin(); it != built_.end();) {
        if (it->index < keepFrom || it->index > keepTo) {
            delete it->card;
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = from; i <= to; ++i) {
        const QString& id = ids.at(i);
        auto found = built_.find(id);
        if (found != built_.end() && found->index == i && !found->stale)
            continue;
        QWidget* card = found != built_.end() ? found->card : nullptr;
        if (!card) {
            card = cardBuilder_(i);
            if (!card)
                continue; // a position may give no card
            card->setParent(content_);
        } else {
            // The card of a file that others came before is this position's card now, and
            // that position's only.
            if (found->index != i)
                PanelDecoration::dropTestFrame(card, testPrefix_ + QStringLiteral(".card.") +
                                                         QString::number(found->index));
            if (cardUpdater_)
                cardUpdater_(card, i);
        }
        built_.insert(id, Built{card, i, false});
        card->setGeometry(slotRect(i));
        PanelDecoration::testFrame(card,
                                   testPrefix_ + QStringLiteral(".card.") + QString::number(i));
        card->show();
    }
}

void FloatingCarousel::scrollToCard(int index, bool animated)
{
    QScrollBar* bar = horizontal_ ? strip_->horizontalScrollBar() : strip_->verticalScrollBar();
    const int target = qMin(offsetOf(index), bar->maximum());
    const bool wasAnimating = animation_ != nullptr;
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    if (!animated) {
        scrollingItself_ = true;
        setScrollValue(target);
        scrollingItself_ = false;
        if (wasAnimating)
            paging_.phaseChanged(CarouselScrollPhase::idle);
        refreshChevrons();
        return;
    }
    animation_ = new QPropertyAnimation(bar, "value", this);
    animation_->setDuration(pageAnimationMs);
    // A well-damped spring barely overshoots: an ease-out curve of the same length stands in.
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    animation_->setStartValue(bar->value());
    animation_->setEndValue(target);
    connect(animation_, &QPropertyAnimation::finished, this, &FloatingCarousel::animationEnded);
    scrollingItself_ = true;
    paging_.phaseChanged(CarouselScrollPhase::animating);
    animation_->start();
}

void FloatingCarousel::animationEnded()
{
    if (animation_) {
        animation_->deleteLater();
        animation_ = nullptr;
    }
    scrollingItself_ = false;
    if (!paging_.ids().isEmpty())
        paging_.positionChanged(paging_.ids().at(indexAtOffset(scrollValue())));
    // Idle may start the queued page at once, through scrollToCard.
    paging_.phaseChanged(CarouselScrollPhase::idle);
    refreshChevrons();
}

void FloatingCarousel::userScrolled()
{
    if (paging_.ids().isEmpty())
        return;
    // Each wheel or trackpad step is a whole interaction: it ends the click-driven paging and
    // leaves the strip at rest where the user put it.
    paging_.phaseChanged(CarouselScrollPhase::interacting);
    paging_.positionChanged(paging_.ids().at(indexAtOffset(scrollValue())));
    paging_.phaseChanged(CarouselScrollPhase::idle);
    refreshChevrons();
}

bool FloatingCarousel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == followedWindow_ && event->type() == QEvent::Move) {
        reportStripFrame();
        return false;
    }
    if (watched == strip_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (paging_.measures().overflows) {
            // The user takes over from a running page animation.
            if (animation_) {
                animation_->stop();
                animation_->deleteLater();
                animation_ = nullptr;
                scrollingItself_ = false;
            }
            const QPoint delta =
                wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
            // A plain wheel scrolls a row sideways too.
            const int step = horizontal_ ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
            setScrollValue(scrollValue() - step);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingCarousel::reportStripFrame()
{
    if (!isVisible())
        return;
    const QRectF frame(stripBox_->mapToGlobal(QPoint(0, 0)), QSizeF(stripBox_->size()));
    if (frame == lastStripFrame_)
        return;
    lastStripFrame_ = frame;
    emit stripFrameChanged(frame);
}

void FloatingCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void FloatingCarousel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    reportStripFrame();
}

void FloatingCarousel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The strip's frame is told in screen coordinates, so its panel moving moves it too.
    if (QWidget* top = window(); top != this && top != followedWindow_) {
        if (followedWindow_)
            followedWindow_->removeEventFilter(this);
        followedWindow_ = top;
        top->installEventFilter(this);
    }
    if (!shown_) {
        shown_ = true;
        paging_.shown();
    }
    relayout();
}
