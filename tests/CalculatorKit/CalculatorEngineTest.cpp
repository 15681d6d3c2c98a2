// Calculator engine: the worked examples and the edge cases that matter, each as
// a key script with the display, the expression line and the tape lines it must leave.

#include "KeySequence.h"

#include "CalculatorKit/CalculatorButton.h"
#include "CalculatorKit/CalculatorEngine.h"
#include "CalculatorKit/TapeFormatter.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Angle = CalculatorEngine::AngleUnit;
using Kind = CalculatorButton::Kind;

struct EngineCase {
    const char* keys;
    const char* display;
    const char* expression;
    QStringList tape; // "expression / result"
    std::optional<int> decimalPlaces = std::nullopt;
    Angle angle = Angle::degrees;
};

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList tapeLines(const CalculatorEngine& engine)
{
    QStringList lines;
    for (const TapeEntry& entry : engine.tape()) {
        lines << entry.expression() + QStringLiteral(" / ") + entry.result();
    }
    return lines;
}

const EngineCase engineCases[] = {
    // The worked examples.
    {"1.5 + 2.25 =", "3.75", "1.5 + 2.25 =", {s("1.5 + 2.25 / 3.75")}},
    {"2 +", "2", "2 +", {}},
    {"2 + 3.", "3.", "2 + 3.", {}},
    {"2 + 3 × 4 =", "20", "(2 + 3) × 4 =", {s("(2 + 3) × 4 / 20")}},
    {"2 × 3 + 4 =", "10", "2 × 3 + 4 =", {s("2 × 3 + 4 / 10")}},
    {"2 xʸ 3 xʸ", "8", "(2 ^ 3) ^", {}},
    {"5 + =", "10", "5 + 5 =", {s("5 + 5 / 10")}},
    {"2 + 3 × =", "15", "(2 + 3) × 3 =", {s("(2 + 3) × 3 / 15")}},
    {"5 ÷ 0 =", "Error", "5 ÷ 0 =", {}},
    {"9 √x", "3", "√(9) =", {s("√(9) / 3")}},
    {"2 + 9 √x", "3", "2 + √(9)", {}},
    {"200 + 10 % =", "200.1", "200 + 10% =", {s("200 + 10% / 200.1")}},
    {"30 sin", "0.5", "sin(30) =", {s("sin(30) / 0.5")}},
    {"π × 2 =", "6.283185307", "π × 2 =", {s("π × 2 / 6.283185307")}},
    {"5 + paste:37.5 =", "42.5", "5 + 37.5 =", {s("5 + 37.5 / 42.5")}},

    // Chains and repeated equals.
    {"4 + 5 =", "9", "4 + 5 =", {s("4 + 5 / 9")}},
    {"4 + 5 = =", "9", "4 + 5 =", {s("4 + 5 / 9")}},
    {"=", "0", "", {}},
    {"4 + 5 = + 1 =", "10", "9 + 1 =", {s("4 + 5 / 9"), s("9 + 1 / 10")}},
    {"4 + 5 = 6", "6", "", {s("4 + 5 / 9")}},
    {"4 + 5 = AC", "0", "", {s("4 + 5 / 9")}},
    {"2 + ×", "2", "2 ×", {}},
    {"2 + × 3 =", "6", "2 × 3 =", {s("2 × 3 / 6")}},
    {"2 − 3 − 4 =", "-5", "2 − 3 − 4 =", {s("2 − 3 − 4 / -5")}},
    {"2 + 3 ÷ 5 xʸ 2 =", "1", "((2 + 3) ÷ 5) ^ 2 =", {s("((2 + 3) ÷ 5) ^ 2 / 1")}},
    {"2 xʸ 3 + 1 =", "9", "2 ^ 3 + 1 =", {s("2 ^ 3 + 1 / 9")}},
    {"1 ÷ 3 × 3 =", "1", "1 ÷ 3 × 3 =", {s("1 ÷ 3 × 3 / 1")}},
    {"1 ÷ 3 = × 3 =",
     "1",
     "0.3333333333 × 3 =",
     {s("1 ÷ 3 / 0.3333333333"), s("0.3333333333 × 3 / 1")}},

    // Backspace and undo of an operator.
    {"2 + 3 × ⌫", "3", "2 + 3", {}},
    {"2 + 3 × ⌫ 4 =", "36", "2 + 34 =", {s("2 + 34 / 36")}},
    {"2 + 3 ⌫", "2", "2 +", {}},
    {"2 + 3 ⌫ ⌫", "2", "", {}},
    {"2 + 3 ⌫ ⌫ 5", "25", "", {}},
    {"2 + π ⌫", "2", "2 +", {}},
    {"⌫", "0", "", {}},
    {"12 ⌫", "1", "", {}},
    {"12 ⌫ ⌫", "0", "", {}},
    {"5 ± ⌫", "0", "", {}},
    {"4 + 5 = ⌫", "9", "4 + 5 =", {s("4 + 5 / 9")}},

    // Errors and what clears them; the tape is never written by a failed step.
    {"5 ÷ 0 = 7", "7", "", {}},
    {"5 ÷ 0 = ⌫", "0", "", {}},
    {"5 ÷ 0 = C", "0", "", {}},
    {"5 ÷ 0 = AC", "0", "", {}},
    {"5 ÷ 0 = =", "0", "", {}},
    {"5 ÷ 0 = +", "0", "0 +", {}},
    {"5 ÷ 0 = + 2 =", "2", "0 + 2 =", {s("0 + 2 / 2")}},
    {"5 ÷ 0 = paste:3", "3", "", {}},
    {"4 + 5 = 5 ÷ 0 =", "Error", "5 ÷ 0 =", {s("4 + 5 / 9")}},
    {"10 xʸ 400 =", "Error", "10 ^ 400 =", {}},
    {"paste:1e308 × 10 =", "Error", "1e+308 × 10 =", {}},
    {"2 ± xʸ 0.5 =", "Error", "-2 ^ 0.5 =", {}},
    {"paste:1e308 m+ m+ mr", "Error", "", {}},
    {"2 sin⁻¹", "Error", "sin⁻¹(2) =", {}},
    {"2 ± cos⁻¹", "Error", "cos⁻¹(-2) =", {}},
    {"0 ln", "Error", "ln(0) =", {}},
    {"1 ± ln", "Error", "ln(-1) =", {}},
    {"0 log", "Error", "log(0) =", {}},
    {"0 1/x", "Error", "1/(0) =", {}},
    {"4 ± √x", "Error", "√(-4) =", {}},
    {"1000 eˣ", "Error", "eˣ(1000) =", {}},
    {"2 + 0 1/x", "Error", "1/(0) =", {}},

    // Factorials.
    {"171 x!", "Error", "(171)! =", {}},
    {"2.5 x!", "Error", "(2.5)! =", {}},
    {"3 ± x!", "Error", "(-3)! =", {}},
    {"170 x!", "7.257415615e+306", "(170)! =", {s("(170)! / 7.257415615e+306")}},
    {"20 x!", "2.432902008e+18", "(20)! =", {s("(20)! / 2.432902008e+18")}},
    {"5 x!", "120", "(5)! =", {s("(5)! / 120")}},
    {"0 x!", "1", "(0)! =", {s("(0)! / 1")}},
    {"1 x!", "1", "(1)! =", {s("(1)! / 1")}},

    // The other functions, their labels and nesting.
    {"90 tan", "Error", "tan(90) =", {}},
    {"0.5 sin⁻¹", "30", "sin⁻¹(0.5) =", {s("sin⁻¹(0.5) / 30")}},
    {"1 tan⁻¹", "45", "tan⁻¹(1) =", {s("tan⁻¹(1) / 45")}},
    {"60 cos", "0.5", "cos(60) =", {s("cos(60) / 0.5")}},
    {"1 cos⁻¹", "0", "cos⁻¹(1) =", {s("cos⁻¹(1) / 0")}},
    {"0 cos", "1", "cos(0) =", {s("cos(0) / 1")}, std::nullopt, Angle::radians},
    {"1 tan⁻¹",
     "0.7853981634",
     "tan⁻¹(1) =",
     {s("tan⁻¹(1) / 0.7853981634")},
     std::nullopt,
     Angle::radians},
    {"π sin", "0", "sin(π) =", {s("sin(π) / 0")}, std::nullopt, Angle::radians},
    {"100 log", "2", "log(100) =", {s("log(100) / 2")}},
    {"1 ln", "0", "ln(1) =", {s("ln(1) / 0")}},
    {"1 eˣ", "2.718281828", "eˣ(1) =", {s("eˣ(1) / 2.718281828")}},
    {"3 x²", "9", "(3)² =", {s("(3)² / 9")}},
    {"3 x³", "27", "(3)³ =", {s("(3)³ / 27")}},
    {"4 1/x", "0.25", "1/(4) =", {s("1/(4) / 0.25")}},
    {"50 %", "0.5", "50% =", {s("50% / 0.5")}},
    {"π x²", "9.869604401", "(π)² =", {s("(π)² / 9.869604401")}},
    {"9 √x sin", "0.05233595624", "sin(3) =", {s("√(9) / 3"), s("sin(3) / 0.05233595624")}},
    {"2 + 9 √x sin", "0.05233595624", "2 + sin(√(9))", {}},
    {"2 + 9 √x sin =", "2.052335956", "2 + sin(√(9)) =", {s("2 + sin(√(9)) / 2.052335956")}},
    {"e", "2.718281828", "", {}},
    {"2 + e =", "4.718281828", "2 + e =", {s("2 + e / 4.718281828")}},

    // Typing limits.
    {"1234567890123456", "123456789012345", "", {}},
    {"1234567890123 ± 45", "-12345678901234", "", {}},
    {"0 7", "7", "", {}},
    {"0 0", "0", "", {}},
    {"1 . . 5", "1.5", "", {}},
    {".", "0.", "", {}},
    {". 5 + 1 =", "1.5", "0.5 + 1 =", {s("0.5 + 1 / 1.5")}},
    {"1.23456789012345678", "1.2345678901234", "", {}},

    // Sign, negative zero.
    {"5 + 3 = ± 1", "-81", "", {s("5 + 3 / 8")}},
    {"5 ± × 0 =", "-0", "-5 × 0 =", {s("-5 × 0 / -0")}},
    {"5 + ±", "-5", "5 + -5", {}},
    {"5 + ± =", "0", "5 + -5 =", {s("5 + -5 / 0")}},
    {"0 ±", "0", "", {}},
    {"7 ± ±", "7", "", {}},
    // A negated value in exponent form takes no typing: no digit or point edits its exponent.
    {"99999999 × 99999999 = ± 5", "-9.9999998e+15", "", {s("99999999 × 99999999 / 9.9999998e+15")}},
    {"paste:1e20 ± . × 2 =", "-2e+20", "-1e+20 × 2 =", {s("-1e+20 × 2 / -2e+20")}},
    {"paste:1e20 ± ⌫", "0", "", {}},
    {"paste:1e-7 ± 5 ± 1", "1e-07", "", {}},

    // Memory.
    {"mc 7 m+ AC 2 m+ AC mr", "9", "", {}},
    {"7 m+ 2", "72", "", {}},
    {"7 m+ 2 m− mr", "-65", "", {}},
    {"5 m+ 5 ÷ 0 = mr", "5", "", {}},
    {"5 m+ mc mr", "0", "", {}},
    {"3 m+ 2 + mr =", "35", "32 + 3 =", {s("32 + 3 / 35")}},

    // Clear entry.
    {"2 + 12 C", "0", "2 +", {}},
    {"2 + 12 C 3 =", "5", "2 + 3 =", {s("2 + 3 / 5")}},
    {"2 + 12 C C", "0", "", {}},
    {"12 C", "0", "", {}},
    {"2 + π C", "0", "2 +", {}},

    // Groups: worked out on their own, then one operand of the calculation around them.
    {"12 × ( 3 + 4 ) =", "84", "12 × (3 + 4) =", {s("12 × (3 + 4) / 84")}},
    {"12 × ( 3 + 4", "4", "12 × (3 + 4", {}},
    {"12 × (", "12", "12 × (", {}},
    {"12 × ( 3", "3", "12 × (3", {}},
    {"12 × ( 3 + 4 =", "84", "12 × (3 + 4) =", {s("12 × (3 + 4) / 84")}},
    {"( 3 + 4 ) × 2 =", "14", "(3 + 4) × 2 =", {s("(3 + 4) × 2 / 14")}},
    {"2 − ( 3 − ( 4 + 1 ) ) =", "4", "2 − (3 − (4 + 1)) =", {s("2 − (3 − (4 + 1)) / 4")}},
    {"2 + ( 9 √x ) =", "5", "2 + (√(9)) =", {s("2 + (√(9)) / 5")}},
    {"( 5 ) + 1 =", "6", "(5) + 1 =", {s("(5) + 1 / 6")}},
    {"4 ÷ ( 2 − 2 ) =", "Error", "4 ÷ (2 − 2) =", {}},
    {"4 + ( 1 ÷ 0 )", "Error", "1 ÷ 0 =", {}},
    {"( 1 + 1 ) =", "2", "(1 + 1) =", {s("(1 + 1) / 2")}},
    {"2 + ( 3 + 4 ) bs", "2", "2 +", {}},
    {"5 + 1 = ( 2", "2", "(2", {s("5 + 1 / 6")}},

    // Pasted numbers.
    {"paste:1234.56 7", "1234.567", "", {}},
    {"paste:98765432109876543210", "9.876543211e+19", "", {}},
    {"paste:98765432109876543210 1", "1", "", {}},
    {"paste:123456789012345", "123456789012345", "", {}},
    {"paste:1234567890123456", "1.23456789e+15", "", {}},
    {"paste:1e5", "100000", "", {}},
    {"paste:1e5 1", "1", "", {}},
    {"2 + paste:1e5", "100000", "2 + 100000", {}},
    {"2 + paste:1.5", "1.5", "2 + 1.5", {}},
    {"4 + 5 = paste:2 + 1 =", "3", "2 + 1 =", {s("4 + 5 / 9"), s("2 + 1 / 3")}},

    // Fixed decimal places.
    {"10 ÷ 4 =", "2.50", "10.00 ÷ 4.00 =", {s("10.00 ÷ 4.00 / 2.50")}, 2},
    {"π", "3.14", "", {}, 2},
    {"π × 2 =", "6.28", "π × 2.00 =", {s("π × 2.00 / 6.28")}, 2},
    {"20 + 0 =", "20", "20 + 0 =", {s("20 + 0 / 20")}, 0},
    {"7 ÷ 2 =", "3.5000", "7.0000 ÷ 2.0000 =", {s("7.0000 ÷ 2.0000 / 3.5000")}, 4},
    {"12", "12", "", {}, 2},

    // Automatic places: the precision edges.
    {"999999999999999 + 1 =", "1e+15", "999999999999999 + 1 =", {s("999999999999999 + 1 / 1e+15")}},
    {"123456789012.5 + 0 =",
     "1.23456789e+11",
     "123456789012.5 + 0 =",
     {s("123456789012.5 + 0 / 1.23456789e+11")}},
    {"0.0001 × 0.1 =", "1e-05", "0.0001 × 0.1 =", {s("0.0001 × 0.1 / 1e-05")}},
    {"0.1 + 0.2 =", "0.3", "0.1 + 0.2 =", {s("0.1 + 0.2 / 0.3")}},
};

} // namespace

