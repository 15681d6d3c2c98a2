#include "CalculatorKit/CalculatorEngine.h"

#include "CalculatorKit/EngineFunctions_p.h"
#include "CalculatorKit/NumberText_p.h"

#include <algorithm>
#include <cmath>

using Kind = CalculatorButton::Kind;
namespace CK = CalculatorKitPrivate;
using Number = CK::Precise;

namespace {

// A value shown in exponent form ("9.9999998e+15") is a whole value, not typed text: a digit
// or point appended to it would edit the exponent, and a backspace would cut into it.
bool isExponentForm(const QString& entry)
{
    return entry.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

bool isValidDecimalPlaces(std::optional<int> places)
{
    return places && *places >= CalculatorEngine::minimumDecimalPlaces &&
           *places <= CalculatorEngine::maximumDecimalPlaces;
}

QString wrapped(const QString& prefix, const QString& argument, const QString& suffix)
{
    return prefix + argument + suffix;
}

} // namespace

QString CalculatorEngine::rawValue(AngleUnit unit)
{
    return unit == AngleUnit::radians ? QStringLiteral("radians") : QStringLiteral("degrees");
}

std::optional<CalculatorEngine::AngleUnit> CalculatorEngine::angleUnitFromRawValue(QStringView raw)
{
    if (raw == u"degrees") {
        return AngleUnit::degrees;
    }
    if (raw == u"radians") {
        return AngleUnit::radians;
    }
    return std::nullopt;
}

CalculatorEngine::CalculatorEngine() = default;

void CalculatorEngine::setDecimalPlaces(std::optional<int> places) noexcept
{
    m_decimalPlaces = isValidDecimalPlaces(places) ? places : std::nullopt;
}

QString CalculatorEngine::format(double value, std::optional<int> decimalPlaces)
{
    return format(CK::fromDouble(value), decimalPlaces);
}

QString CalculatorEngine::format(const Number& value, std::optional<int> decimalPlaces)
{
    if (!CK::isFinite(value)) {
        return QStringLiteral("Error");
    }
    // Never more digits than are certain, all ten where they are; a fixed text that would need
    // more is written as the automatic format does: 10^31 at eight places is 1e+31.
    const int certain = CK::certainDigits(value);
    const int shown = std::clamp(certain, 1, 10);
    if (isValidDecimalPlaces(decimalPlaces)) {
        const int digits = CK::fixedTextDigits(value, *decimalPlaces);
        if (value.value == 0 || digits <= std::min(certain, int(Number::fixedTextDigits))) {
            return CK::fixedText(value, *decimalPlaces);
        }
        return CK::generalText(value, shown);
    }
    if (value.value == 0 || (CK::isWhole(value) && CK::absolute(value.value) < CK::Wide(1e15) &&
                             CK::fixedTextDigits(value, 0) <= certain)) {
        return CK::fixedText(value, 0);
    }
    return CK::generalText(value, shown);
}

int CalculatorEngine::precedence(BinaryOperator op)
{
    switch (op) {
    case BinaryOperator::add:
    case BinaryOperator::subtract:
        return 1;
    case BinaryOperator::multiply:
    case BinaryOperator::divide:
        return 2;
    case BinaryOperator::power:
        return 3;
    }
    return 1;
}

QString CalculatorEngine::symbol(BinaryOperator op)
{
    switch (op) {
    case BinaryOperator::add:
        return QStringLiteral("+");
    case BinaryOperator::subtract:
        return QStringLiteral(u"\u2212");
    case BinaryOperator::multiply:
        return QStringLiteral(u"\u00D7");
    case BinaryOperator::divide:
        return QStringLiteral(u"\u00F7");
    case BinaryOperator::power:
        return QStringLiteral("^");
    }
    return {};
}

std::optional<CalculatorEngine::BinaryOperator> CalculatorEngine::binaryOperator(Kind kind)
{
    switch (kind) {
    case Kind::add:
        return BinaryOperator::add;
    case Kind::subtract:
        return BinaryOperator::subtract;
    case Kind::multiply:
        return BinaryOperator::multiply;
    case Kind::divide:
        return BinaryOperator::divide;
    case Kind::power:
        return BinaryOperator::power;
    default:
        return std::nullopt;
    }
}

std::optional<Number> CalculatorEngine::entryNumber() const
{
    if (m_state.resultValue) {
        return m_state.resultValue;
    }
    if (!CK::readDecimal(m_state.currentEntry)) {
        return std::nullopt;
    }
    return CK::readPrecise(m_state.currentEntry);
}

void CalculatorEngine::setResultEntry(const Number& value)
{
    m_state.currentEntry = formatted(value);
    m_state.resultValue = value;
}

QString CalculatorEngine::operandText() const
{
    const State& s = m_state;
    if (s.operandLabel) {
        return *s.operandLabel;
    }
    if (s.resultValue) {
        return formatted(*s.resultValue);
    }
    QString typed = s.currentEntry;
    if (typed.endsWith(QLatin1Char('.'))) {
        typed.chop(1);
    }
    if (!CK::readDecimal(typed)) {
        return formatted(entryValue());
    }
    if (isValidDecimalPlaces(m_decimalPlaces) && !isExponentForm(typed)) {
        // Fixed places write every operand to them, and never cut a digit the user typed.
        const qsizetype point = typed.indexOf(QLatin1Char('.'));
        const qsizetype decimals = point < 0 ? 0 : typed.size() - point - 1;
        if (*m_decimalPlaces > 0 && point < 0) {
            typed += QLatin1Char('.');
        }
        typed += QString(std::max<qsizetype>(0, *m_decimalPlaces - decimals), QLatin1Char('0'));
    }
    return typed;
}

QString CalculatorEngine::wrappedChainText(const QString& chainText, int lowest, BinaryOperator op)
{
    const int level = precedence(op);
    const bool parenthesize =
        lowest != INT_MAX && (lowest < level || (op == BinaryOperator::power && lowest == level));
    return parenthesize ? QLatin1Char('(') + chainText + QLatin1Char(')') : chainText;
}

QString CalculatorEngine::groupsText() const
{
    QString text;
    for (const OpenGroup& group : m_state.groups) {
        if (group.pendingOperator) {
            text += wrappedChainText(group.chainText, group.chainLowest, *group.pendingOperator) +
                    QLatin1Char(' ') + symbol(*group.pendingOperator) + QLatin1Char(' ');
        }
        text += QLatin1Char('(');
    }
    return text;
}

bool CalculatorEngine::canClearEntry() const noexcept
{
    const State& s = m_state;
    if (s.errored) {
        return false;
    }
    if (s.pendingOperator) {
        return s.hasOperand;
    }
    return !s.startingNewEntry && s.currentEntry != u"0";
}

QString CalculatorEngine::expression() const
{
    const State& s = m_state;
    if (s.evaluatedExpression) {
        return *s.evaluatedExpression;
    }
    if (!s.pendingOperator) {
        if (s.groups.isEmpty()) {
            return {};
        }
        // Inside a group that has no operator yet: what was entered in it so far.
        QString entered;
        if (!s.startingNewEntry) {
            entered = s.currentEntry;
        } else if (s.operandLabel) {
            entered = *s.operandLabel;
        }
        return groupsText() + entered;
    }
    QString line = groupsText() + wrappedChainText(*s.pendingOperator) + QLatin1Char(' ') +
                   symbol(*s.pendingOperator);
    if (s.hasOperand) {
        line += QLatin1Char(' ');
        if (s.operandLabel) {
            line += *s.operandLabel;
        } else if (!s.startingNewEntry) {
            line += s.currentEntry;
        } else {
            line += operandText();
        }
    }
    return line;
}

void CalculatorEngine::resetState()
{
    m_state = State{};
    m_undo.clear();
}

void CalculatorEngine::startFreshCalculation()
{
    m_state.accumulator.reset();
    m_state.chainText.clear();
    m_state.chainLowest = INT_MAX;
    m_undo.clear();
}

void CalculatorEngine::enterError(const std::optional<QString>& evaluatedExpression)
{
    resetState();
    m_state.display = QStringLiteral("Error");
    m_state.errored = true;
    m_state.evaluatedExpression = evaluatedExpression;
}

void CalculatorEngine::clearTape()
{
    m_tape.clear();
}

bool CalculatorEngine::press(CalculatorButton button)
{
    const Kind kind = button.kind();
    if (m_state.errored) {
        if (kind == Kind::closeParenthesis) {
            return false;
        }
        resetState();
        if (kind == Kind::allClear || kind == Kind::clearEntry) {
            return true;
        }
    }
    if (const auto op = binaryOperator(kind)) {
        pressOperator(button, *op);
        return true;
    }
    switch (kind) {
    case Kind::openParenthesis:
        return openGroup();
    case Kind::closeParenthesis:
        return closeGroup();
    case Kind::equals:
        return equals();
    case Kind::digit:
    case Kind::decimal:
        typeDigitOrPoint(button);
        break;
    case Kind::allClear:
        resetState();
        break;
    case Kind::clearEntry:
        clearEntry();
        break;
    case Kind::backspace:
        backspace();
        break;
    case Kind::toggleSign:
        toggleSign();
        break;
    case Kind::pi:
        enterValue(CK::piNumber(), QStringLiteral(u"\u03C0"));
        break;
    case Kind::e:
        enterValue(CK::eNumber(), QStringLiteral("e"));
        break;
    case Kind::memoryRecall:
        enterValue(m_memory, std::nullopt);
        break;
    case Kind::memoryClear:
        m_memory = Number{};
        break;
    case Kind::memoryAdd:
        m_memory = CK::add(m_memory, entryValue());
        break;
    case Kind::memorySubtract:
        m_memory = CK::subtract(m_memory, entryValue());
        break;
    case Kind::add:
    case Kind::subtract:
    case Kind::multiply:
    case Kind::divide:
    case Kind::power:
        break; // handled above
    default:
        applyFunction(kind);
        break;
    }
    return true;
}

void CalculatorEngine::typeDigitOrPoint(CalculatorButton button)
{
    State& s = m_state;
    const bool isPoint = button.kind() == Kind::decimal;
    if (s.startingNewEntry) {
        if (!s.pendingOperator) {
            startFreshCalculation();
        }
        s.evaluatedExpression.reset();
        s.operandLabel.reset();
        s.resultValue.reset();
        s.hasOperand = true;
        s.currentEntry = isPoint ? QStringLiteral("0.") : button.label();
        s.startingNewEntry = false;
    } else if (isExponentForm(s.currentEntry)) {
        // A negated result or paste in exponent form ("±" adopted it) takes no more typing.
        return;
    } else if (isPoint) {
        if (!s.currentEntry.contains(QLatin1Char('.'))) {
            s.currentEntry += QLatin1Char('.');
        }
    } else if (s.currentEntry.size() <= 14) {
        // At most 15 characters, sign and decimal point included. From here on the entry is
        // the text typed, not the result it may have started as.
        s.resultValue.reset();
        if (s.currentEntry == u"0") {
            s.currentEntry = button.label();
        } else {
            s.currentEntry += button.label();
        }
    }
    s.display = s.currentEntry;
}

void CalculatorEngine::clearEntry()
{
    if (!canClearEntry()) {
        resetState();
        return;
    }
    State& s = m_state;
    s.currentEntry = QStringLiteral("0");
    s.operandLabel.reset();
    s.resultValue.reset();
    s.startingNewEntry = true;
    if (s.pendingOperator) {
        s.hasOperand = false;
    }
    s.display = QStringLiteral("0");
}

void CalculatorEngine::backspace()
{
    State& s = m_state;
    if (!s.startingNewEntry) {
        s.resultValue.reset();
        if (isExponentForm(s.currentEntry)) {
            s.currentEntry.clear(); // removed whole, as its last character would be
        } else {
            s.currentEntry.chop(1);
        }
        if (!s.currentEntry.isEmpty() && s.currentEntry != u"-") {
            s.display = s.currentEntry;
            return;
        }
        s.currentEntry = QStringLiteral("0");
        s.startingNewEntry = true;
        if (!s.pendingOperator) {
            s.display = QStringLiteral("0");
        } else {
            s.hasOperand = false;
            s.display = formatted(s.accumulator.value_or(Number{}));
        }
        return;
    }
    if (!s.pendingOperator) {
        return;
    }
    if (s.hasOperand) {
        // A function result, constant, recalled value or formatted paste: drop it.
        s.hasOperand = false;
        s.operandLabel.reset();
        s.resultValue.reset();
        s.currentEntry = QStringLiteral("0");
        s.display = formatted(s.accumulator.value_or(Number{}));
        return;
    }
    // No operand yet: undo the operator press.
    if (!m_undo.isEmpty()) {
        m_state = m_undo.takeLast();
    }
}

void CalculatorEngine::toggleSign()
{
    State& s = m_state;
    bool adopt = false;
    if (s.startingNewEntry && !s.pendingOperator) {
        startFreshCalculation();
        adopt = true;
    } else if (s.pendingOperator && !s.hasOperand) {
        adopt = true;
    }
    if (adopt) {
        s.evaluatedExpression.reset();
        s.operandLabel.reset();
        s.hasOperand = true;
        s.startingNewEntry = false;
    }
    // The entry becomes editable text, but a result, constant or recalled value keeps its
    // full value, negated, until a digit is typed: π ± + π is 0, not the ten shown digits' rest.
    if (s.currentEntry.startsWith(QLatin1Char('-'))) {
        s.currentEntry.remove(0, 1);
    } else if (s.currentEntry != u"0") {
        s.currentEntry.prepend(QLatin1Char('-'));
    }
    if (s.resultValue && s.resultValue->value != 0) { // also 0.3 shown as "0", at no places
        s.resultValue = CK::negated(*s.resultValue);
    }
    s.operandLabel.reset();
    s.display = s.currentEntry;
}

void CalculatorEngine::pressOperator(CalculatorButton button, BinaryOperator op)
{
    State& s = m_state;
    if (s.pendingOperator && !s.hasOperand) {
        s.pendingOperator = op;
        s.pendingButton = button;
        return;
    }
    m_undo.append(m_state);
    if (!s.pendingOperator) {
        s.accumulator = entryValue();
        s.chainText = operandText();
        s.chainLowest = INT_MAX;
    } else if (!commitPendingStep(nullptr)) {
        return;
    }
    s.pendingOperator = op;
    s.pendingButton = button;
    s.display = formatted(*s.accumulator);
    s.startingNewEntry = true;
    s.operandLabel.reset();
    s.hasOperand = false;
    s.evaluatedExpression.reset();
}

bool CalculatorEngine::commitPendingStep(QString* stepTextOut)
{
    State& s = m_state;
    if (!s.accumulator || !s.pendingOperator) {
        return false;
    }
    const BinaryOperator op = *s.pendingOperator;
    const Number right = entryValue();
    const QString stepText =
        wrappedChainText(op) + QLatin1Char(' ') + symbol(op) + QLatin1Char(' ') + operandText();
    const Number left = *s.accumulator;
    std::optional<Number> outcome;
    switch (op) {
    case BinaryOperator::add:
        outcome = CK::add(left, right);
        break;
    case BinaryOperator::subtract:
        outcome = CK::subtract(left, right);
        break;
    case BinaryOperator::multiply:
        outcome = CK::multiply(left, right);
        break;
    case BinaryOperator::divide:
        outcome = CK::divide(left, right);
        break;
    case BinaryOperator::power:
        outcome = CK::power(left, right);
        break;
    }
    if (!outcome || !CK::isFinite(*outcome)) {
        enterError(stepText + QStringLiteral(" ="));
        return false;
    }
    const Number result = *outcome;
    s.accumulator = result;
    s.chainText = stepText;
    s.chainLowest = precedence(op);
    s.display = formatted(result);
    if (stepTextOut) {
        *stepTextOut = stepText;
    }
    return true;
}

bool CalculatorEngine::equals()
{
    // "=" closes every group still open, innermost first; one that ends in an operator
    // refuses the key and the calculation stays as it was.
    if (!m_state.groups.isEmpty()) {
        const State before = m_state;
        while (!m_state.groups.isEmpty() && !m_state.errored) {
            if (!closeGroup()) {
                m_state = before;
                return false;
            }
        }
        if (m_state.errored) {
            return true;
        }
    }
    State& s = m_state;
    if (!s.pendingOperator) {
        // A group standing alone is a calculation of its own: it goes onto the tape.
        if (s.hasOperand && s.operandLabel && s.operandLabel->startsWith(QLatin1Char('('))) {
            m_tape.append(TapeEntry(*s.operandLabel, s.display));
            s.evaluatedExpression = *s.operandLabel + QStringLiteral(" =");
            s.operandLabel.reset();
            s.hasOperand = false;
            m_undo.clear();
        }
        return true;
    }
    QString stepText;
    if (!commitPendingStep(&stepText)) {
        return true;
    }
    const Number result = *s.accumulator;
    m_tape.append(TapeEntry(stepText, s.display));
    s.evaluatedExpression = stepText + QStringLiteral(" =");
    s.pendingButton.reset();
    s.accumulator.reset();
    s.pendingOperator.reset();
    s.chainText.clear();
    s.chainLowest = INT_MAX;
    s.hasOperand = false;
    s.operandLabel.reset();
    setResultEntry(result);
    s.startingNewEntry = true;
    m_undo.clear();
    return true;
}

bool CalculatorEngine::openGroup()
{
    State& s = m_state;
    // Right after a number or value, a group would need an implied multiplication.
    if (!s.startingNewEntry || (s.pendingOperator && s.hasOperand)) {
        return false;
    }
    if (!s.pendingOperator && s.groups.isEmpty()) {
        startFreshCalculation();
    }
    s.groups.append(
        OpenGroup{s.accumulator, s.pendingOperator, s.pendingButton, s.chainText, s.chainLowest});
    s.accumulator.reset();
    s.pendingOperator.reset();
    s.pendingButton.reset();
    s.chainText.clear();
    s.chainLowest = INT_MAX;
    s.evaluatedExpression.reset();
    s.operandLabel.reset();
    s.resultValue.reset();
    s.hasOperand = false;
    s.currentEntry = QStringLiteral("0");
    s.startingNewEntry = true;
    return true;
}

bool CalculatorEngine::closeGroup()
{
    State& s = m_state;
    if (s.groups.isEmpty() || !s.hasOperand) {
        return false;
    }
    Number value;
    QString inner;
    if (s.pendingOperator) {
        if (!commitPendingStep(&inner)) {
            return true; // the step failed and the engine shows the error
        }
        value = *s.accumulator;
    } else {
        value = entryValue();
        inner = operandText();
    }
    const OpenGroup outer = s.groups.takeLast();
    s.accumulator = outer.accumulator;
    s.pendingOperator = outer.pendingOperator;
    s.pendingButton = outer.pendingButton;
    s.chainText = outer.chainText;
    s.chainLowest = outer.chainLowest;
    s.evaluatedExpression.reset();
    s.hasOperand = true;
    s.operandLabel = QLatin1Char('(') + inner + QLatin1Char(')');
    setResultEntry(value);
    s.display = s.currentEntry;
    s.startingNewEntry = true;
    return true;
}

void CalculatorEngine::applyFunction(Kind kind)
{
    State& s = m_state;
    const std::optional<Number> number = entryNumber();
    const Number x = number.value_or(Number{});
    const QString argument = operandText();
    const auto call = [&argument](const QString& name) {
        return wrapped(name + QLatin1Char('('), argument, QStringLiteral(")"));
    };

    QString label;
    switch (kind) {
    case Kind::percent:
        label = argument + QLatin1Char('%');
        break;
    case Kind::sin:
        label = call(QStringLiteral("sin"));
        break;
    case Kind::cos:
        label = call(QStringLiteral("cos"));
        break;
    case Kind::tan:
        label = call(QStringLiteral("tan"));
        break;
    case Kind::asin:
        label = call(QStringLiteral(u"sin\u207B\u00B9"));
        break;
    case Kind::acos:
        label = call(QStringLiteral(u"cos\u207B\u00B9"));
        break;
    case Kind::atan:
        label = call(QStringLiteral(u"tan\u207B\u00B9"));
        break;
    case Kind::ln:
        label = call(QStringLiteral("ln"));
        break;
    case Kind::log10:
        label = call(QStringLiteral("log"));
        break;
    case Kind::exp:
        label = call(QStringLiteral(u"e\u02E3"));
        break;
    case Kind::sqrt:
        label = call(QStringLiteral(u"\u221A"));
        break;
    case Kind::square:
        label = wrapped(QStringLiteral("("), argument, QStringLiteral(u")\u00B2"));
        break;
    case Kind::cube:
        label = wrapped(QStringLiteral("("), argument, QStringLiteral(u")\u00B3"));
        break;
    case Kind::reciprocal:
        label = wrapped(QStringLiteral("1/("), argument, QStringLiteral(")"));
        break;
    case Kind::factorial:
        label = wrapped(QStringLiteral("("), argument, QStringLiteral(")!"));
        break;
    default:
        return;
    }

    const std::optional<Number> value =
        CK::functionValue(kind, x, number.has_value(), m_angleUnit == AngleUnit::degrees);
    if (!value) {
        enterError(label + QStringLiteral(" ="));
        return;
    }
    const Number result = *value;
    const QString shown = formatted(result);
    if (s.pendingOperator || !s.groups.isEmpty()) {
        s.hasOperand = true;
        s.operandLabel = label;
        setResultEntry(result);
        s.display = shown;
        s.startingNewEntry = true;
        return;
    }
    m_tape.append(TapeEntry(label, shown));
    s.accumulator.reset();
    s.chainText.clear();
    s.chainLowest = INT_MAX;
    s.operandLabel.reset();
    s.evaluatedExpression = label + QStringLiteral(" =");
    setResultEntry(result);
    s.display = shown;
    s.startingNewEntry = true;
    m_undo.clear();
}

void CalculatorEngine::enterValue(const Number& value, const std::optional<QString>& label)
{
    if (!CK::isFinite(value)) {
        enterError(std::nullopt);
        return;
    }
    State& s = m_state;
    if (!s.pendingOperator) {
        startFreshCalculation();
    }
    s.evaluatedExpression.reset();
    s.hasOperand = true;
    s.operandLabel = label;
    s.currentEntry = formatted(value);
    // A constant or recalled value keeps its full value; only fixed places, which the user chose
    // to limit what is shown, limit its precision too.
    if (isValidDecimalPlaces(m_decimalPlaces)) {
        s.resultValue.reset();
    } else {
        s.resultValue = value;
    }
    s.display = s.currentEntry;
    s.startingNewEntry = true;
}

bool CalculatorEngine::enterPasted(const QString& text)
{
    const std::optional<double> value = CalculatorKitPrivate::readDecimal(text);
    if (!value || !std::isfinite(*value)) {
        return false;
    }
    enterPastedValue(text, *value);
    return true;
}

void CalculatorEngine::enterPastedValue(const QString& text, double value)
{
    if (m_state.errored) {
        resetState();
    }
    State& s = m_state;
    if (!s.pendingOperator) {
        startFreshCalculation();
    }
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            ++digits;
        }
    }
    // The canonical form writes its exponent with "e"; "E" is treated alike.
    const bool hasExponent = text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    if (!hasExponent && digits < 16) {
        s.currentEntry = text;
        s.startingNewEntry = false;
        s.resultValue.reset();
    } else {
        // Shown formatted, used with every digit pasted.
        const Number number = CK::readPrecise(text).value_or(CK::fromDouble(value));
        s.currentEntry = formatted(number);
        s.resultValue = number;
        s.startingNewEntry = true;
    }
    s.evaluatedExpression.reset();
    s.operandLabel.reset();
    s.hasOperand = true;
    s.display = s.currentEntry;
}
