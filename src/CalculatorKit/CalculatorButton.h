#pragma once

// One key of the calculator: the 34 plain keys and the digit key, which carries
// its digit. The keypads and keyboard handlers of both calculator skins make these and hand
// them to `CalculatorModel::press`, which passes them on to `CalculatorEngine::press`.
// A plain value: copy it freely, from any thread.

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <functional>

class CalculatorButton {
public:
    // The cases in their declaration order.
    enum class Kind : quint8 {
        digit,
        decimal,
        allClear,
        clearEntry,
        backspace,
        toggleSign,
        percent,
        add,
        subtract,
        multiply,
        divide,
        power,
        equals,
        sin,
        cos,
        tan,
        asin,
        acos,
        atan,
        ln,
        log10,
        exp,
        sqrt,
        square,
        cube,
        reciprocal,
        factorial,
        pi,
        e,
        memoryClear,
        memoryRecall,
        memoryAdd,
        memorySubtract,
        openParenthesis,
        closeParenthesis,
    };

    // A plain key (`CalculatorButton(CalculatorButton::Kind::add)`); `Kind::digit` alone is
    // the digit 0.
    constexpr CalculatorButton(Kind kind) noexcept : m_kind(kind) {}
    // The digit key; the keypads send 0 to 9.
    static constexpr CalculatorButton digit(int value) noexcept
    {
        CalculatorButton button(Kind::digit);
        button.m_digit = value;
        return button;
    }

    constexpr Kind kind() const noexcept { return m_kind; }
    constexpr bool isDigit() const noexcept { return m_kind == Kind::digit; }
    // The digit of a digit key; 0 for every other key.
    constexpr int digitValue() const noexcept { return m_digit; }

    // The key's face: "7", ".", "AC", "C", "⌫", "±", "%", "+", "−", "×", "÷", "xʸ", "=",
    // "sin" ... "m−", "(", ")".
    QString label() const;

    // The 34 keys without a value, in declaration order (the digit key is not among them).
    static const std::array<CalculatorButton, 34>& plainCases();

    friend constexpr bool operator==(CalculatorButton, CalculatorButton) noexcept = default;

private:
    Kind m_kind;
    int m_digit = 0;
};

inline size_t qHash(CalculatorButton button, size_t seed = 0) noexcept
{
    return ::qHash((static_cast<int>(button.kind()) << 8) ^ button.digitValue(), seed);
}

template <> struct std::hash<CalculatorButton> {
    size_t operator()(CalculatorButton button) const noexcept { return qHash(button); }
};
