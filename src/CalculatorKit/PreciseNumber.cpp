#include "CalculatorKit/PreciseNumber_p.h"

#include <quadmath.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace CalculatorKitPrivate {

namespace {

__extension__ typedef unsigned __int128 Coefficient;

// The decimal digits the conversions work with: one more than the wide float holds for
// certain would show its own rounding, so 33.
constexpr int workDigits = Precise::wideDigits;

// One unit in the last place of a wide value, relative: 2^-112.
// (Functions, so that no other file's static initialisation sees them unset.)
Wide unitRoundoff()
{
    static const Wide value = ldexpq(1, -112);
    return value;
}
// What the wide float's library functions are trusted to: a few units in the last place.
Wide functionRoundoff()
{
    return 4 * unitRoundoff();
}
// Below this a non-zero result has lost its digits to the wide float's underflow.
// How small a part of its operands a cancellation's leftover noise must be to count as zero:
// below what a double could resolve.
Wide cancellationNoise()
{
    static const Wide value = powq(10, -15);
    return value;
}

Wide smallestResult()
{
    static const Wide value = powq(10, -4900);
    return value;
}

Coefficient powerOfTenCoefficient(int k)
{
    Coefficient c = 1;
    for (int i = 0; i < k; ++i) {
        c *= 10;
    }
    return c;
}

// 10^k for 0 <= k <= 4000, exact while 5^k fits the mantissa (k up to 48).
Wide powerOfTen(int k)
{
    Wide result = 1;
    Wide factor = 10;
    for (int n = k; n > 0; n >>= 1) {
        if (n & 1) {
            result *= factor;
        }
        if (n > 1) {
            factor *= factor;
        }
    }
    return result;
}

// v × 10^k; one rounding where 10^|k| is exact, a few more past that. Steps of at most 4000 keep
// every factor inside the range when v is at its edge.
Wide scaledByPowerOfTen(Wide v, int k)
{
    while (k > 4000) {
        v *= powerOfTen(4000);
        k -= 4000;
    }
    while (k < -4000) {
        v /= powerOfTen(4000);
        k += 4000;
    }
    return k >= 0 ? v * powerOfTen(k) : v / powerOfTen(-k);
}

bool isFiniteWide(Wide v)
{
    return finiteq(v) != 0;
}

// A non-zero finite value as `coefficient` × 10^(exponent − 32), the coefficient of exactly 33
// digits: `exponent` is the decimal exponent of the first digit.
struct Digits {
    bool negative = false;
    Coefficient coefficient = 0;
    int exponent = 0;
};

// The decimal exponent of a positive value, give or take one (digitsOf settles it).
int decimalExponent(Wide magnitude)
{
    // A double's logarithm is cheaper than the wide one and as good, inside a double's range.
    const double approximate = double(magnitude);
    if (approximate > DBL_MIN && approximate < DBL_MAX) {
        return int(std::floor(std::log10(approximate)));
    }
    return int(floorq(log10q(magnitude)));
}

Digits digitsOf(Wide v)
{
    Digits d;
    d.negative = v < 0;
    const Wide magnitude = absolute(v);
    int exponent = decimalExponent(magnitude);
    const Coefficient low = powerOfTenCoefficient(workDigits - 1);
    const Coefficient high = powerOfTenCoefficient(workDigits);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Wide scaled = scaledByPowerOfTen(magnitude, workDigits - 1 - exponent);
        const Coefficient c = Coefficient(scaled + Wide(0.5));
        if (c >= high) {
            ++exponent;
        } else if (c < low) {
            --exponent;
        } else {
            d.coefficient = c;
            break;
        }
    }
    if (d.coefficient == 0) {
        d.coefficient = low; // only a value just under a power of ten gets here
    }
    d.exponent = exponent;
    return d;
}

// Keeps the digits at decimal positions `position` and above (position 0 is the units), for a
// position inside or below the coefficient. Returns the kept coefficient, whose last digit
// stands at `position` (it may have one digit more than before when it rounds up to a power
// of ten), and the count of zeros that follow it down to `position`.
struct Kept {
    Coefficient coefficient = 0;
    int zeros = 0;
};

Kept roundedAt(const Digits& d, int position, bool halfToEven)
{
    const int lowest = d.exponent - (workDigits - 1);
    const int drop = position - lowest;
    if (drop <= 0) {
        return {d.coefficient, -drop};
    }
    if (drop > workDigits) {
        return {0, 0};
    }
    const Coefficient unit = powerOfTenCoefficient(drop);
    const Coefficient kept = d.coefficient / unit;
    const Coefficient rest = d.coefficient % unit;
    const Coefficient half = unit / 2;
    const bool up = rest > half || (rest == half && (!halfToEven || (kept % 2) == 1));
    return {kept + (up ? 1 : 0), 0};
}

