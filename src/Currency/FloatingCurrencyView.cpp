#include "Currency/FloatingCurrencyView.h"

#include "Currency/AmountField.h"
#include "Currency/CurrencyModel.h"
#include "Currency/FloatingCurrencyState.h"
#include "CurrencyKit/CurrencyAmounts.h"
#include "CurrencyKit/CurrencyCatalog.h"
#include "Floating/Look/DragPlate.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace CurrencyKit;

namespace {

QFont sized(const QWidget* widget, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QString colorCss(const QColor& color)
{
    return QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb));
}

// In the secondary label colour, drawn again when the appearance changes.
QLabel* symbolLabel(const QString& symbol, int size, QWidget* parent)
{
    auto* label = PanelDecoration::secondaryGlyphLabel(symbol, QSize(size, size), parent);
    label->setFixedSize(size, size);
    return label;
}

bool isCopyKey(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::ControlModifier) &&
           !(event.modifiers() & (Qt::AltModifier | Qt::ShiftModifier)) && event.key() == Qt::Key_C;
}

} // namespace

// CurrencyCard

CurrencyCard::CurrencyCard(const QString& code, bool active, QWidget* parent)
    : QWidget(parent), code_(code), active_(active)
{
    setFixedHeight(height);
    const auto currency = CurrencyCatalog::find(CurrencyCatalog::all(true), code);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    flag_ = new QLabel(currency ? currency->flag : QStringLiteral("\U0001F3F3\uFE0F"), this);
    flag_->setFont(sized(this, 28));
    row->addWidget(flag_);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    name_ = new QLabel(currency ? currency->name : code, this);
    name_->setFont(sized(this, 13, QFont::DemiBold));
    rate_ = new QLabel(code, this);
    rate_->setFont(sized(this, 11));
    names->addWidget(name_);
    names->addWidget(rate_);
    row->addLayout(names);
    row->addStretch(1);
    if (active) {
        field_ = new AmountField(this);
        field_->setPlaceholderText(QStringLiteral("Amount"));
        field_->setFrame(false);
        field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field_->setFont(sized(this, 22, QFont::Medium));
        field_->setMaximumWidth(140);
        field_->setAccessibleName(code + QStringLiteral(" amount"));
        row->addWidget(field_);
        setToolTip(QStringLiteral("Type an amount"));
    } else {
        amount_ = new QLabel(this);
        amount_->setFont(sized(this, 22));
        amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount_);
        setToolTip(QStringLiteral("Click to convert from ") + code);
    }
    floatingSurface(this, 18, active ? 0.55 : 0.4);
    recolour();
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, &CurrencyCard::recolour);
}

void CurrencyCard::recolour()
{
    // The cards sit in a scroll area with a style sheet of its own, so the panel's palette of
    // the appearance never reaches them: each text gets its colour here, and again when the
    // desktop's appearance changes.
    const auto appearance = FloatingEnvironment::colorAppearance(this);
    const QColor primary = FloatingStyle::primaryLabel().resolve(appearance);
    name_->setStyleSheet(colorCss(primary));
    rate_->setStyleSheet(colorCss(FloatingStyle::secondaryLabel().resolve(appearance)));
    if (field_)
        field_->setStyleSheet(
            QStringLiteral("QLineEdit { background: transparent; %1 }").arg(colorCss(primary)));
    if (amount_) {
        QColor ink = primary;
        ink.setAlphaF(ink.alphaF() * 0.75f);
        amount_->setStyleSheet(colorCss(ink));
    }
}

void CurrencyCard::setTexts(const QString& amount, const std::optional<QString>& rate)
{
    if (amount_)
        amount_->setText(amount);
    rate_->setText(rate.value_or(code_));
    if (!active_)
        setAccessibleName(name_->text() + QStringLiteral(", ") + rate_->text() +
                          (amount.isEmpty() ? QString() : QStringLiteral(", ") + amount));
}

QString CurrencyCard::flagText() const
{
    return flag_->text();
}

QString CurrencyCard::nameText() const
{
    return name_->text();
}

