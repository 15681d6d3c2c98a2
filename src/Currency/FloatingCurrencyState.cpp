#include "Currency/FloatingCurrencyState.h"

FloatingCurrencyState& FloatingCurrencyState::shared()
{
    static FloatingCurrencyState* state = new FloatingCurrencyState;
    return *state;
}

void FloatingCurrencyState::setActiveCode(const QString& code)
{
    if (code == activeCode_)
        return;
    activeCode_ = code;
    emit changed();
}

void FloatingCurrencyState::setActiveAmount(const QString& amount)
{
    if (amount == activeAmount_)
        return;
    activeAmount_ = amount;
    emit changed();
}

void FloatingCurrencyState::resetForTesting()
{
    activeCode_ = QStringLiteral("USD");
    activeAmount_ = QStringLiteral("1");
    emit changed();
}