QString decimalText(Coefficient c)
{
    if (c == 0) {
        return QStringLiteral("0");
    }
    std::array<char, 48> buffer{};
    int n = 0;
    while (c > 0) {
        buffer[size_t(n++)] = char('0' + int(c % 10));
        c /= 10;
    }
    QString text;
    text.reserve(n);
    while (n > 0) {
        text += QLatin1Char(buffer[size_t(--n)]);
    }
    return text;
}

// The digits of `kept` followed by its zeros, `places` of them after the point.
QString withPoint(bool negative, const Kept& kept, int places)
{
    QString digits = decimalText(kept.coefficient);
    if (kept.coefficient != 0) {
        digits += QString(kept.zeros, QLatin1Char('0'));
    }
    if (places > 0) {
        if (digits.size() <= places) {
            digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
        }
        digits.insert(digits.size() - places, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

int exponentOf(Wide v)
{
    return digitsOf(v).exponent;
}

// A product or quotient with its bound: a non-zero value below the smallest result has
// underflowed, which is an error (shown as an overflow is). Neither can lose certain digits
// the way a sum does: their bound stays relative to their operands'.
Precise settledProduct(Wide value, Wide error)
{
    if (isFiniteWide(value) && value != 0 && absolute(value) < smallestResult()) {
        return {Wide(HUGE_VALQ), 0};
    }
    return {value, error};
}

// A sum or a function's value with its bound, where `scale` is the size of what it was worked
// out from (the larger operand; 1 for sin or ln). A value of which not one digit is certain is
// zero when its bound is a tiny part of that scale: what an exact cancellation leaves (√3
// squared less 3) is the wide float's noise, and the zero is taken as exact, so that it stays
// zero when multiplied by 10^59 as a person expects. Otherwise it is an error: sin of an
// angle known only to the nearest turn has no digit to show.
Precise settled(Wide value, Wide error, Wide scale, bool exactZeroIsCertain)
{
    if (!isFiniteWide(value) || !isFiniteWide(error)) {
        return {value, error};
    }
    if (value != 0 && absolute(value) < smallestResult()) {
        return {Wide(HUGE_VALQ), 0};
    }
    if (value != 0 && error * 10 <= absolute(value)) {
        return {value, error};
    }
    if (error <= scale * cancellationNoise()) {
        return {value == 0 ? value : Wide(0), 0};
    }
    if (value == 0 && exactZeroIsCertain) {
        return {value, error};
    }
    return {Wide(HUGE_VALQ), 0};
}

// Reads the digits of a decimal; `truncated` tells that non-zero digits past the 36 kept
// were dropped.
bool readDigitsInto(QStringView text, bool* negative, Coefficient* c, int* exponent,
                    bool* truncated)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    *negative = false;
    *truncated = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        *negative = text[i] == u'-';
        ++i;
    }
    int significant = 0;
    int scale = 0;
    int mantissaDigits = 0;
    bool fraction = false;
    constexpr int maximumDigits = 36;
    for (; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'.' && !fraction) {
            fraction = true;
            continue;
        }
        if (ch < u'0' || ch > u'9') {
            break;
        }
        ++mantissaDigits;
        const int digit = ch - u'0';
        if (significant == 0 && digit == 0) {
            if (fraction) {
                --scale;
            }
            continue;
        }
        if (significant < maximumDigits) {
            *c = *c * 10 + Coefficient(digit);
            ++significant;
            if (fraction) {
                --scale;
            }
        } else {
            *truncated = *truncated || digit != 0;
            if (!fraction) {
                ++scale;
            }
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int value = 0;
        int exponentDigits = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            value = std::min(value * 10 + (text[i].unicode() - u'0'), 100000);
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
        scale += negativeExponent ? -value : value;
    }
    *exponent = scale;
    return i == n;
}

} // namespace

Wide absolute(Wide v)
{
    return v < 0 ? -v : v;
}

bool Precise::isNegative(Wide v)
{
    return signbitq(v) != 0;
}