QString CurrencyCard::rateLineText() const
{
    return rate_->text();
}

QString CurrencyCard::amountText() const
{
    return field_ ? field_->text() : amount_->text();
}

QMenu* CurrencyCard::makeContextMenu()
{
    auto* menu = new QMenu(this);
    QAction* copy =
        menu->addAction(QIcon(Platform::symbolPixmap(QStringLiteral("doc.on.doc"), QSize(14, 14),
                                                     palette().color(QPalette::Text))),
                        QStringLiteral("Copy Amount"));
    connect(copy, &QAction::triggered, this, [this] { emit copyAmountRequested(code_); });
    return menu;
}

void CurrencyCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressAt_ = event->position().toPoint();
    pressed_ = true;
    moved_ = false;
    // The whole active card is the amount's: a click on its flag or its name gives the field the
    // keyboard as a click on the number does.
    if (field_ && !field_->hasFocus())
        field_->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void CurrencyCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || moved_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressAt_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // A drag on any card moves the panel.
    moved_ = true;
    QWidget* top = window();
    if (top->windowHandle())
        top->windowHandle()->startSystemMove();
}

void CurrencyCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed_ && !moved_ && !active_)
        emit activated(code_);
    pressed_ = false;
}

void CurrencyCard::contextMenuEvent(QContextMenuEvent* event)
{
    if (active_)
        return;
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    // The end-to-end run waits for the menu before it picks its item.
    if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
        Platform::process().writeStandardError("FLOATDIAG Currency menu shown for " +
                                               code_.toUtf8() + '\n');
}

void CurrencyCard::paintEvent(QPaintEvent*)
{
    if (!active_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = FloatingEnvironment::toolTheme(this).accent();
    accent.setAlphaF(0.85f);
    painter.setPen(QPen(accent, 1.5));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 17.25, 17.25);
}

// FloatingCurrencyView

