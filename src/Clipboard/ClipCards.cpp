#include "Clipboard/ClipCards.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CardButton.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/ImageContentPreview.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

QString QuickPasteLabel::badgeText() const
{
    return kind == Kind::commandV ? QStringLiteral("Ctrl+V") : display;
}

QString QuickPasteLabel::toolTip() const
{
    if (kind == Kind::commandV)
        return QStringLiteral("On the clipboard now: Ctrl+V pastes this");
    return QStringLiteral("Quick Paste: press ") + display +
           QStringLiteral(" anywhere to paste this");
}

QString QuickPasteLabel::accessibilitySuffix() const
{
    if (kind == Kind::commandV)
        return QStringLiteral(", on the clipboard now: Ctrl+V pastes it");
    return QStringLiteral(", Quick Paste ") + spoken;
}

namespace ClipCardTexts {

namespace {
QString ago(qint64 count, const char* unit)
{
    const QString name = QString::fromLatin1(unit) + (count == 1 ? "" : "s");
    return QString::number(count) + u' ' + name + QStringLiteral(" ago");
}
} // namespace

QString relativeDate(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = date.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("now");
    if (seconds < 3600)
        return ago(seconds / 60, "minute");
    if (seconds < 86400)
        return ago(seconds / 3600, "hour");
    const qint64 days = seconds / 86400;
    if (days == 1)
        return QStringLiteral("yesterday");
    if (days < 7)
        return ago(days, "day");
    if (days < 14)
        return QStringLiteral("last week");
    if (days < 30)
        return ago(days / 7, "week");
    if (days < 60)
        return QStringLiteral("last month");
    if (days < 365)
        return ago(days / 30, "month");
    if (days < 730)
        return QStringLiteral("last year");
    return ago(days / 365, "year");
}

QString uuidString(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString kindSymbol(ClipKind kind)
{
    switch (kind) {
    case ClipKind::text:
        return QStringLiteral("text.alignleft");
    case ClipKind::image:
        return QStringLiteral("photo");
    case ClipKind::gif:
        return QStringLiteral("sparkles.rectangle.stack");
    case ClipKind::richText:
        return QStringLiteral("textformat");
    }
    return {};
}

QString accessibilityText(const ClipItem& item)
{
    switch (item.kind()) {
    case ClipKind::image:
        return QStringLiteral("Image");
    case ClipKind::gif:
        return QStringLiteral("GIF");
    case ClipKind::text:
    case ClipKind::richText:
        break;
    }
    return ClipText::displayPrefix(item.text());
}

} // namespace ClipCardTexts

namespace {

// A label that shows at most `lines` lines of wrapped text. Only the start of a long text is
// laid out: a copy of megabytes on one line would otherwise be wrapped whole.
QLabel* textLabel(const QString& text, int lines, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setText(ClipText::displayPrefix(text, ClipText::displayCharacters, lines));
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
    return label;
}

bool sameLabel(const std::optional<QuickPasteLabel>& a, const std::optional<QuickPasteLabel>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->kind == b->kind && a->display == b->display && a->spoken == b->spoken;
}

// Delivers the paints Qt queued for a later turn when `widget` or a widget inside it was shown.
void paintShownNow(QWidget* widget)
{
    QCoreApplication::sendPostedEvents(widget, QEvent::UpdateLater);
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    for (QWidget* child : inside)
        QCoreApplication::sendPostedEvents(child, QEvent::UpdateLater);
}

} // namespace

ClipCard::ClipCard(ClipItemPtr item, std::optional<QuickPasteLabel> quickPaste, bool selected,
                   ClipActions actions, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), selected_(selected), actions_(std::move(actions))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(rowSpacing);
    content_ = makeContent();
    if (content_)
        column->addWidget(content_);

    footer_ = new QWidget(this);
    footerRow_ = new QHBoxLayout(footer_);
    footerRow_->setContentsMargins(0, 0, 0, 0);
    footerRow_->setSpacing(6);
    kind_ = PanelDecoration::secondaryGlyphLabel(ClipCardTexts::kindSymbol(item_->kind()),
                                                 QSize(11, 11), footer_);
    footerRow_->addWidget(kind_);
    age_ = LookHelpers::caption(footer_);
    refreshAge(Platform::clock().now());
    footerRow_->addWidget(age_);
    footerRow_->addStretch(1);
    // The item at the time of the click: a card may show another item since it was made. A
    // copy, as the action may give the card another one.
    copy_ = new CardButton(
        QStringLiteral("doc.on.doc"), QStringLiteral("Copy"),
        [this] {
            const ClipItemPtr card = item_;
            actions_.use(card, false);
        },
        footer_);
    save_ = new CardButton(
        QStringLiteral("text.badge.plus"), QStringLiteral("Save to Kavo List"),
        [this] {
            const ClipItemPtr card = item_;
            actions_.save(card);
        },
        footer_);
    delete_ = new CardButton(
        QStringLiteral("trash"), QStringLiteral("Delete from Clipboard History"),
        [this] {
            const ClipItemPtr card = item_;
            actions_.remove(card);
        },
        footer_);
    footerRow_->addWidget(copy_);
    footerRow_->addWidget(save_);
    footerRow_->addWidget(delete_);
    column->addWidget(footer_);
    setAccessibleDescription(QStringLiteral("Pastes it where you were typing"));
    floatingHitRegion(this, cornerRadius);
    setQuickPaste(quickPaste);
    setAccessibleName(accessibleLabel());
    refreshFooter();
}

