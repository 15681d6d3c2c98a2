#pragma once

// The calculator's immediate-execution engine: operators apply in the order they
// are keyed, with no precedence; every completed calculation, and every function applied while
// no operator is pending, goes onto the paper tape; the expression line shows the calculation
// so far, with parentheses wherever left-to-right order differs from the usual reading.
// "(" and ")" group a part of the calculation that is worked out on its own before it becomes
// one operand of the calculation around it.
//
// A value type: `CalculatorModel` holds one and mutates it in place on every key, and both
// skins read it through the model. Copying it copies the whole calculator. No shared state;
// use one instance from one thread.
//
// Numbers are carried wider than a double, each with a bound on how far it may be from exact
// (PreciseNumber_p.h), so that cancellation shows the real digits of the keyed numbers. The
// entry being typed is held as text, and a typed operand's value is that text read exactly; a
// computed result ("=", ")", a function), a constant and a recalled memory keep their full
// value behind the rounded text they show, so that (1/3)*3 gives 1 and not the 0.9999999999
// that its ten shown digits would. Only with fixed decimal places are a constant and a recalled
// value used as shown. The tape and the expression line write a typed operand with the digits
// the user typed. Every text the engine shows or writes uses a period and no grouping, whatever
// the process or Qt locale.

#include "CalculatorKit/CalculatorButton.h"
#include "CalculatorKit/PreciseNumber_p.h"
#include "CalculatorKit/TapeEntry.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <climits>
#include <optional>

class CalculatorEngine {
public:
    enum class AngleUnit { degrees, radians };
    // "degrees" or "radians", as stored in "Calculator.json".
    static QString rawValue(AngleUnit unit);
    static std::optional<AngleUnit> angleUnitFromRawValue(QStringView raw);

    // The decimal places the settings page offers; any other value counts as automatic.
    static constexpr int minimumDecimalPlaces = 0;
    static constexpr int maximumDecimalPlaces = 8;

    static constexpr double pi = 3.141592653589793;
    static constexpr double e = 2.718281828459045;

    // Empty tape, degrees, automatic decimal places, the initial state, memory 0.
    CalculatorEngine();

    // Applies one key. False, changing nothing, for a key that has no meaning where the
    // calculation stands: ")" with no group open or nothing in it, "(" right after an operand
    // (there is no implied multiplication), "=" while an open group ends in an operator.
    bool press(CalculatorButton button);
    // Enters a number in the canonical form of `PastedNumber::parse`. False, changing
    // nothing, when the text does not read as a finite number.
    bool enterPasted(const QString& text);
    // Enters a pasted number and its value as the operand (step 12). A text with no exponent
    // and fewer than 16 digits becomes the entry as typed, so typing continues it.
    void enterPastedValue(const QString& text, double value);
    // Empties the tape and changes nothing else.
    void clearTape();

    // The main display: "0", the entry as typed, a formatted value, or "Error".
    const QString& display() const noexcept { return m_state.display; }
    // The expression line above the display (step 13).
    QString expression() const;
    // The paper tape, oldest first; no size limit, memory only.
    const QList<TapeEntry>& tape() const noexcept { return m_tape; }
    // The key that set the pending operator, so that the skins can mark it.
    std::optional<CalculatorButton> pendingButton() const noexcept { return m_state.pendingButton; }
    // A completed calculation or function is shown and there is no error.
    bool isShowingResult() const noexcept
    {
        return m_state.evaluatedExpression.has_value() && !m_state.errored;
    }
    // "C" would clear only the entry (step 4); a skin labels the key "C" or "AC" by it.
    bool canClearEntry() const noexcept;
    bool isErrored() const noexcept { return m_state.errored; }

    AngleUnit angleUnit() const noexcept { return m_angleUnit; }
    void setAngleUnit(AngleUnit unit) noexcept { m_angleUnit = unit; }
    // Absent means automatic. A value outside 0...8 (as a damaged preferences file could
    // hold) counts as automatic and is stored as absent. Applies to the next value formatted;
    // the current display is not reformatted.
    std::optional<int> decimalPlaces() const noexcept { return m_decimalPlaces; }
    void setDecimalPlaces(std::optional<int> places) noexcept;

