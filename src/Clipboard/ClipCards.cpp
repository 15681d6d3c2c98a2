#include "Clipboard/ClipCards.h"

#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Pieces/CardButton.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/FloatingContentPreview.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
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
        return QStringLiteral(", on the clipboard, Control V");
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
    return item.text();
}

} // namespace ClipCardTexts

namespace {

// A label that shows at most `lines` lines of wrapped text.
QLabel* textLabel(const QString& text, int lines, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QStringList all = text.split(u'\n');
    label->setText(all.size() > lines ? all.mid(0, lines).join(u'\n') : text);
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
    return label;
}

} // namespace

ClipCard::ClipCard(ClipItemPtr item, std::optional<QuickPasteLabel> quickPaste, bool selected,
                   ClipActions actions, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), quickPaste_(std::move(quickPaste)),
      selected_(selected), actions_(std::move(actions))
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
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    auto* kind = new QLabel(footer_);
    kind->setPixmap(Platform::symbolPixmap(ClipCardTexts::kindSymbol(item_->kind()), QSize(11, 11),
                                           secondary, devicePixelRatioF()));
    row->addWidget(kind);
    auto* age = new QLabel(ClipCardTexts::relativeDate(item_->createdAt(), Platform::clock().now()),
                           footer_);
    QFont small = age->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    age->setFont(small);
    age->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(age);
    row->addStretch(1);
    const ClipItemPtr card = item_;
    copy_ = new CardButton(
        QStringLiteral("doc.on.doc"), QStringLiteral("Copy"),
        [this, card] { actions_.use(card, false); }, footer_);
    save_ = new CardButton(
        QStringLiteral("text.badge.plus"), QStringLiteral("Save to Kavo List"),
        [this, card] { actions_.save(card); }, footer_);
    delete_ = new CardButton(
        QStringLiteral("trash"), QStringLiteral("Delete from Clipboard History"),
        [this, card] { actions_.remove(card); }, footer_);
    row->addWidget(copy_);
    row->addWidget(save_);
    row->addWidget(delete_);
    if (quickPaste_) {
        badge_ = new QLabel(quickPaste_->badgeText(), footer_);
        QFont font = badge_->font();
        font.setPointSize(10);
        font.setWeight(QFont::Medium);
        badge_->setFont(font);
        badge_->setForegroundRole(QPalette::PlaceholderText);
        badge_->setContentsMargins(6, 1, 6, 1);
        badge_->setToolTip(quickPaste_->toolTip());
        badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        badge_->setStyleSheet(QStringLiteral(
            "QLabel { border: 0.6px solid rgba(128,128,128,90); border-radius: 8px; }"));
        floatingTestFrame(badge_, QStringLiteral("clipboard.quickPaste.") +
                                      ClipCardTexts::uuidString(item_->uuid()));
        row->addWidget(badge_);
    }
    column->addWidget(footer_);
    setAccessibleName(accessibleLabel());
    setAccessibleDescription(QStringLiteral("Pastes it where you were typing"));
    floatingHitRegion(this, cornerRadius);
    refreshFooter();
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
        if (const auto rich = item_->richTextData()) {
            // The card shows at most its lines' worth of characters: a large copy is read
            // only that far.
            const qsizetype shown = qsizetype(maxTextLines) * RichTextPreview::maxLineLength;
            if (const auto text = ContentPreviewCache::attributed(*rich, key, shown))
                return new RichTextPreview(*text, maxTextLines, this);
        }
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
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = card.palette().color(QPalette::WindowText);
    fill.setAlphaF(hovering ? 0.08 : 0.045);
    const double border = selected ? 1.5 : 0.6;
    const QRectF outline =
        QRectF(card.rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(outline, cornerRadius, cornerRadius);
    painter.fillPath(path, fill);
    QColor stroke = selected ? FloatingEnvironment::toolTheme(&card).accent() : QColor(Qt::white);
    if (!selected)
        stroke.setAlphaF(0.08);
    painter.setPen(QPen(stroke, border));
    painter.drawPath(path);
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

double ClipList::heightCap(std::optional<double> visibleHeight)
{
    if (!visibleHeight)
        return noScreenCap;
    return std::max(260.0, std::min(0.62 * *visibleHeight, 640.0));
}

ClipList::ClipList(QList<ClipItemPtr> items, QHash<QUuid, QuickPasteLabel> quickPaste,
                   std::optional<int> selected, ClipActions actions, int width, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), quickPaste_(std::move(quickPaste)),
      selected_(selected), actions_(std::move(actions))
{
    std::optional<double> visible;
    if (const auto screen = FloatingToolSettings::screenWithPointer())
        visible = screen->visibleFrame.height;
    cap_ = heightCap(visible);

    column_ = new QWidget;
    stack_ = new QVBoxLayout(column_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(spacing);
    column_->setFixedWidth(width);
    // Two list heights of cards (and the selected one): enough to show and to start scrolling.
    buildMore(0, 2 * cap_);
    if (selected_)
        buildMore(*selected_, cap_);
    const int natural = column_->sizeHint().height();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (items_.size() < alwaysScrollsFrom && cards_.size() == items_.size() && natural <= cap_) {
        column_->setParent(this);
        layout->addWidget(column_);
        setFixedSize(width, natural);
    } else {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setAttribute(Qt::WA_TranslucentBackground);
        scroll_->viewport()->setAutoFillBackground(false);
        column_->setAutoFillBackground(false);
        const int bar = scroll_->verticalScrollBar()->sizeHint().width();
        column_->setFixedWidth(width - bar);
        scroll_->setWidget(column_);
        scroll_->setWidgetResizable(false);
        floatingScrollClip(scroll_->viewport());
        layout->addWidget(scroll_);
        setFixedSize(width, int(cap_));
        column_->adjustSize();
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &ClipList::buildNearTheEnd);
        if (selected_ && *selected_ >= 0 && *selected_ < cards_.size())
            scroll_->ensureWidgetVisible(cards_[*selected_], 0, 0);
    }
}

void ClipList::buildMore(int index, double reach)
{
    double below = 0;
    for (int i = 0; i < cards_.size(); ++i) {
        if (i > index)
            below += cards_[i]->sizeHint().height() + spacing;
    }
    while (cards_.size() < items_.size() && (cards_.size() <= index || below < reach)) {
        const int i = int(cards_.size());
        const ClipItemPtr& item = items_[i];
        std::optional<QuickPasteLabel> label;
        if (const auto it = quickPaste_.constFind(item->uuid()); it != quickPaste_.constEnd())
            label = *it;
        auto* card = new ClipCard(item, label, selected_ && *selected_ == i, actions_, column_);
        floatingTestFrame(card, QStringLiteral("clipboard.card.") + QString::number(i));
        stack_->addWidget(card);
        // Shown now, not on a later turn, so the column's size counts it at once.
        if (column_->isVisible())
            card->show();
        cards_.append(card);
        const double height = card->sizeHint().height() + spacing;
        if (i > index)
            below += height;
    }
}

void ClipList::buildThrough(int index)
{
    if (index < 0)
        return;
    const qsizetype before = cards_.size();
    buildMore(std::min(index, int(items_.size()) - 1), cap_);
    if (cards_.size() != before && scroll_)
        column_->adjustSize();
}

void ClipList::buildNearTheEnd()
{
    if (!scroll_ || cards_.size() == items_.size())
        return;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // Less than one list height left below the visible part: the next list height of cards.
    if (bar->maximum() - bar->value() < cap_)
        buildThrough(int(cards_.size()) - 1);
}