FloatingCurrencyView::FloatingCurrencyView(CurrencyModel& model, FloatingCurrencyState& state,
                                           QWidget* parent)
    : QWidget(parent), model_(model), state_(state)
{
    setObjectName(QStringLiteral("currency.floating"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Header.
    auto* header = new QWidget(this);
    new FloatingWindowDrag(header);
    floatingDragAreaHitRegion(header);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    auto* capsule = new QWidget(header);
    capsule->setFixedHeight(30);
    capsule->setToolTip(QStringLiteral("Drag to move"));
    auto* capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(14, 0, 14, 0);
    capsuleRow->setSpacing(6);
    capsuleRow->addWidget(symbolLabel(QStringLiteral("dollarsign.arrow.circlepath"), 14, capsule));
    auto* title = new QLabel(QStringLiteral("Currency"), capsule);
    title->setFont(sized(this, 13, QFont::DemiBold));
    capsuleRow->addWidget(title);
    floatingTitleCapsuleDrag(capsule);
    floatingTitleCapsule(capsule, FloatingShape::capsule());
    floatingHitRegion(capsule, 15);
    applyFloatingShadow(capsule, 8, 3);
    headerRow->addWidget(capsule);
    headerRow->addStretch(1);
    headerRow->addWidget(new FloatingPositionControl(FloatingToolID::currency, header));
    headerRow->addWidget(new FloatingControl(
        QStringLiteral("gearshape"), QStringLiteral("Currency Settings"),
        [] { FloatingTools::openSettings(FloatingToolID::currency); }, header));
    headerRow->addWidget(new FloatingControl(
        QStringLiteral("xmark"), QStringLiteral("Close Currency (Esc)"),
        [] { FloatingTools::host(FloatingToolID::currency).close(); }, header));
    column->addWidget(header);

    // Body: the cards or the empty card.
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);

    // Rate strip.
    auto* strip = new QWidget(this);
    new FloatingWindowDrag(strip);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(14, 6, 14, 6);
    stripRow->setSpacing(8);
    // Both glyphs, one shown at a time: each is drawn again when the appearance changes.
    stripIcon_ = new QLabel(strip);
    stripIcon_->setFixedSize(12, 12);
    for (const QString& symbol : {QStringLiteral("clock"), QStringLiteral("wifi.slash")}) {
        QLabel* glyph = symbolLabel(symbol, 12, stripIcon_);
        glyph->setObjectName(symbol);
    }
    stripRow->addWidget(stripIcon_);
    stripText_ = new QLabel(strip);
    stripText_->setFont(sized(this, 11));
    stripText_->setWordWrap(true);
    stripRow->addWidget(stripText_, 1);
    // The title capsule and the strip let much of the desktop through, so their words take the
    // full text colour of the appearance, now and whenever the desktop's appearance changes.
    const auto recolour = [this, title] {
        const QString ink = colorCss(
            FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this)));
        title->setStyleSheet(ink);
        stripText_->setStyleSheet(ink);
    };
    recolour();
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, recolour);
    stripRow->addSpacing(4);
    refresh_ = new QToolButton(strip);
    refresh_->setFixedSize(24, 24);
    refresh_->setAutoRaise(true);
    refresh_->setFocusPolicy(Qt::NoFocus);
    refresh_->setToolTip(QStringLiteral("Refresh Rates Now"));
    refresh_->setAccessibleName(QStringLiteral("Refresh Rates Now"));
    // Drawn again when the appearance changes, as the strip's other glyphs are.
    PanelDecoration::followSecondaryGlyph(refresh_, QStringLiteral("arrow.clockwise"),
                                          QSize(14, 14));
    connect(refresh_, &QToolButton::clicked, this, [this] { model_.refresh(); });
    stripRow->addWidget(refresh_);
    floatingSurface(strip, 16, 0.35);
    column->addWidget(strip);

    toast_ = new QLabel(this);
    toast_->setObjectName(QStringLiteral("currency.toast"));
    toast_->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast_->setFont(sized(this, 11, QFont::Medium));
    toast_->setContentsMargins(10, 4, 10, 4);
    toast_->setStyleSheet(QStringLiteral("QLabel { background: rgba(250,250,252,0.92); color: "
                                         "rgba(0,0,0,0.85); border-radius: 10px; }"));
    toast_->hide();
    // Without a compositor the panel shows only its regions' shape, and the toast stands in the
    // panel's margin over the header: it is one of them while it shows (a radius past half its
    // height makes the region a capsule).
    floatingHitRegion(toast_, QWIDGETSIZE_MAX);
    floatingTestFrame(toast_, QStringLiteral("currency.toast"));
    toastTimer_.setSingleShot(true);
    connect(&toastTimer_, &QTimer::timeout, this, &FloatingCurrencyView::expireToast);

    connect(&model, &CurrencyModel::changed, this, &FloatingCurrencyView::rebuildCards);
    connect(&model, &CurrencyModel::watchlistChanged, this, &FloatingCurrencyView::rebuildCards);
    connect(&model, &CurrencyModel::tableChanged, this, &FloatingCurrencyView::refreshTexts);
    connect(&model, &CurrencyModel::refreshFinished, this, &FloatingCurrencyView::refreshTexts);
    connect(&state, &FloatingCurrencyState::changed, this, &FloatingCurrencyView::rebuildCards);
    rebuildCards();
}

QString FloatingCurrencyView::amountText(const QString& code) const
{
    return CurrencyAmounts::amountText(state_.activeAmount(), state_.activeCode(), code,
                                       model_.table());
}

std::optional<QString> FloatingCurrencyView::rateText(const QString& code) const
{
    return CurrencyAmounts::rateText(state_.activeCode(), code, model_.table());
}

void FloatingCurrencyView::activate(const QString& code)
{
    if (code == state_.activeCode())
        return;
    const QString shown = amountText(code);
    state_.setActiveCode(code);
    state_.setActiveAmount(CurrencyAmounts::activatedAmount(shown));
}

