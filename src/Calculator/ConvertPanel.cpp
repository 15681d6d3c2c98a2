#include "Calculator/ConvertPanel.h"

#include "Calculator/CalculatorModel.h"
#include "Calculator/ConvertResult.h"
#include "CurrencyKit/CurrencyCatalog.h"
#include "CurrencyKit/RateTableSource.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Platform/Symbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox* picker(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(4);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

QString topicKey(const ConvertTopic& topic)
{
    return topic.isCurrency() ? QStringLiteral("currency") : topic.category()->rawValue();
}

} // namespace

ConvertPanel::ConvertPanel(CalculatorModel& model, CurrencyKit::RateTableSource* rates,
                           QWidget* parent)
    : QWidget(parent), model_(model), rates_(rates)
{
    setFixedHeight(120);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(4);
    stack->addStretch(1);

    topic_ = picker(this);
    topic_->setAccessibleName(QStringLiteral("Convert"));
    for (const ConvertTopic& topic : ConvertTopic::menuOrder())
        topic_->addItem(topic.title(), topicKey(topic));
    connect(topic_, &QComboBox::activated, this, [this](int index) {
        const QList<ConvertTopic> topics = ConvertTopic::menuOrder();
        if (index >= 0 && index < topics.size())
            model_.chooseConvertTopic(topics[index]);
    });
    stack->addWidget(topic_);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    from_ = picker(this);
    to_ = picker(this);
    swap_ = new QToolButton(this);
    swap_->setFocusPolicy(Qt::NoFocus);
    swap_->setAutoRaise(true);
    swap_->setToolTip(QStringLiteral("Swap"));
    swap_->setAccessibleName(QStringLiteral("Swap"));
    swap_->setIcon(
        QIcon(Platform::symbolPixmap(QStringLiteral("arrow.left.arrow.right"), QSize(14, 14),
                                     palette().color(QPalette::Text), devicePixelRatioF())));
    connect(swap_, &QToolButton::clicked, this, [this] { model_.swapConversion(); });
    connect(from_, &QComboBox::activated, this,
            [this](int index) { model_.setConvertFromID(from_->itemData(index).toString()); });
    connect(to_, &QComboBox::activated, this,
            [this](int index) { model_.setConvertToID(to_->itemData(index).toString()); });
    row->addWidget(from_, 1);
    row->addWidget(swap_);
    row->addWidget(to_, 1);
    stack->addLayout(row);

    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("convert.result"));
    QFont font = result_->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    result_->setFont(font);
    result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stack->addWidget(result_);
    stack->addStretch(1);

    connect(&model, &CalculatorModel::changed, this, &ConvertPanel::refresh);
    if (rates)
        connect(rates, &CurrencyKit::RateTableSource::tableChanged, this, &ConvertPanel::refresh);
    refresh();
}

QString ConvertPanel::resultText() const
{
    return ConvertResult::text(model_.engine().display(), model_.convertTopic(),
                               model_.convertFromID(), model_.convertToID(),
                               rates_ ? rates_->table() : std::nullopt);
}

void ConvertPanel::fillPickers()
{
    const ConvertTopic topic = model_.convertTopic();
    const QString key = topicKey(topic);
    if (key == filledFor_ && from_->count() > 0)
        return;
    filledFor_ = key;
    for (QComboBox* box : {from_, to_}) {
        box->clear();
        if (topic.isCurrency()) {
            const QList<CurrencyKit::SupportedCurrency> currencies =
                rates_ ? rates_->catalog() : CurrencyKit::CurrencyCatalog::all(false);
            for (const auto& currency : currencies)
                box->addItem(currency.flag + QLatin1Char(' ') + currency.code, currency.code);
        } else {
            for (const ConversionUnit& unit : topic.category()->units())
                box->addItem(unit.symbol(), unit.id());
        }
    }
}

void ConvertPanel::refresh()
{
    if (filling_)
        return;
    filling_ = true;
    const ConvertTopic topic = model_.convertTopic();
    topic_->setCurrentIndex(static_cast<int>(ConvertTopic::menuOrder().indexOf(topic)));
    fillPickers();
    from_->setCurrentIndex(from_->findData(model_.convertFromID()));
    to_->setCurrentIndex(to_->findData(model_.convertToID()));
    result_->setText(resultText());
    filling_ = false;
}

void ConvertPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = FloatingEnvironment::appearance(this).dark;
    QPainterPath shape;
    const QRectF inner = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(inner, 8, 8);
    painter.fillPath(shape, dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 10));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30), 1));
    painter.drawPath(shape);
}
