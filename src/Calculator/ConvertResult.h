#pragma once

// The one line the convert panel shows under its pickers: the number on the calculator's
// display converted by the chosen topic ("5 km = 3.11 mi", "10.00 USD = 9.21 EUR"). Pure;
// both calculator skins' convert panels call it on every redraw.

#include "Calculator/ConvertTopic.h"
#include "CurrencyKit/RateTable.h"

#include <QString>

#include <optional>

namespace ConvertResult {

// "—" when the display is not a number or a unit or rate is missing; "Fetching rates…" for
// currencies before any table exists.
QString text(const QString& display, const ConvertTopic& topic, const QString& fromID,
             const QString& toID, const std::optional<CurrencyKit::RateTable>& table);

} // namespace ConvertResult
