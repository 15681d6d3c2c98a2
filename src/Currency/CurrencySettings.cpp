#include "Currency/CurrencySettings.h"

#include "Currency/CurrencyModel.h"
#include "CurrencyKit/RateTable.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CurrencyKit;

CurrencySettings::CurrencySettings(CurrencyModel& model, Hooks hooks, QWidget* parent)
    : QWidget(parent), model_(model), hooks_(std::move(hooks))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Currency"),
        QStringLiteral("Off stops the hourly rate updates entirely, not just its place in "
                       "Tolvane's navigation."),
        SettingsSections::Help::tooltip, [this] { return model_.isEnabled(); },
        [this](bool on) {
            model_.setEnabled(on);
            if (hooks_.applyVisibility)
                hooks_.applyVisibility();
        },
        &sections_);

    SettingsSections::addFloating(column, this, hooks_.floatingSection, &sections_);

    auto* rates = new QGroupBox(QStringLiteral("Rates"), this);
    auto* ratesColumn = new QVBoxLayout(rates);
    freshness_ = LookHelpers::secondaryLabel(QString(), rates);
    ratesColumn->addWidget(freshness_);
    errorRow_ = new QWidget(rates);
    auto* errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    auto* warning = new QLabel(errorRow_);
    warning->setPixmap(
        Platform::symbolPixmap(QStringLiteral("exclamationmark.triangle"), QSize(14, 14),
                               palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    errorLayout->addWidget(warning, 0, Qt::AlignTop);
    errorText_ = LookHelpers::secondaryLabel(QString(), errorRow_);
    errorLayout->addWidget(errorText_, 1);
    ratesColumn->addWidget(errorRow_);
    refresh_ = new QPushButton(QStringLiteral("Refresh Now"), rates);
    connect(refresh_, &QPushButton::clicked, this, [this] { model_.refresh(); });
    ratesColumn->addWidget(refresh_, 0, Qt::AlignLeft);
    column->addWidget(rates);
    sections_.append(rates);

    auto* shown = new QGroupBox(QStringLiteral("Currencies Shown"), this);
    shownLayout_ = new QVBoxLayout(shown);
    column->addWidget(shown);
    sections_.append(shown);
    column->addStretch();

    connect(&model_, &CurrencyModel::changed, this, &CurrencySettings::refresh);
    connect(&model_, &CurrencyModel::refreshFinished, this, &CurrencySettings::refresh);
    connect(&model_, &CurrencyModel::watchlistChanged, this, &CurrencySettings::rebuildWatchlist);
    rebuildWatchlist();
    refresh();
}

QList<SupportedCurrency> CurrencySettings::availableToAdd(const QList<SupportedCurrency>& catalog,
                                                          const QStringList& watchlist)
{
    QList<SupportedCurrency> available;
    for (const SupportedCurrency& currency : catalog)
        if (!watchlist.contains(currency.code))
            available.append(currency);
    return available;
}

QString CurrencySettings::choiceTitle(const SupportedCurrency& currency)
{
    return currency.flag + QLatin1Char(' ') + currency.name + QStringLiteral(" (") + currency.code +
           QLatin1Char(')');
}

QStringList CurrencySettings::rowTexts() const
{
    return rowTexts_;
}

QStringList CurrencySettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* box : sections_)
        titles << box->title();
    return titles;
}

void CurrencySettings::refresh()
{
    const QSignalBlocker blockEnable(enable_);
    enable_->setChecked(model_.isEnabled());
    freshness_->setText(CacheFreshnessText::text(model_.table(), Platform::clock().now()));
    const auto& error = model_.fetchError();
    errorText_->setText(error.value_or(QString()));
    errorRow_->setVisible(error.has_value());
}

void CurrencySettings::rebuildWatchlist()
{
    for (QWidget* row : rows_)
        row->deleteLater();
    rows_.clear();
    removes_.clear();
    rowTexts_.clear();
    add_ = nullptr; // it goes with its row
    auto* box = shownLayout_->parentWidget();
    const QList<SupportedCurrency> catalog = model_.catalog();
    for (const QString& code : model_.watchlist()) {
        const auto currency = CurrencyCatalog::find(catalog, code);
        const QString flag = currency ? currency->flag : CurrencyCatalog::unknownFlag;
        const QString name = currency ? currency->name : code;
        auto* row = new QWidget(box);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(new QLabel(flag, row));
        layout->addWidget(new QLabel(name, row));
        layout->addStretch(1);
        layout->addWidget(LookHelpers::secondaryLabel(code, row));
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setAccessibleName(QStringLiteral("Remove ") + code);
        remove->setIcon(
            QIcon(Platform::symbolPixmap(QStringLiteral("minus.circle"), QSize(14, 14),
                                         palette().color(QPalette::PlaceholderText), 2.0)));
        connect(remove, &QToolButton::clicked, this,
                [this, code] { model_.removeFromWatchlist(code); });
        layout->addWidget(remove);
        shownLayout_->addWidget(row);
        rows_.append(row);
        removes_.append(remove);
        rowTexts_.append(flag + QLatin1Char(' ') + name + QLatin1Char(' ') + code);
    }
    const QList<SupportedCurrency> available = availableToAdd(catalog, model_.watchlist());
    if (available.isEmpty())
        return;
    auto* row = new QWidget(box);
    add_ = new QComboBox(row);
    add_->setAccessibleName(QStringLiteral("Add a currency"));
    add_->addItem(chooseTitle, QString());
    for (const SupportedCurrency& currency : available)
        add_->addItem(choiceTitle(currency), currency.code);
    connect(add_, &QComboBox::activated, this, [this](int index) {
        const QString code = add_->itemData(index).toString();
        if (code.isEmpty())
            return;
        // The picker shows "Choose…" again; the rebuild leaves the added currency out.
        add_->setCurrentIndex(0);
        model_.addToWatchlist(code);
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Add a currency"), row));
    layout->addWidget(add_, 1);
    shownLayout_->addWidget(row);
    rows_.append(row);
}