TEST(CalculatorEngine, KeySequencesGiveTheirDisplayExpressionAndTape)
{
    for (const EngineCase& c : engineCases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine engine;
        engine.setAngleUnit(c.angle);
        engine.setDecimalPlaces(c.decimalPlaces);
        KeySequence::run(engine, QString::fromUtf8(c.keys));
        EXPECT_EQ(engine.display().toStdString(), c.display);
        EXPECT_EQ(engine.expression().toStdString(), c.expression);
        EXPECT_EQ(tapeLines(engine).join(QLatin1String(" | ")).toStdString(),
                  c.tape.join(QLatin1String(" | ")).toStdString());
    }
}

// Results that binary floating point leaves a hair off, carried on through "=", ")" or a
// function: the display rounds them to what it shows, and the next step works with the
// unrounded value, so the ten shown digits never turn 1 into 0.9999999999. Expected values are
// the exact decimal results of the keyed calculation.
TEST(CalculatorEngine, ResultsCarriedOnReadAsTheirUnroundedValue)
{
    const EngineCase cases[] = {
        {"( 1 ÷ 3 ) × 3 =", "1", "(1 ÷ 3) × 3 =", {s("(1 ÷ 3) × 3 / 1")}},
        {"1 ÷ 3 × 3 =", "1", "1 ÷ 3 × 3 =", {s("1 ÷ 3 × 3 / 1")}},
        {"0.1 + 0.2 =", "0.3", "0.1 + 0.2 =", {s("0.1 + 0.2 / 0.3")}},
        {"( 0.1 + 0.2 ) × 10 =", "3", "(0.1 + 0.2) × 10 =", {s("(0.1 + 0.2) × 10 / 3")}},
        {"1.1 × 3 =", "3.3", "1.1 × 3 =", {s("1.1 × 3 / 3.3")}},
        {"10 ÷ 3 × 3 =", "10", "10 ÷ 3 × 3 =", {s("10 ÷ 3 × 3 / 10")}},
        {"10 ÷ 3 = × 3 =",
         "10",
         "3.333333333 × 3 =",
         {s("10 ÷ 3 / 3.333333333"), s("3.333333333 × 3 / 10")}},
        {"( 10 ÷ 3 ) × 3 =", "10", "(10 ÷ 3) × 3 =", {s("(10 ÷ 3) × 3 / 10")}},
        {"2 √x × 2 √x =",
         "2",
         "1.414213562 × √(2) =",
         {s("√(2) / 1.414213562"), s("1.414213562 × √(2) / 2")}},
        {"1 ÷ 3 = m+ m+ m+ mr", "1", "", {s("1 ÷ 3 / 0.3333333333")}},
        // With fixed places the result still carries its unrounded value ...
        {"1 ÷ 3 = × 3 =",
         "1.00",
         "0.33 × 3.00 =",
         {s("1.00 ÷ 3.00 / 0.33"), s("0.33 × 3.00 / 1.00")},
         2},
        // ... but a constant is used as shown.
        {"π × 2 =", "6.28", "π × 2.00 =", {s("π × 2.00 / 6.28")}, 2},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine engine;
        engine.setDecimalPlaces(c.decimalPlaces);
        KeySequence::run(engine, QString::fromUtf8(c.keys));
        EXPECT_EQ(engine.display().toStdString(), c.display);
        EXPECT_EQ(engine.expression().toStdString(), c.expression);
        EXPECT_EQ(tapeLines(engine).join(QLatin1String(" | ")).toStdString(),
                  c.tape.join(QLatin1String(" | ")).toStdString());
    }
}

