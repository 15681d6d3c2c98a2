#pragma once

// What the calculator paste suite pastes, as other programs put numbers on the clipboard, and
// the texts it must refuse. The unit tests read the same table, so the suite and the parser's
// tests can never drift apart.

#include <QList>
#include <QString>
#include <QStringList>

namespace CalculatorPasteCases {

struct Case {
    QString label;
    QString pasted;
    // Empty: judged by size (a value above 9.8e19), not by text.
    QString display;
    bool html = false;
    bool rtf = false;
    bool tabSeparated = false;
};

// In run order.
inline const QList<Case>& cases()
{
    static const QList<Case> table{
        {QStringLiteral("Safari (a price on a web page)"), QStringLiteral("$1,299.99"),
         QStringLiteral("1299.99"), true, false, false},
        {QStringLiteral("Safari (a negative figure)"), QStringLiteral("\u221242.5"),
         QStringLiteral("-42.5"), true, false, false},
        {QStringLiteral("Notes"), QStringLiteral("1234567"), QStringLiteral("1234567"), false, true,
         false},
        {QStringLiteral("Notes (decimal)"), QStringLiteral("0.075"), QStringLiteral("0.075"), false,
         true, false},
        {QStringLiteral("Numbers (a cell)"), QStringLiteral("12,345.60\n"),
         QStringLiteral("12345.6"), true, false, true},
        {QStringLiteral("Excel (accounting negative)"), QStringLiteral("(1,250.00)\n"),
         QStringLiteral("-1250"), true, false, true},
        {QStringLiteral("TextEdit (European)"), QStringLiteral("1.234,56"),
         QStringLiteral("1234.56"), false, true, false},
        {QStringLiteral("Swiss grouping"), QStringLiteral("1'000'000"), QStringLiteral("1000000"),
         false, false, false},
        {QStringLiteral("a large value"), QStringLiteral("98765432109876543210"), QString(), false,
         false, false},
    };
    return table;
}

// Texts that are no number, pasted one after another.
inline const QStringList& refusals()
{
    static const QStringList texts{QStringLiteral("hello"),  QStringLiteral("2+3"),
                                   QStringLiteral("1/2"),    QStringLiteral("12 apples"),
                                   QStringLiteral("1\t2"),   QString(),
                                   QStringLiteral("1.234.5")};
    return texts;
}

// A display judged by size passes above this.
inline constexpr double largeValueFloor = 9.8e19;

} // namespace CalculatorPasteCases
