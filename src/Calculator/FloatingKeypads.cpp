#include "Calculator/FloatingKeypads.h"

#include "Calculator/CalculatorModel.h"

#include <QGridLayout>

using Kind = CalculatorButton::Kind;

FloatingBasicKeypad::FloatingBasicKeypad(CalculatorModel& model,
                                         std::function<void(CalculatorButton)> onPress,
                                         Options options, QWidget* parent)
    : QWidget(parent), model_(model), options_(options), onPress_(std::move(onPress))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(options.spacing);
    grid->setVerticalSpacing(options.spacing);
    const auto add = [&](CalculatorButton button, FloatingKeyRole role, int row, int column,
                         int span = 1) {
        auto* key = new FloatingKey(button, role, false, onPress_, options_.look, this);
        grid->addWidget(key, row, column, 1, span);
        keys_.append(key);
        return key;
    };
    const auto digit = [](int n) { return CalculatorButton::digit(n); };
    clearKey_ = add(Kind::allClear, FloatingKeyRole::function, 0, 0);
    add(Kind::toggleSign, FloatingKeyRole::function, 0, 1);
    add(Kind::percent, FloatingKeyRole::function, 0, 2);
    add(Kind::divide, FloatingKeyRole::operatorKey, 0, 3);
    const Kind operators[] = {Kind::multiply, Kind::subtract, Kind::add};
    for (int row = 1; row <= 3; ++row) {
        const int first = 7 - (row - 1) * 3;
        for (int column = 0; column < 3; ++column)
            add(digit(first + column), FloatingKeyRole::digit, row, column);
        add(operators[row - 1], FloatingKeyRole::operatorKey, row, 3);
    }
    add(digit(0), FloatingKeyRole::digit, 4, 0, 2);
    add(Kind::decimal, FloatingKeyRole::digit, 4, 2);
    add(Kind::equals, FloatingKeyRole::operatorKey, 4, 3);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    applySeparator();
    connect(&model, &CalculatorModel::changed, this, &FloatingBasicKeypad::applySeparator);
}

void FloatingBasicKeypad::applySeparator()
{
    const bool comma =
        options_.followsSeparator && model_.decimalSeparator() == DecimalSeparator::comma;
    if (FloatingKey* decimal = key(Kind::decimal))
        decimal->setLabelOverride(comma ? QStringLiteral(",") : QStringLiteral("."));
}

FloatingKey* FloatingBasicKeypad::key(CalculatorButton button) const
{
    for (FloatingKey* key : keys_)
        if (key->button() == button)
            return key;
    return nullptr;
}

void FloatingBasicKeypad::refresh(std::optional<CalculatorButton> pending,
                                  CalculatorButton clearButton)
{
    if (clearKey_->button() != clearButton) {
        // The clear cell swaps its key: a new key, the same place.
        auto* grid = static_cast<QGridLayout*>(layout());
        auto* replacement = new FloatingKey(clearButton, FloatingKeyRole::function, false, onPress_,
                                            options_.look, this);
        grid->replaceWidget(clearKey_, replacement);
        keys_.replace(keys_.indexOf(clearKey_), replacement);
        clearKey_->deleteLater();
        clearKey_->hide();
        clearKey_ = replacement;
        replacement->show();
    }
    for (FloatingKey* key : keys_)
        key->setHighlighted(pending && *pending == key->button());
}

const QList<CalculatorButton>& FloatingScientificKeypad::buttons()
{
    static const QList<CalculatorButton> list{
        Kind::sin,          Kind::cos,        Kind::tan,
        Kind::square,       Kind::asin,       Kind::acos,
        Kind::atan,         Kind::cube,       Kind::ln,
        Kind::log10,        Kind::exp,        Kind::power,
        Kind::sqrt,         Kind::reciprocal, Kind::factorial,
        Kind::pi,           Kind::e,          Kind::memoryClear,
        Kind::memoryRecall, Kind::memoryAdd,  Kind::memorySubtract,
    };
    return list;
}

FloatingScientificKeypad::FloatingScientificKeypad(std::function<void(CalculatorButton)> onPress,
                                                   FloatingKeyLook look, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(7);
    int index = 0;
    for (const CalculatorButton button : buttons()) {
        const auto role =
            button.kind() == Kind::power ? FloatingKeyRole::operatorKey : FloatingKeyRole::function;
        auto* key = new FloatingKey(button, role, true, onPress, look, this);
        key->setMinimumWidth(10);
        grid->addWidget(key, index / 4, index % 4);
        keys_.append(key);
        ++index;
    }
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    grid->setRowStretch(6, 1);
}

void FloatingScientificKeypad::refresh(std::optional<CalculatorButton> pending)
{
    for (FloatingKey* key : keys_)
        key->setHighlighted(pending && *pending == key->button());
}

void FloatingScientificKeypad::setKeySpacing(int spacing)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
}