void FloatingCurrencyView::copy(const QString& text, const QString& code)
{
    if (text.isEmpty()) {
        showToast(CurrencyAmounts::refusedCopyReason(state_.activeAmount(), state_.activeCode(),
                                                     code, model_.table())
                      .value_or(QStringLiteral("Nothing to copy")));
        return;
    }
    Platform::PlainPasteboard::copy(text);
    showToast(QStringLiteral("Copied ") + text + QLatin1Char(' ') + code);
}

void FloatingCurrencyView::refusePaste()
{
    showToast(QStringLiteral("Nothing to paste"));
}

void FloatingCurrencyView::showToast(const QString& message)
{
    toastMessage_ = message;
    pending_.append({message, Platform::clock().monotonicMilliseconds() + toastMilliseconds});
    placeToast();
    toastTimer_.start(toastMilliseconds);
}

void FloatingCurrencyView::expireToast()
{
    const qint64 now = Platform::clock().monotonicMilliseconds();
    std::optional<qint64> next;
    for (qsizetype i = 0; i < pending_.size();) {
        if (pending_[i].dueAt <= now) {
            if (toastMessage_ == pending_[i].message)
                toastMessage_.reset();
            pending_.removeAt(i);
            continue;
        }
        next = next ? std::min(*next, pending_[i].dueAt) : pending_[i].dueAt;
        ++i;
    }
    if (next)
        toastTimer_.start(static_cast<int>(std::max<qint64>(0, *next - now)));
    placeToast();
}

bool FloatingCurrencyView::isStale() const
{
    const auto table = model_.table();
    if (!table)
        return false;
    return table->fetchedAt.secsTo(Platform::clock().now()) > CurrencyAmounts::staleAfterSeconds;
}

void FloatingCurrencyView::appeared()
{
    state_.setActiveCode(CurrencyAmounts::validActiveCode(state_.activeCode(), model_.watchlist()));
    if (!model_.table())
        model_.refresh();
}

