#pragma once

// The rate table as the calculator's convert panel reads it, without knowing the currency
// model: the model provides it, the calculator only listens. Main thread.

#include "CurrencyKit/CurrencyCatalog.h"
#include "CurrencyKit/RateTable.h"

#include <QObject>

#include <optional>

namespace CurrencyKit {

class RateTableSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<RateTable> table() const = 0;
    // The currencies the pickers offer (more with a key configured).
    virtual QList<SupportedCurrency> catalog() const = 0;

signals:
    void tableChanged();
};

} // namespace CurrencyKit
