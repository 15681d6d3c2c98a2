#include "Currency/CurrencyListView.h"

#include "Currency/AmountField.h"
#include "Currency/CurrencyModel.h"
#include "CurrencyKit/CurrencyAmounts.h"
#include "CurrencyKit/CurrencyCatalog.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Symbols.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CurrencyKit;

namespace {

QFont sized(const QWidget* widget, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor secondary(const QWidget* widget)
{
    return FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(widget));
}

QString colorCss(const QColor& color)
{
    return QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb));
}

} // namespace

// CurrencyRow

CurrencyRow::CurrencyRow(const QString& code, const QString& flag, const QString& name, bool active,
                         QWidget* parent)
    : QWidget(parent), code_(code), active_(active)
{
    setObjectName(QStringLiteral("currency.row.") + code);
    setMinimumHeight(minimumHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    flag_ = new QLabel(flag, this);
    flag_->setFont(sized(this, 22));
    row->addWidget(flag_);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    name_ = new QLabel(name, this);
    name_->setFont(sized(this, 13, QFont::DemiBold));
    codeLabel_ = new QLabel(code, this);
    codeLabel_->setFont(sized(this, 11));
    codeLabel_->setStyleSheet(colorCss(secondary(this)));
    names->addWidget(name_);
    names->addWidget(codeLabel_);
    row->addLayout(names);
    row->addStretch(1);
    if (active) {
        field_ = new AmountField(this);
        field_->setFrame(false);
        field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field_->setFont(sized(this, 17));
        field_->setMaximumWidth(150);
        field_->setAccessibleName(code + QStringLiteral(" amount"));
        field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        row->addWidget(field_);
    } else {
        amount_ = new QLabel(this);
        amount_->setFont(sized(this, 17));
        amount_->setStyleSheet(colorCss(secondary(this)));
        amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount_);
    }
}

QString CurrencyRow::flagText() const
{
    return flag_->text();
}

QString CurrencyRow::nameText() const
{
    return name_->text();
}

QString CurrencyRow::codeText() const
{
    return codeLabel_->text();
}

QString CurrencyRow::amountText() const
{
    return field_ ? field_->text() : amount_->text();
}

void CurrencyRow::setAmountText(const QString& text)
{
    if (field_) {
        if (field_->text() != text)
            field_->setText(text);
        return;
    }
    amount_->setText(text);
    setAccessibleName(name_->text() + (text.isEmpty() ? QString() : QStringLiteral(", ") + text));
}

QMenu* CurrencyRow::makeContextMenu()
{
    if (active_)
        return nullptr;
    auto* menu = new QMenu(this);
    QAction* pin = menu->addAction(QStringLiteral("Pin to Menu Bar Icon"));
    connect(pin, &QAction::triggered, this, [this] { emit pinRequested(code_); });
    return menu;
}

void CurrencyRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !active_ &&
        rect().contains(event->position().toPoint()))
        emit activated(code_);
    QWidget::mouseReleaseEvent(event);
}

void CurrencyRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    // The end-to-end run waits for the menu before it picks its item.
    if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG"))) {
        QTextStream(stdout) << "FLOATDIAG contextmenu currency.row." << code_ << Qt::endl;
    }
}

void CurrencyRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The faint fourth level of the label colours, at 40 %.
    QColor fill = FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    fill.setAlphaF(0.1f * 0.4f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, fill);
}

// CurrencyListView

CurrencyListView::CurrencyListView(CurrencyModel& model, Hooks hooks, QWidget* parent)
    : QWidget(parent), model_(model), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("currency.list"));
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(area_);
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(12, 12, 12, 12);
    rowsLayout_->setSpacing(4);
    header_ = new PanelHeader(QStringLiteral("Currency"), std::nullopt, rows);
    rowsLayout_->addWidget(header_);
    rowsLayout_->addSpacing(4);
    rowsLayout_->addStretch(1);
    area_->setWidget(rows);
    column->addWidget(area_, 1);

    placeholder_ = new QWidget(this);
    auto* empty = new QVBoxLayout(placeholder_);
    empty->setContentsMargins(16, 16, 16, 16);
    empty->addStretch(1);
    auto* emptyIcon = new QLabel(placeholder_);
    emptyIcon->setPixmap(Platform::symbolPixmap(QStringLiteral("dollarsign.circle"), QSize(28, 28),
                                                secondary(this), devicePixelRatioF()));
    auto* emptyTitle = new QLabel(QStringLiteral("No Currencies"), placeholder_);
    emptyTitle->setFont(sized(this, 15, QFont::DemiBold));
    placeholderDescription_ = new QLabel(
        QStringLiteral("Add a currency in Settings to convert to and from."), placeholder_);
    placeholderDescription_->setWordWrap(true);
    placeholderDescription_->setStyleSheet(colorCss(secondary(this)));
    for (QLabel* label : {emptyIcon, emptyTitle, placeholderDescription_}) {
        label->setAlignment(Qt::AlignCenter);
        empty->addWidget(label);
    }
    empty->addStretch(1);
    column->addWidget(placeholder_, 1);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("currency.list.error"));
    error_->setWordWrap(true);
    error_->setFont(sized(this, 11));
    error_->setStyleSheet(colorCss(secondary(this)));
    error_->setContentsMargins(12, 0, 12, 0);
    column->addWidget(error_);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    freshness_ = new QLabel(this);
    freshness_->setFixedSize(16, 16);
    footer->addWidget(freshness_);
    footer->addStretch(1);
    refresh_ = PanelDecoration::footerButton(QStringLiteral("arrow.clockwise"),
                                             QStringLiteral("Refresh Now"),
                                             QStringLiteral("Refresh Now"), this);
    connect(refresh_, &QToolButton::clicked, this, [this] { model_.refresh(); });
    footer->addWidget(refresh_);
    const auto end = PanelDecoration::addSettingsAndClose(
        footer, this, QStringLiteral("Open Settings (Ctrl+Comma)"),
        QStringLiteral("Close This Panel (Escape)"), hooks_.openSettings, hooks_.closePanel);
    settings_ = end.settings;
    close_ = end.close;
    column->addLayout(footer);

    connect(&model, &CurrencyModel::watchlistChanged, this, &CurrencyListView::rebuildRows);
    connect(&model, &CurrencyModel::changed, this, &CurrencyListView::refreshTexts);
    connect(&model, &CurrencyModel::refreshFinished, this, &CurrencyListView::refreshTexts);
    setShowUsageHints(hooks_.showUsageHints ? hooks_.showUsageHints() : true);
    rebuildRows();
}

