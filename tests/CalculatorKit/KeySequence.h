#pragma once

// Drives a CalculatorEngine from a readable key script, as the worked examples are
// written: "1.5 + 2.25 =" types 1, ., 5, +, 2, ., 2, 5, =. Tokens are separated by spaces;
// a token of digits and points is typed one character at a time; "paste:TEXT" hands TEXT to
// enterPasted; any other token is a key label ("√x", "sin⁻¹", "m−") or an ASCII alias.

#include "CalculatorKit/CalculatorButton.h"
#include "CalculatorKit/CalculatorEngine.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace KeySequence {

inline const QHash<QString, CalculatorButton>& buttonsByToken()
{
    using K = CalculatorButton::Kind;
    static const QHash<QString, CalculatorButton> table = [] {
        QHash<QString, CalculatorButton> t;
        for (const CalculatorButton& b : CalculatorButton::plainCases()) {
            t.insert(b.label(), b);
        }
        const std::pair<const char*, K> aliases[] = {
            {"bs", K::backspace}, {"neg", K::toggleSign}, {"-", K::subtract},
            {"*", K::multiply},   {"/", K::divide},       {"^", K::power},
            {"asin", K::asin},    {"acos", K::acos},      {"atan", K::atan},
            {"exp", K::exp},      {"sqrt", K::sqrt},      {"x2", K::square},
            {"x3", K::cube},      {"pi", K::pi},          {"m-", K::memorySubtract},
        };
        for (const auto& [token, kind] : aliases) {
            t.insert(QString::fromLatin1(token), CalculatorButton(kind));
        }
        return t;
    }();
    return table;
}

// Applies the script; false, naming the first unknown token in `unknown`, when a token is not
// a key.
inline bool apply(CalculatorEngine& engine, const QString& script, QString* unknown = nullptr)
{
    bool known = true;
    const QStringList tokens = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        if (token.startsWith(QLatin1String("paste:"))) {
            engine.enterPasted(token.mid(6));
            continue;
        }
        bool typed = true;
        for (const QChar c : token) {
            if (!(c.isDigit() || c == u'.')) {
                typed = false;
            }
        }
        if (typed) {
            for (const QChar c : token) {
                engine.press(c == u'.' ? CalculatorButton(CalculatorButton::Kind::decimal)
                                       : CalculatorButton::digit(c.digitValue()));
            }
            continue;
        }
        const auto it = buttonsByToken().constFind(token);
        if (it == buttonsByToken().constEnd()) {
            if (known && unknown) {
                *unknown = token;
            }
            known = false;
            continue;
        }
        engine.press(*it);
    }
    return known;
}

// Applies the script; fails the current test on an unknown token.
inline void run(CalculatorEngine& engine, const QString& script)
{
    QString unknown;
    if (!apply(engine, script, &unknown)) {
        ADD_FAILURE() << "unknown key token: " << unknown.toStdString();
    }
}

} // namespace KeySequence