void ClipCard::showItem(ClipItemPtr item, const std::optional<QuickPasteLabel>& quickPaste,
                        bool selected)
{
    const ClipKind before = item_->kind();
    item_ = std::move(item);
    // The badge's test frame names the item it was made for.
    delete badge_;
    badge_ = nullptr;
    quickPaste_.reset();
    if (item_->kind() != before)
        PanelDecoration::setGlyphSymbol(kind_, ClipCardTexts::kindSymbol(item_->kind()));
    if (item_->kind() == ClipKind::text && before == ClipKind::text && content_) {
        static_cast<QLabel*>(content_)->setText(
            ClipText::displayPrefix(item_->text(), ClipText::displayCharacters, maxTextLines));
    } else if (const auto text =
                   item_->kind() == ClipKind::richText && qobject_cast<RichTextPreview*>(content_)
                       ? richPreview()
                       : nullptr) {
        // A preview already polished and placed lays out only the new text: a new one would
        // be built, then rebuilt for the card's font and palette when it first shows.
        static_cast<RichTextPreview*>(content_)->setText(*text);
    } else {
        delete content_;
        content_ = makeContent();
        if (content_)
            static_cast<QVBoxLayout*>(layout())->insertWidget(0, content_);
    }
    refreshAge(Platform::clock().now());
    selected_ = selected;
    hovering_ = false;
    setQuickPaste(quickPaste);
    setAccessibleName(accessibleLabel());
    refreshFooter();
    update();
}

void ClipCard::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    refreshFooter();
    update();
}

void ClipCard::setQuickPaste(const std::optional<QuickPasteLabel>& quickPaste)
{
    if (sameLabel(quickPaste, quickPaste_))
        return;
    quickPaste_ = quickPaste;
    if (!quickPaste_) {
        delete badge_;
        badge_ = nullptr;
    } else {
        if (!badge_) {
            badge_ = new QLabel(footer_);
            QFont font = badge_->font();
            font.setPointSize(10);
            font.setWeight(QFont::Medium);
            badge_->setFont(font);
            badge_->setForegroundRole(QPalette::PlaceholderText);
            // The style's border already stands 1 px off the text above and below: more would
            // make the hint as tall as a line of the card's own text.
            badge_->setContentsMargins(6, 0, 6, 0);
            badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            badge_->setStyleSheet(QStringLiteral(
                "QLabel { border: 0.6px solid rgba(128,128,128,90); border-radius: 8px; }"));
            floatingTestFrame(badge_, QStringLiteral("clipboard.quickPaste.") +
                                          ClipCardTexts::uuidString(item_->uuid()));
            footerRow_->addWidget(badge_);
            // Now, not on a later turn, so a card already shown has it in its next paint.
            badge_->show();
        }
        badge_->setText(quickPaste_->badgeText());
        badge_->setToolTip(quickPaste_->toolTip());
    }
    setAccessibleName(accessibleLabel());
}

void ClipCard::setPosition(std::optional<int> position)
{
    if (!position) {
        delete positionFrame_;
        positionFrame_ = nullptr;
        return;
    }
    const QString name = QStringLiteral("clipboard.card.") + QString::number(*position);
    if (positionFrame_ && positionFrame_->name() == name)
        return;
    delete positionFrame_;
    positionFrame_ = floatingTestFrame(this, name);
}

void ClipCard::refreshAge(const QDateTime& now)
{
    const QString age = ClipCardTexts::relativeDate(item_->createdAt(), now);
    if (age_->text() != age)
        age_->setText(age);
}

QWidget* ClipCard::makeContent()
{
    const QString key = ClipCardTexts::uuidString(item_->uuid());
    switch (item_->kind()) {
    case ClipKind::text: {
        QLabel* label = textLabel(item_->text(), maxTextLines, this);
        return label;
    }
    case ClipKind::richText: {
        if (const auto text = richPreview())
            return new RichTextPreview(*text, maxTextLines, this);
        return textLabel(item_->text(), maxTextLines, this);
    }
    case ClipKind::image:
    case ClipKind::gif: {
        const auto data = item_->imageData();
        if (!data)
            return nullptr;
        return new ImageContentPreview(*data, key, item_->kind() == ClipKind::gif, QSizeF(340, 220),
                                       this);
    }
    }
    return nullptr;
}