std::optional<Precise> readPrecise(QStringView text)
{
    bool negative = false;
    Coefficient c = 0;
    int exponent = 0;
    bool truncated = false;
    if (!readDigitsInto(text, &negative, &c, &exponent, &truncated)) {
        return std::nullopt;
    }
    const Wide sign = negative ? -1 : 1;
    if (c == 0) {
        return Precise{sign * Wide(0), 0};
    }
    // Far outside the range either way: no need to build the power.
    const int magnitude = exponent + int(decimalText(c).size());
    if (magnitude > 400) {
        return Precise{sign * Wide(HUGE_VALQ), 0};
    }
    if (magnitude < -4890) {
        return Precise{sign * Wide(0), 0};
    }
    // The coefficient as a wide value, and how far that is from it.
    const Wide wide = Wide(c);
    const Coefficient back = Coefficient(wide);
    Wide coefficientError = Wide(back > c ? back - c : c - back) + (truncated ? 1 : 0);
    Wide value = 0;
    Wide error = 0;
    if (std::abs(exponent) <= 48) {
        // 10^|exponent| is exact: the one rounding of the product or quotient is measured
        // exactly by its remainder.
        const Wide p = powerOfTen(std::abs(exponent));
        if (exponent >= 0) {
            value = wide * p;
            error = absolute(fmaq(wide, p, -value)) + coefficientError * p;
        } else {
            value = wide / p;
            error =
                absolute(fmaq(-value, p, wide)) / p * (1 + unitRoundoff()) + coefficientError / p;
        }
    } else {
        value = scaledByPowerOfTen(wide, exponent);
        error =
            absolute(value) * unitRoundoff() * 64 + scaledByPowerOfTen(coefficientError, exponent);
    }
    return Precise{sign * value, error};
}