    // The memory register; it survives clearing and errors and is shown only through "mr".
    double memory() const noexcept { return CalculatorKitPrivate::toDouble(m_memory); }

    // format(x) of step 1: "Error" for a value that is not finite; with automatic places a
    // whole value below 10^15 in magnitude as "%.0f", anything else as "%.10g"; with n fixed
    // places as "%.nf", rounding halves up on the decimal value (a double counts as the
    // shortest decimal that reads back as it, so 2.675 to two places is 2.68). A
    // `decimalPlaces` outside 0...8 counts as automatic.
    static QString format(double value, std::optional<int> decimalPlaces = std::nullopt);

    friend bool operator==(const CalculatorEngine&, const CalculatorEngine&) = default;

private:
    enum class BinaryOperator { add, subtract, multiply, divide, power };

    // What a "(" set aside: the calculation around the group, which the group's value joins
    // as the operand of its pending operator (or starts, when there was none).
    using Number = CalculatorKitPrivate::Precise;

    struct OpenGroup {
        std::optional<Number> accumulator;
        std::optional<BinaryOperator> pendingOperator;
        std::optional<CalculatorButton> pendingButton;
        QString chainText;
        int chainLowest = INT_MAX;

        friend bool operator==(const OpenGroup&, const OpenGroup&) = default;
    };

    struct State {
        QString display = QStringLiteral("0");
        std::optional<Number> accumulator;
        std::optional<BinaryOperator> pendingOperator;
        std::optional<CalculatorButton> pendingButton;
        QString currentEntry = QStringLiteral("0");
        bool startingNewEntry = true;
        bool errored = false;
        QString chainText;
        int chainLowest = INT_MAX;
        std::optional<QString> operandLabel;
        bool hasOperand = false;
        std::optional<QString> evaluatedExpression;
        // The full value of a computed result, a constant, a recalled memory or a long paste
        // while `currentEntry` is still the text it was shown as; absent for typed entries.
        std::optional<Number> resultValue;
        // Outermost first.
        QList<OpenGroup> groups;

        friend bool operator==(const State&, const State&) = default;
    };

    static int precedence(BinaryOperator op);
    static QString symbol(BinaryOperator op);
    static std::optional<BinaryOperator> binaryOperator(CalculatorButton::Kind kind);

    static QString format(const Number& value, std::optional<int> decimalPlaces);
    QString formatted(const Number& value) const { return format(value, m_decimalPlaces); }
    std::optional<Number> entryNumber() const;
    // Makes a computed result the entry: shown rounded, used unrounded.
    void setResultEntry(const Number& value);
    Number entryValue() const { return entryNumber().value_or(Number{}); }
    // How the current operand is written in the expression line and on the tape: its label,
    // the shown text of a value, or the entry as typed (with fixed places, padded to them).
    QString operandText() const;
    static QString wrappedChainText(const QString& chainText, int chainLowest, BinaryOperator op);
    QString wrappedChainText(BinaryOperator op) const
    {
        return wrappedChainText(m_state.chainText, m_state.chainLowest, op);
    }
    QString groupsText() const;

    void resetState();
    void startFreshCalculation();
    void enterError(const std::optional<QString>& evaluatedExpression);

    void typeDigitOrPoint(CalculatorButton button);
    void clearEntry();
    void backspace();
    void toggleSign();
    void pressOperator(CalculatorButton button, BinaryOperator op);
    bool commitPendingStep(QString* stepText);
    bool equals();
    bool openGroup();
    bool closeGroup();
    void applyFunction(CalculatorButton::Kind kind);
    void enterValue(const Number& value, const std::optional<QString>& label);
    // The result of a trigonometric key, exact at whole quarter turns; none where tan has none.
    std::optional<Number> trigonometric(CalculatorButton::Kind kind, const Number& x) const;

    QList<TapeEntry> m_tape;
    AngleUnit m_angleUnit = AngleUnit::degrees;
    std::optional<int> m_decimalPlaces;
    State m_state;
    QList<State> m_undo;
    Number m_memory;
};