QString CurrencyListView::amountText(const QString& code) const
{
    return CurrencyAmounts::amountText(activeAmount_, activeCode_, code, model_.table());
}

void CurrencyListView::setActiveAmount(const QString& text)
{
    if (text == activeAmount_)
        return;
    activeAmount_ = text;
    refreshTexts();
}

void CurrencyListView::activate(const QString& code)
{
    if (code == activeCode_)
        return;
    const QString shown = amountText(code);
    activeCode_ = code;
    activeAmount_ = CurrencyAmounts::activatedAmount(shown);
    rebuildRows();
}

void CurrencyListView::pin(const QString& code)
{
    model_.setPinnedPair(PinnedPair{activeCode_, code});
}

void CurrencyListView::appeared()
{
    const QString valid = CurrencyAmounts::validActiveCode(activeCode_, model_.watchlist());
    if (valid == activeCode_)
        return;
    activeCode_ = valid;
    rebuildRows();
}

bool CurrencyListView::isStale() const
{
    const auto table = model_.table();
    return table && table->isStale(Platform::clock().now(), CurrencyAmounts::staleAfterSeconds);
}

void CurrencyListView::setShowUsageHints(bool on)
{
    placeholderDescription_->setVisible(on);
    header_->setShowUsageHints(on);
}

bool CurrencyListView::showsPlaceholder() const
{
    return model_.watchlist().isEmpty();
}

CurrencyRow* CurrencyListView::row(const QString& code) const
{
    for (CurrencyRow* row : rows_)
        if (row->code() == code)
            return row;
    return nullptr;
}

void CurrencyListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (hooks_.showUsageHints)
        setShowUsageHints(hooks_.showUsageHints());
    appeared();
    refreshTexts();
}

void CurrencyListView::rebuildRows()
{
    const QStringList& watchlist = model_.watchlist();
    const QString key = watchlist.join(QLatin1Char(',')) + QLatin1Char('|') + activeCode_;
    if (key != builtFor_) {
        builtFor_ = key;
        for (CurrencyRow* row : rows_) {
            row->hide();
            row->deleteLater();
        }
        rows_.clear();
        const QList<SupportedCurrency> catalog = model_.catalog();
        int index = 2; // after the header and its 4-point gap
        for (const QString& code : watchlist) {
            const auto currency = CurrencyCatalog::find(catalog, code);
            auto* row = new CurrencyRow(
                code, currency ? currency->flag : CurrencyCatalog::unknownFlag,
                currency ? currency->name : code, code == activeCode_, rowsLayout_->parentWidget());
            if (QLineEdit* field = row->field()) {
                field->setText(activeAmount_);
                connect(field, &QLineEdit::textEdited, this, &CurrencyListView::setActiveAmount);
            }
            connect(row, &CurrencyRow::activated, this, &CurrencyListView::activate);
            connect(row, &CurrencyRow::pinRequested, this, &CurrencyListView::pin);
            rowsLayout_->insertWidget(index++, row);
            rows_.append(row);
        }
    }
    const bool empty = watchlist.isEmpty();
    area_->setVisible(!empty);
    placeholder_->setVisible(empty);
    refreshTexts();
}

void CurrencyListView::refreshTexts()
{
    for (CurrencyRow* row : rows_)
        row->setAmountText(row->isActive() ? activeAmount_ : amountText(row->code()));
    const auto& error = model_.fetchError();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    freshnessSymbol_ = isStale() ? QStringLiteral("wifi.slash") : QStringLiteral("clock");
    const QString freshness = CacheFreshnessText::text(model_.table(), Platform::clock().now());
    freshness_->setAccessibleName(freshness);
    freshness_->setPixmap(Platform::symbolPixmap(freshnessSymbol_, QSize(14, 14), secondary(this),
                                                 devicePixelRatioF()));
}
