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
    } else if (item_->kind() == ClipKind::richText) {
        const auto text = richPreviewNow();
        if (auto* preview = qobject_cast<RichTextPreview*>(content_); preview && text) {
            // A preview already polished and placed lays out only the new text: a new one
            // would be built, then rebuilt for the card's font and palette when it first shows.
            preview->setText(*text);
        } else {
            replaceContent(richContent(text));
        }
    } else {
        replaceContent(makeContent());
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
    case ClipKind::richText:
        return richContent(richPreviewNow());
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

QWidget* ClipCard::richContent(const std::shared_ptr<const Platform::AttributedText>& text)
{
    if (text)
        return new RichTextPreview(*text, maxTextLines, this);
    return textLabel(item_->text(), maxTextLines, this);
}

void ClipCard::replaceContent(QWidget* content)
{
    delete content_;
    content_ = content;
    if (!content_)
        return;
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, content_);
    // Shown and placed now, not on a later turn, so the card's next paint has it.
    if (isVisible())
        content_->show();
    layout()->activate();
}

std::shared_ptr<const Platform::AttributedText> ClipCard::richPreviewNow()
{
    const auto rich = item_->richTextData();
    if (!rich)
        return nullptr;
    const QString key = ClipCardTexts::uuidString(item_->uuid());
    // The card shows no more characters than a plain card does, far more than its lines hold:
    // a large copy is read, and laid out, only that far.
    const qsizetype shown = ClipText::displayCharacters;
    if (const auto text = ContentPreviewCache::cachedAttributed(key, shown))
        return text;
    if (rich->size() <= readAtOnceBytes)
        return ContentPreviewCache::attributed(*rich, key, shown);
    // Reading a copy of thousands of runs held the open window for a few frames.
    ContentPreviewCache::attributedLater(
        *rich, key, shown, this,
        [this, uuid = item_->uuid()](std::shared_ptr<const Platform::AttributedText> text) {
            // The card may show another item by now, or this one's preview already.
            if (!text || item_->uuid() != uuid || item_->kind() != ClipKind::richText ||
                qobject_cast<RichTextPreview*>(content_))
                return;
            replaceContent(richContent(text));
            emit previewChanged();
        });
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