void FloatingCurrencyView::focusActiveField()
{
    QWidget* top = window();
    if (!top->isActiveWindow())
        return;
    for (CurrencyCard* card : cards_) {
        if (card->isActive() && card->field() && !card->field()->hasFocus())
            card->field()->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool FloatingCurrencyView::event(QEvent* event)
{
    // The converter has one thing to type into: while its panel holds the keyboard (its shortcut,
    // a click anywhere on it), the keys go to the active card's amount.
    if (event->type() == QEvent::WindowActivate)
        focusActiveField();
    return QWidget::event(event);
}

void FloatingCurrencyView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        appeared();
}

void FloatingCurrencyView::copyActive()
{
    copy(state_.activeAmount(), state_.activeCode());
}

void FloatingCurrencyView::keyPressEvent(QKeyEvent* event)
{
    if (isCopyKey(*event)) {
        copyActive();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FloatingCurrencyView::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C in the amount field copies the amount with its code, as everywhere in the panel.
    const auto type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        qobject_cast<QLineEdit*>(watched) && isCopyKey(*static_cast<QKeyEvent*>(event))) {
        if (type == QEvent::KeyPress)
            copyActive();
        event->accept();
        return true;
    }
    // A paste with no text on the pasteboard (a picture, nothing) would leave the field as it
    // was without a word.
    if (type == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        const std::optional<QString> text = Platform::PlainPasteboard::read();
        if (!text || text->isEmpty()) {
            refusePaste();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CurrencyCard* FloatingCurrencyView::card(const QString& code) const
{
    for (CurrencyCard* card : cards_)
        if (card->code() == code)
            return card;
    return nullptr;
}

void FloatingCurrencyView::rebuildCards()
{
    const QStringList watchlist = model_.watchlist();
    const QString key = watchlist.join(u',') + QLatin1Char('|') + state_.activeCode();
    if (key == builtFor_ && (emptyCard_ || area_)) {
        refreshTexts();
        return;
    }
    builtFor_ = key;
    // Keep the field's focus across a rebuild that leaves the active card where it is.
    if (emptyCard_)
        emptyCard_->deleteLater();
    if (area_)
        area_->deleteLater();
    emptyCard_ = nullptr;
    area_ = nullptr;
    cards_.clear();
    while (QLayoutItem* item = bodyLayout_->takeAt(0))
        delete item;

    const QColor secondary =
        FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    if (watchlist.isEmpty()) {
        emptyCard_ = new QWidget(body_);
        auto* stack = new QVBoxLayout(emptyCard_);
        stack->setContentsMargins(18, 18, 18, 18);
        stack->setSpacing(6);
        stack->addWidget(symbolLabel(QStringLiteral("dollarsign.circle"), 22, emptyCard_), 0,
                         Qt::AlignHCenter);
        auto* title = new QLabel(QStringLiteral("No Currencies"), emptyCard_);
        title->setFont(sized(this, 13, QFont::DemiBold));
        title->setAlignment(Qt::AlignCenter);
        stack->addWidget(title);
        auto* hint = new QLabel(
            QStringLiteral("Add a currency in Settings to convert to and from."), emptyCard_);
        hint->setFont(sized(this, 11));
        hint->setStyleSheet(colorCss(secondary));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        stack->addWidget(hint);
        floatingSurface(emptyCard_, 18, 0.45);
        bodyLayout_->addWidget(emptyCard_);
        refreshTexts();
        return;
    }

    area_ = new QScrollArea(body_);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setWidgetResizable(true);
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area_->viewport()->setAutoFillBackground(false);
    floatingScrollClip(area_);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    for (const QString& code : watchlist) {
        auto* card = new CurrencyCard(code, code == state_.activeCode(), list);
        connect(card, &CurrencyCard::activated, this, &FloatingCurrencyView::activate);
        connect(card, &CurrencyCard::copyAmountRequested, this,
                [this](const QString& c) { copy(amountText(c), c); });
        if (QLineEdit* field = card->field()) {
            field->setText(state_.activeAmount());
            connect(field, &QLineEdit::textEdited, this,
                    [this](const QString& text) { state_.setActiveAmount(text); });
            field->installEventFilter(this);
        }
        stack->addWidget(card);
        cards_.append(card);
    }
    stack->addStretch(1);
    setClearScrollContent(area_, list);
    // The visible cards' height without the padding: the cards' shadows spill into the gaps.
    area_->setFixedHeight(qRound(CurrencyAmounts::cardAreaHeight(watchlist.size())));
    bodyLayout_->addWidget(area_);
    refreshTexts();
    // A card clicked to convert from it takes the keys next, as the card that was active did.
    focusActiveField();
}

void FloatingCurrencyView::refreshTexts()
{
    for (CurrencyCard* card : cards_) {
        if (card->isActive()) {
            QLineEdit* field = card->field();
            if (field && field->text() != state_.activeAmount()) {
                field->setText(state_.activeAmount());
                // An amount put there by the panel (a card clicked to convert from it) is
                // replaced by what is typed next, as the amount is when the field comes in.
                if (field->hasFocus())
                    field->selectAll();
            }
            continue;
        }
        card->setTexts(amountText(card->code()), rateText(card->code()));
    }
    stripSymbol_ = isStale() ? QStringLiteral("wifi.slash") : QStringLiteral("clock");
    for (auto* glyph : stripIcon_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        glyph->setVisible(glyph->objectName() == stripSymbol_);
    stripText_->setText(rateStripText());
}

QString FloatingCurrencyView::rateStripText() const
{
    if (const auto& error = model_.fetchError())
        return *error;
    return CacheFreshnessText::text(model_.table(), Platform::clock().now());
}

void FloatingCurrencyView::placeToast()
{
    if (!toastMessage_) {
        toast_->hide();
        return;
    }
    QWidget* host = window() != this ? window() : this;
    if (toast_->parentWidget() != host) {
        toast_->setParent(host);
        connect(this, &QObject::destroyed, toast_, &QObject::deleteLater);
    }
    toast_->setText(*toastMessage_);
    toast_->adjustSize();
    const QPoint top = mapTo(host, QPoint(QWidget::width() / 2, 0));
    toast_->move(top.x() - toast_->width() / 2, std::max(0, top.y() - 24));
    toast_->show();
    toast_->raise();
}
