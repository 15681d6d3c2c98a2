#include "CalculatorKit/CalculatorButton.h"

QString CalculatorButton::label() const
{
    switch (m_kind) {
    case Kind::digit:
        return QString::number(m_digit);
    case Kind::decimal:
        return QStringLiteral(".");
    case Kind::allClear:
        return QStringLiteral("AC");
    case Kind::clearEntry:
        return QStringLiteral("C");
    case Kind::backspace:
        return QStringLiteral(u"\u232B");
    case Kind::toggleSign:
        return QStringLiteral(u"\u00B1");
    case Kind::percent:
        return QStringLiteral("%");
    case Kind::add:
        return QStringLiteral("+");
    case Kind::subtract:
        return QStringLiteral(u"\u2212");
    case Kind::multiply:
        return QStringLiteral(u"\u00D7");
    case Kind::divide:
        return QStringLiteral(u"\u00F7");
    case Kind::power:
        return QStringLiteral(u"x\u02B8");
    case Kind::equals:
        return QStringLiteral("=");
    case Kind::sin:
        return QStringLiteral("sin");
    case Kind::cos:
        return QStringLiteral("cos");
    case Kind::tan:
        return QStringLiteral("tan");
    case Kind::asin:
        return QStringLiteral(u"sin\u207B\u00B9");
    case Kind::acos:
        return QStringLiteral(u"cos\u207B\u00B9");
    case Kind::atan:
        return QStringLiteral(u"tan\u207B\u00B9");
    case Kind::ln:
        return QStringLiteral("ln");
    case Kind::log10:
        return QStringLiteral("log");
    case Kind::exp:
        return QStringLiteral(u"e\u02E3");
    case Kind::sqrt:
        return QStringLiteral(u"\u221Ax");
    case Kind::square:
        return QStringLiteral(u"x\u00B2");
    case Kind::cube:
        return QStringLiteral(u"x\u00B3");
    case Kind::reciprocal:
        return QStringLiteral("1/x");
    case Kind::factorial:
        return QStringLiteral("x!");
    case Kind::pi:
        return QStringLiteral(u"\u03C0");
    case Kind::e:
        return QStringLiteral("e");
    case Kind::memoryClear:
        return QStringLiteral("mc");
    case Kind::memoryRecall:
        return QStringLiteral("mr");
    case Kind::memoryAdd:
        return QStringLiteral("m+");
    case Kind::memorySubtract:
        return QStringLiteral(u"m\u2212");
    case Kind::openParenthesis:
        return QStringLiteral("(");
    case Kind::closeParenthesis:
        return QStringLiteral(")");
    }
    return {};
}

const std::array<CalculatorButton, 34>& CalculatorButton::plainCases()
{
    using K = Kind;
    static constexpr std::array<CalculatorButton, 34> cases{
        K::decimal,
        K::allClear,
        K::clearEntry,
        K::backspace,
        K::toggleSign,
        K::percent,
        K::add,
        K::subtract,
        K::multiply,
        K::divide,
        K::power,
        K::equals,
        K::sin,
        K::cos,
        K::tan,
        K::asin,
        K::acos,
        K::atan,
        K::ln,
        K::log10,
        K::exp,
        K::sqrt,
        K::square,
        K::cube,
        K::reciprocal,
        K::factorial,
        K::pi,
        K::e,
        K::memoryClear,
        K::memoryRecall,
        K::memoryAdd,
        K::memorySubtract,
        K::openParenthesis,
        K::closeParenthesis,
    };
    return cases;
}