std::shared_ptr<const Platform::AttributedText> ClipCard::richPreview() const
{
    const auto rich = item_->richTextData();
    if (!rich)
        return nullptr;
    // The card shows at most its lines' worth of characters: a large copy is read only that
    // far.
    const qsizetype shown = qsizetype(maxTextLines) * RichTextPreview::maxLineLength;
    return ContentPreviewCache::attributed(*rich, ClipCardTexts::uuidString(item_->uuid()), shown);
}

QString ClipCard::accessibleLabel() const
{
    QString label = ClipCardTexts::accessibilityText(*item_);
    if (quickPaste_)
        label += quickPaste_->accessibilitySuffix();
    return label;
}

void ClipCard::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    refreshFooter();
    update();
}

void ClipCard::refreshFooter()
{
    // The buttons dim themselves: an opacity effect on the footer would sit inside the floating
    // surface's shadow effect, which Qt cannot paint, and the footer would not show at all.
    for (CardButton* button : {copy_, save_, delete_})
        button->setOpacity(footerOpacity());
    // The save button of the card in focus is found under one fixed name.
    const QString name = hovering_ || selected_ ? QStringLiteral("clipboard.save.focused")
                                                : QStringLiteral("clipboard.save.") +
                                                      ClipCardTexts::uuidString(item_->uuid());
    if (!saveFrame_ || saveFrame_->name() != name) {
        delete saveFrame_;
        saveFrame_ = floatingTestFrame(save_, name);
    }
}

void paintCollectionCardFace(QWidget& card, bool hovering, bool selected, double cornerRadius)
{
    QColor fill = card.palette().color(QPalette::WindowText);
    fill.setAlphaF(hovering ? 0.08 : 0.045);
    QColor stroke = selected ? FloatingEnvironment::toolTheme(&card).accent() : QColor(Qt::white);
    if (!selected)
        stroke.setAlphaF(0.08);
    const double border = selected ? 1.5 : 0.6;
    const QSize size = card.size();
    const qreal ratio = card.devicePixelRatioF();
    // Cards of one height share one face: filling and stroking a smooth rounded outline for
    // every card at every paint was a good part of the frame after a search key.
    const QString key = QStringLiteral("tolvane.cardFace/%1x%2@%3/%4/%5/%6/%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(fill.rgba(), 0, 16)
                            .arg(stroke.rgba(), 0, 16)
                            .arg(border)
                            .arg(cornerRadius);
    QPixmap face;
    if (!QPixmapCache::find(key, &face)) {
        face = QPixmap(QSizeF(QSizeF(size) * ratio).toSize());
        face.setDevicePixelRatio(ratio);
        face.fill(Qt::transparent);
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outline = QRectF(QPointF(0, 0), QSizeF(size))
                                   .adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QPainterPath path;
        path.addRoundedRect(outline, cornerRadius, cornerRadius);
        painter.fillPath(path, fill);
        painter.setPen(QPen(stroke, border));
        painter.drawPath(path);
        painter.end();
        QPixmapCache::insert(key, face);
    }
    QPainter painter(&card);
    painter.drawPixmap(QPointF(0, 0), face);
}

void ClipCard::paintEvent(QPaintEvent*)
{
    paintCollectionCardFace(*this, hovering_, selected_, cornerRadius);
}

void ClipCard::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void ClipCard::leaveEvent(QEvent* event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void ClipCard::mousePressEvent(QMouseEvent* event)
{
    // Taking the press is what brings the release, and with it the click, to the card.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ClipCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        actions_.use(item_, true);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ClipCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const ClipItemPtr card = item_;
    const ClipActions actions = actions_;
    menu.addAction(QStringLiteral("Paste"), [actions, card] { actions.use(card, true); });
    menu.addAction(QStringLiteral("Copy"), [actions, card] { actions.use(card, false); });
    menu.addAction(QStringLiteral("Save to Kavo List"), [actions, card] { actions.save(card); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete"), [actions, card] { actions.remove(card); });
    menu.exec(event->globalPos());
}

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
    place(0);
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
    const int height = cards_.isEmpty() ? 0 : y - spacing;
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
    if (cards_.size() != before)
        place(before);
}

void ClipList::buildNearTheEnd()
{
    if (!scrolls_ || cards_.size() == items_.size())
        return;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // Less than one list height left below the visible part: the next list height of cards.
    if (bar->maximum() - bar->value() < cap_)
        buildThrough(int(cards_.size()) - 1);
}