Precise fromDouble(double value)
{
    if (!std::isfinite(value)) {
        return {Wide(value), 0};
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::optional<Precise> read =
        readPrecise(QString::fromLatin1(buffer.data(), qsizetype(result.ptr - buffer.data())));
    return read.value_or(Precise{Wide(value), 0});
}

double toDouble(const Precise& number)
{
    return double(number.value);
}

bool isFinite(const Precise& number)
{
    return isFiniteWide(number.value) && absolute(number.value) <= Wide(DBL_MAX);
}

Precise exactly(long long n)
{
    return {Wide(n), 0};
}

Precise negated(const Precise& number)
{
    return {-number.value, number.error};
}

Precise add(const Precise& a, const Precise& b)
{
    const Wide s = a.value + b.value;
    if (!isFiniteWide(s)) {
        return {s, 0};
    }
    // The exact rounding error of the sum (two-sum).
    const Wide bVirtual = s - a.value;
    const Wide aVirtual = s - bVirtual;
    const Wide rounding = absolute((a.value - aVirtual) + (b.value - bVirtual));
    // Two equal values cancel to an exact zero, whatever their bounds.
    return settled(s, a.error + b.error + rounding, std::max(absolute(a.value), absolute(b.value)),
                   true);
}

Precise subtract(const Precise& a, const Precise& b)
{
    return add(a, negated(b));
}

Precise multiply(const Precise& a, const Precise& b)
{
    const Wide p = a.value * b.value;
    if (!isFiniteWide(p)) {
        return {p, 0};
    }
    if (a.value != 0 && b.value != 0 && p == 0) {
        return {Wide(HUGE_VALQ), 0};
    }
    const Wide rounding = absolute(fmaq(a.value, b.value, -p));
    const Wide error =
        absolute(a.value) * b.error + absolute(b.value) * a.error + a.error * b.error + rounding;
    return settledProduct(p, error);
}

std::optional<Precise> divide(const Precise& a, const Precise& b)
{
    const Wide divisor = absolute(b.value);
    if (b.value == 0 || divisor <= b.error) {
        return std::nullopt;
    }
    const Wide q = a.value / b.value;
    if (!isFiniteWide(q)) {
        return Precise{q, 0};
    }
    if (a.value != 0 && q == 0) {
        return Precise{Wide(HUGE_VALQ), 0};
    }
    const Wide rounding = absolute(fmaq(-q, b.value, a.value)) / divisor * (1 + 2 * unitRoundoff());
    const Wide error = (a.error + absolute(q) * b.error) / (divisor - b.error) + rounding;
    return settledProduct(q, error);
}

std::optional<long long> wholeNumber(const Precise& number, long long largest)
{
    if (!isFiniteWide(number.value)) {
        return std::nullopt;
    }
    const Wide n = roundq(number.value);
    if (absolute(n) > Wide(largest)) {
        return std::nullopt;
    }
    if (absolute(number.value - n) > number.error) {
        return std::nullopt;
    }
    return (long long)n;
}

std::optional<Precise> power(const Precise& base, const Precise& exponent)
{
    constexpr long long largestWholePower = 4096;
    if (const std::optional<long long> whole = wholeNumber(exponent, largestWholePower)) {
        // Repeated squaring with every product's rounding counted: 2^10 and 0.5^1075 stay
        // exact.
        const long long n = *whole;
        Precise result = exactly(1);
        Precise factor = base;
        for (long long k = n < 0 ? -n : n; k > 0; k >>= 1) {
            if (k & 1) {
                result = multiply(result, factor);
            }
            if (k > 1) {
                factor = multiply(factor, factor);
            }
            if (!isFiniteWide(result.value) || !isFiniteWide(factor.value)) {
                return std::nullopt;
            }
        }
        if (n < 0) {
            const std::optional<Precise> inverse = divide(exactly(1), result);
            if (!inverse) {
                return std::nullopt;
            }
            result = *inverse;
        }
        if (exponent.error > 0 && base.value != 0) {
            // base^(n ± ε) moves by base^n × ln|base| × ε.
            result.error += absolute(result.value * logq(absolute(base.value))) * exponent.error;
        }
        return isFinite(result) ? std::optional<Precise>(result) : std::nullopt;
    }
    const bool wholeExponent = floorq(exponent.value) == exponent.value;
    if (base.value < 0 && !wholeExponent) {
        return std::nullopt;
    }
    if (base.value == 0) {
        return exponent.value > 0 ? std::optional<Precise>(exactly(0)) : std::nullopt;
    }
    const Wide r = powq(base.value, exponent.value);
    if (!isFiniteWide(r) || r == 0) {
        return std::nullopt;
    }
    const Wide magnitude = absolute(base.value);
    const Wide propagated = absolute(r) * (absolute(exponent.value) * base.error / magnitude +
                                           absolute(logq(magnitude)) * exponent.error);
    const Precise p = computed(r, propagated, absolute(r));
    return isFinite(p) ? std::optional<Precise>(p) : std::nullopt;
}

Precise computed(Wide value, Wide propagated, Wide scale)
{
    return computedWithin(value, propagated + functionRoundoff() * absolute(value), scale);
}

Precise computedWithin(Wide value, Wide error, Wide scale)
{
    if (!isFiniteWide(value)) {
        return {value, 0};
    }
    return settled(value, error, scale, false);
}

int certainDigits(const Precise& number)
{
    if (number.error == 0) {
        return workDigits;
    }
    if (number.value == 0) {
        return 0;
    }
    const Wide ratio = absolute(number.value) / number.error;
    if (ratio < 1) {
        return 0;
    }
    if (ratio >= powerOfTen(workDigits)) {
        return workDigits;
    }
    return std::clamp(int(std::floor(std::log10(double(ratio)))), 0, workDigits);
}

bool isWhole(const Precise& number)
{
    if (number.value == 0) {
        return true;
    }
    const Digits d = digitsOf(number.value);
    if (d.exponent < 0) {
        return false;
    }
    if (d.exponent >= workDigits - 1) {
        return true;
    }
    return d.coefficient % powerOfTenCoefficient(workDigits - 1 - d.exponent) == 0;
}

int fixedTextDigits(const Precise& number, int places)
{
    if (number.value == 0) {
        return 1;
    }
    return std::max(1, exponentOf(number.value) + 1 + places);
}

QString fixedText(const Precise& number, int places)
{
    const bool negative = Precise::isNegative(number.value);
    if (number.value == 0) {
        return withPoint(negative, {}, places);
    }
    const Digits d = digitsOf(number.value);
    return withPoint(negative, roundedAt(d, -places, false), places);
}

QString generalText(const Precise& number, int significantDigits)
{
    const bool negative = Precise::isNegative(number.value);
    if (number.value == 0) {
        return negative ? QStringLiteral("-0") : QStringLiteral("0");
    }
    significantDigits = std::clamp(significantDigits, 1, workDigits);
    const Digits d = digitsOf(number.value);
    int exponent = d.exponent;
    Coefficient kept = roundedAt(d, exponent - significantDigits + 1, true).coefficient;
    if (kept >= powerOfTenCoefficient(significantDigits)) {
        kept /= 10;
        ++exponent;
    }
    QString digits = decimalText(kept);
    const auto trimmed = [](QString text) {
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0'))) {
                text.chop(1);
            }
            if (text.endsWith(QLatin1Char('.'))) {
                text.chop(1);
            }
        }
        return text;
    };
    QString text;
    if (exponent < -4 || exponent >= significantDigits) {
        text = digits.left(1);
        if (digits.size() > 1) {
            text += QLatin1Char('.') + digits.mid(1);
        }
        text = trimmed(text);
        const int shown = std::abs(exponent);
        text += QLatin1Char('e');
        text += QLatin1Char(exponent < 0 ? '-' : '+');
        text += (shown < 10 ? QStringLiteral("0") : QString()) + QString::number(shown);
    } else {
        text = trimmed(withPoint(false, {kept, 0}, significantDigits - 1 - exponent));
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace CalculatorKitPrivate