// What a person expects to read is the decimal result of the decimals keyed, not the binary
// noise left by cancelling operands. Expected values are exact decimal arithmetic (computed
// with an independent arbitrary-precision calculator), shown in the display's "%.10g" form;
// a percent key is the entry divided by 100. The tape carries the same text as the display.
TEST(CalculatorEngine, ResultsAreTheDecimalResultsOfTheKeyedNumbers)
{
    struct Case {
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        // Cancellation: the operands' 15th digit says where the real digits end.
        {"0.3 − 0.2 − 0.1 =", "0"},
        {"0.1 + 0.2 − 0.3 =", "0"},
        {"1 − 0.9 − 0.1 =", "0"},
        {"5.000000001 − 5 =", "1e-09"},
        {"1.0000001 − 1 =", "1e-07"},
        {"0.000001 − 0.0000009 =", "1e-07"},
        {"100.1 − 100 − 0.1 =", "0"},
        {"33.33 + 33.33 + 33.34 − 100 =", "0"},
        // Long decimals, all fifteen digits real.
        {"paste:12345.6789012345 − paste:12345.6789012344 =", "1e-10"},
        {"paste:123456.789012345 − paste:123456.789012344 =", "1e-09"},
        // Products carried on.
        {"0.1 × 3 − 0.3 =", "0"},
        {"1.1 × 1.1 − 1.21 =", "0"},
        {"1.1 xʸ 2 − 1.21 =", "0"},
        {"4.35 × 100 − 435 =", "0"},
        {"19.99 × 3 − 59.97 =", "0"},
        {"2.675 × 3 =", "8.025"},
        {"1 ÷ 3 × 3 − 1 =", "0"},
        {"1 ÷ 7 × 7 − 1 =", "0"},
        // Percent.
        {"200 + 10 % =", "200.1"},
        {"50 + 0.1 % =", "50.001"},
        {"1.15 % − 0.0115 =", "0"},
        // Very large and very small.
        {"0.000000001 × 0.000000001 =", "1e-18"},
        {"paste:0.00000000000001 ÷ 3 =", "3.333333333e-15"},
        {"123456789012345 × 1000 =", "1.23456789e+17"},
        {"paste:1e300 × paste:1e8 =", "1e+308"},
        {"paste:1e-300 − paste:1e-301 =", "9e-301"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine engine;
        KeySequence::run(engine, QString::fromUtf8(c.keys));
        EXPECT_EQ(engine.display().toStdString(), c.display);
        ASSERT_FALSE(engine.tape().isEmpty());
        EXPECT_EQ(engine.tape().last().result().toStdString(), c.display);
    }

    // The memory register adds up the same way.
    CalculatorEngine engine;
    KeySequence::run(engine, QStringLiteral("0.3 m+ AC 0.2 m− AC 0.1 m− AC mr"));
    EXPECT_EQ(engine.display(), QStringLiteral("0"));
}

// What a person checking by hand reads, each value as an independent arbitrary-precision
// calculator gives it (and Python's decimal for the fixed places): constants and recalled
// values keep their full value, a trigonometric key at a whole quarter turn is exact (tan has
// no value there), cancellation keeps every digit the operands make certain, fixed places
// round halves up, and the tape writes a typed operand with every digit typed.
TEST(CalculatorEngine, ResultsAgreeWithAnArbitraryPrecisionReference)
{
    const EngineCase cases[] = {
        {"π sin", "0", "sin(π) =", {s("sin(π) / 0")}, std::nullopt, Angle::radians},
        {"π × 2 =", "6.283185307", "π × 2 =", {s("π × 2 / 6.283185307")}},
        {"e ln", "1", "ln(e) =", {s("ln(e) / 1")}},
        {"1 ÷ 3 = m+ AC mr × 3 =",
         "1",
         "0.3333333333 × 3 =",
         {s("1 ÷ 3 / 0.3333333333"), s("0.3333333333 × 3 / 1")}},
        {"180 sin", "0", "sin(180) =", {s("sin(180) / 0")}},
        {"90 cos", "0", "cos(90) =", {s("cos(90) / 0")}},
        {"270 sin", "-1", "sin(270) =", {s("sin(270) / -1")}},
        {"360 neg tan", "0", "tan(-360) =", {s("tan(-360) / 0")}},
        {"90 tan", "Error", "tan(90) =", {}},
        {"270 tan", "Error", "tan(270) =", {}},
        {"π ÷ 2 = tan",
         "Error",
         "tan(1.570796327) =",
         {s("π ÷ 2 / 1.570796327")},
         std::nullopt,
         Angle::radians},
        {"π × 3 = cos",
         "-1",
         "cos(9.424777961) =",
         {s("π × 3 / 9.424777961"), s("cos(9.424777961) / -1")},
         std::nullopt,
         Angle::radians},
        {"2 ÷ 3 − 0.6666666666 =",
         "6.666666667e-11",
         "2 ÷ 3 − 0.6666666666 =",
         {s("2 ÷ 3 − 0.6666666666 / 6.666666667e-11")}},
        {"9.87654321 × 1.23456789 − 12.1932631 =",
         "1.12635269e-08",
         "9.87654321 × 1.23456789 − 12.1932631 =",
         {s("9.87654321 × 1.23456789 − 12.1932631 / 1.12635269e-08")}},
        {"30 sin − 0.5 =", "0", "0.5 − 0.5 =", {s("sin(30) / 0.5"), s("0.5 − 0.5 / 0")}},
        {"2.675 + 0 =", "2.68", "2.675 + 0.00 =", {s("2.675 + 0.00 / 2.68")}, 2},
        {"1.005 + 0 =", "1.01", "1.005 + 0.00 =", {s("1.005 + 0.00 / 1.01")}, 2},
        {"100000000.01 − 100000000 =",
         "0.01",
         "100000000.01 − 100000000 =",
         {s("100000000.01 − 100000000 / 0.01")}},
        {"2 + 3. =", "5", "2 + 3 =", {s("2 + 3 / 5")}},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine engine;
        engine.setAngleUnit(c.angle);
        engine.setDecimalPlaces(c.decimalPlaces);
        KeySequence::run(engine, QString::fromUtf8(c.keys));
        EXPECT_EQ(engine.display().toStdString(), c.display);
        EXPECT_EQ(engine.expression().toStdString(), c.expression);
        EXPECT_EQ(tapeLines(engine).join(QLatin1String(" | ")).toStdString(),
                  c.tape.join(QLatin1String(" | ")).toStdString());
    }
}

TEST(CalculatorEngine, FormatFollowsTheCFormatsAndTreatsBadPlacesAsAutomatic)
{
    struct Case {
        double value;
        std::optional<int> places;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, std::nullopt, "0"},
        {-0.0, std::nullopt, "-0"},
        {-0.0, 2, "-0.00"},
        {std::nan(""), std::nullopt, "Error"},
        {inf, 2, "Error"},
        {-inf, std::nullopt, "Error"},
        {1e15, std::nullopt, "1e+15"},
        {999999999999999.0, std::nullopt, "999999999999999"},
        {-999999999999999.0, std::nullopt, "-999999999999999"},
        {2.5, std::nullopt, "2.5"},
        {1234567890.5, std::nullopt, "1234567890"}, // ties to even, as printf
        {1234567891.5, std::nullopt, "1234567892"},
        {12345678901.5, std::nullopt, "1.23456789e+10"},
        {0.0001, std::nullopt, "0.0001"},
        {0.00001, std::nullopt, "1e-05"},
        {1.0 / 3.0, std::nullopt, "0.3333333333"},
        {1e100, std::nullopt, "1e+100"},
        {3.14159, 2, "3.14"},
        {20.0, 2, "20.00"},
        {2.5, 0, "3"}, // halves up on the decimal value
        {2.675, 2, "2.68"},
        {1.005, 2, "1.01"},
        {-1.005, 2, "-1.01"},
        {3.5, 0, "4"},
        {1.0 / 3.0, 8, "0.33333333"},
        {1e20, 1, "100000000000000000000.0"},
        // Past 30 significant digits a fixed text is written as the automatic format does.
        {1e31, 8, "1e+31"},
        {1e31, 2, "1e+31"},
        {-1e39, 0, "-1e+39"},
        {1.2345678901234568e26, 3, "123456789012345680000000000.000"},
        {1.2345678901234568e27, 3, "1.23456789e+27"},
        {1e300, 8, "1e+300"},
        {5e-324, 8, "0.00000000"},
        // The mend: places outside 0...8 count as automatic.
        {2.5, 9, "2.5"},
        {2.5, -1, "2.5"},
        {2.5, INT_MAX, "2.5"},
        {2.5, INT_MIN, "2.5"},
        {1.0 / 3.0, 100, "0.3333333333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CalculatorEngine::format(c.value, c.places).toStdString(), c.text);
    }
}

TEST(CalculatorEngine, DecimalPlacesOutsideTheRangeAreStoredAsAutomatic)
{
    const std::optional<int> cases[] = {-1, 9, 12, INT_MAX, INT_MIN};
    for (const std::optional<int>& places : cases) {
        SCOPED_TRACE(*places);
        CalculatorEngine engine;
        engine.setDecimalPlaces(places);
        EXPECT_EQ(engine.decimalPlaces(), std::nullopt);
        KeySequence::run(engine, QStringLiteral("10 ÷ 4 ="));
        EXPECT_EQ(engine.display(), QStringLiteral("2.5"));
    }
    for (int places = 0; places <= 8; ++places) {
        CalculatorEngine engine;
        engine.setDecimalPlaces(places);
        EXPECT_EQ(engine.decimalPlaces(), places);
    }
}

TEST(CalculatorEngine, NewDecimalPlacesApplyToTheNextValueOnly)
{
    CalculatorEngine engine;
    KeySequence::run(engine, QStringLiteral("10 ÷ 4 ="));
    engine.setDecimalPlaces(2);
    EXPECT_EQ(engine.display(), QStringLiteral("2.5"));
    KeySequence::run(engine, QStringLiteral("+"));
    EXPECT_EQ(engine.display(), QStringLiteral("2.50"));
}

TEST(CalculatorEngine, StateFlagsFollowTheCalculation)
{
    struct Case {
        const char* keys;
        bool showingResult;
        bool canClearEntry;
        std::optional<CalculatorButton> pending;
    };
    const Case cases[] = {
        {"", false, false, std::nullopt},
        {"0", false, false, std::nullopt},
        {"7", false, true, std::nullopt},
        {"2 +", false, false, CalculatorButton(Kind::add)},
        {"2 + ×", false, false, CalculatorButton(Kind::multiply)},
        {"2 + 3", false, true, CalculatorButton(Kind::add)},
        {"2 + π", false, true, CalculatorButton(Kind::add)},
        {"2 + 3 =", true, false, std::nullopt},
        {"9 √x", true, false, std::nullopt},
        {"5 ÷ 0 =", false, false, std::nullopt},
        {"2 xʸ", false, false, CalculatorButton(Kind::power)},
        {"2 + 3 ⌫ ⌫", false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine engine;
        KeySequence::run(engine, QString::fromUtf8(c.keys));
        EXPECT_EQ(engine.isShowingResult(), c.showingResult);
        EXPECT_EQ(engine.canClearEntry(), c.canClearEntry);
        EXPECT_EQ(engine.pendingButton(), c.pending);
    }
}

TEST(CalculatorEngine, RefusedPasteChangesNothing)
{
    const char* refused[] = {"",    "abc", "1e400", "-1e400", "1,5", " 1", "1 ",
                             "nan", "inf", "0x10",  "--1",    "1e",  "."};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        CalculatorEngine engine;
        KeySequence::run(engine, QStringLiteral("5 ÷ 0 ="));
        const CalculatorEngine before = engine;
        EXPECT_FALSE(engine.enterPasted(QString::fromUtf8(text)));
        EXPECT_TRUE(engine == before);
        EXPECT_EQ(engine.display(), QStringLiteral("Error"));
    }
}

TEST(CalculatorEngine, AcceptedPasteReturnsTrueAndClearsAnError)
{
    CalculatorEngine engine;
    KeySequence::run(engine, QStringLiteral("5 ÷ 0 ="));
    EXPECT_TRUE(engine.enterPasted(QStringLiteral("-1234.5")));
    EXPECT_FALSE(engine.isErrored());
    EXPECT_EQ(engine.display(), QStringLiteral("-1234.5"));
    KeySequence::run(engine, QStringLiteral("6 + 1 ="));
    EXPECT_EQ(engine.display(), QStringLiteral("-1233.56"));

    // enterPastedValue takes the caller's value with the text.
    CalculatorEngine other;
    other.enterPastedValue(QStringLiteral("1e3"), 1000.0);
    EXPECT_EQ(other.display(), QStringLiteral("1000"));
    EXPECT_EQ(other.expression(), QString());
}

TEST(CalculatorEngine, MemoryTapeAngleAndPlacesSurviveClearingAndErrors)
{
    CalculatorEngine engine;
    engine.setAngleUnit(Angle::radians);
    engine.setDecimalPlaces(3);
    KeySequence::run(engine, QStringLiteral("4 + 5 = 6 m+ 5 ÷ 0 = AC C"));
    EXPECT_EQ(engine.memory(), 6.0);
    EXPECT_EQ(engine.tape().size(), 1);
    EXPECT_EQ(engine.angleUnit(), Angle::radians);
    EXPECT_EQ(engine.decimalPlaces(), 3);
    engine.clearTape();
    EXPECT_TRUE(engine.tape().isEmpty());
    EXPECT_EQ(engine.memory(), 6.0);
}

TEST(CalculatorEngine, KeysWithNoMeaningWhereTheCalculationStandsAreRefused)
{
    using K = CalculatorButton::Kind;
    struct Case {
        const char* before;
        CalculatorButton key;
    };
    const Case cases[] = {
        {"", K::closeParenthesis},        {"12 × ( 3 + 4 )", K::closeParenthesis},
        {"5", K::openParenthesis},        {"2 + 3", K::openParenthesis},
        {"2 + π", K::openParenthesis},    {"(", K::closeParenthesis},
        {"( 3 +", K::closeParenthesis},   {"2 × ( 3 +", K::equals},
        {"5 ÷ 0 =", K::closeParenthesis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + std::string(" then ") + c.key.label().toStdString());
        CalculatorEngine engine;
        KeySequence::run(engine, QString::fromUtf8(c.before));
        const CalculatorEngine before = engine;
        EXPECT_FALSE(engine.press(c.key));
        EXPECT_TRUE(engine == before);
    }
}

TEST(CalculatorEngine, EveryTapeEntryGetsItsOwnId)
{
    CalculatorEngine engine;
    KeySequence::run(engine, QStringLiteral("1 + 1 = 2 + 2 = 9 √x 9 √x"));
    ASSERT_EQ(engine.tape().size(), 4);
    QSet<QUuid> ids;
    for (const TapeEntry& entry : engine.tape()) {
        EXPECT_FALSE(entry.id().isNull());
        ids.insert(entry.id());
    }
    EXPECT_EQ(ids.size(), 4);
}

TEST(CalculatorEngine, ButtonLabelsAreTheKeyFaces)
{
    struct Case {
        CalculatorButton button;
        const char* label;
    };
    const Case cases[] = {
        {CalculatorButton::digit(0), "0"},
        {CalculatorButton::digit(7), "7"},
        {Kind::decimal, "."},
        {Kind::allClear, "AC"},
        {Kind::clearEntry, "C"},
        {Kind::backspace, "⌫"},
        {Kind::toggleSign, "±"},
        {Kind::percent, "%"},
        {Kind::add, "+"},
        {Kind::subtract, "−"},
        {Kind::multiply, "×"},
        {Kind::divide, "÷"},
        {Kind::power, "xʸ"},
        {Kind::equals, "="},
        {Kind::sin, "sin"},
        {Kind::cos, "cos"},
        {Kind::tan, "tan"},
        {Kind::asin, "sin⁻¹"},
        {Kind::acos, "cos⁻¹"},
        {Kind::atan, "tan⁻¹"},
        {Kind::ln, "ln"},
        {Kind::log10, "log"},
        {Kind::exp, "eˣ"},
        {Kind::sqrt, "√x"},
        {Kind::square, "x²"},
        {Kind::cube, "x³"},
        {Kind::reciprocal, "1/x"},
        {Kind::factorial, "x!"},
        {Kind::pi, "π"},
        {Kind::e, "e"},
        {Kind::memoryClear, "mc"},
        {Kind::memoryRecall, "mr"},
        {Kind::memoryAdd, "m+"},
        {Kind::memorySubtract, "m−"},
        {Kind::openParenthesis, "("},
        {Kind::closeParenthesis, ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.button.label(), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(QStringLiteral(u"\u232B"), CalculatorButton(Kind::backspace).label());
    EXPECT_EQ(QStringLiteral(u"m\u2212"), CalculatorButton(Kind::memorySubtract).label());

    // The 34 plain cases, in declaration order, all distinct, the digit key not among them.
    const auto& plain = CalculatorButton::plainCases();
    QSet<CalculatorButton> distinct(plain.begin(), plain.end());
    EXPECT_EQ(distinct.size(), 34);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(plain[i].kind()), i + 1);
    }
    EXPECT_NE(CalculatorButton::digit(1), CalculatorButton::digit(2));
    EXPECT_EQ(CalculatorButton::digit(0), CalculatorButton(Kind::digit));
}

TEST(CalculatorEngine, AngleUnitRawValuesRoundTrip)
{
    EXPECT_EQ(CalculatorEngine::rawValue(Angle::degrees), QStringLiteral("degrees"));
    EXPECT_EQ(CalculatorEngine::rawValue(Angle::radians), QStringLiteral("radians"));
    EXPECT_EQ(CalculatorEngine::angleUnitFromRawValue(u"radians"), Angle::radians);
    EXPECT_EQ(CalculatorEngine::angleUnitFromRawValue(u"degrees"), Angle::degrees);
    EXPECT_EQ(CalculatorEngine::angleUnitFromRawValue(u"Radians"), std::nullopt);
    EXPECT_EQ(CalculatorEngine::angleUnitFromRawValue(u""), std::nullopt);
}

TEST(TapeFormatter, TextJoinsEntriesWithSeparatorsAndBlankLines)
{
    struct Case {
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"1.5 + 2.25 =", "1.5 + 2.25\n--------\n3.75"},
        {"1.5 + 2.25 = 9 √x", "1.5 + 2.25\n--------\n3.75\n\n√(9)\n--------\n3"},
        {"1 + 1 = 2 + 2 = 3 x²", "1 + 1\n--------\n2\n\n2 + 2\n--------\n4\n\n(3)²\n--------\n9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine engine;
        KeySequence::run(engine, QString::fromUtf8(c.keys));
        EXPECT_EQ(TapeFormatter::text(engine.tape()).toStdString(), c.text);
    }
}
