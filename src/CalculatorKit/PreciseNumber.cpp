#include "CalculatorKit/PreciseNumber_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace CalculatorKitPrivate {

namespace {

__extension__ typedef unsigned __int128 Coefficient;

// The decimal digits the conversions work with: one more than the wide float holds for
// certain would show its own rounding, so 33.
constexpr int workDigits = 33;

Coefficient powerOfTenCoefficient(int k)
{
    Coefficient c = 1;
    for (int i = 0; i < k; ++i) {
        c *= 10;
    }
    return c;
}

// 10^k, exact while 5^k fits the mantissa (k up to 48).
Wide powerOfTen(int k)
{
    Wide result = 1;
    Wide factor = 10;
    for (int n = std::abs(k); n > 0; n >>= 1) {
        if (n & 1) {
            result *= factor;
        }
        factor *= factor;
    }
    return k < 0 ? Wide(1) / result : result;
}

// v × 10^k with one rounding where 10^|k| is exact.
Wide scaledByPowerOfTen(Wide v, int k)
{
    return k >= 0 ? v * powerOfTen(k) : v / powerOfTen(-k);
}

// A non-zero finite value as `coefficient` × 10^(exponent − 32), the coefficient of exactly 33
// digits: `exponent` is the decimal exponent of the first digit.
struct Digits {
    bool negative = false;
    Coefficient coefficient = 0;
    int exponent = 0;
};

Digits digitsOf(Wide v)
{
    Digits d;
    d.negative = v < 0;
    const Wide magnitude = absolute(v);
    const double approximate = double(magnitude);
    int exponent = int(std::floor(std::log10(approximate)));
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
    d.exponent = exponent;
    return d;
}

// Keeps the digits at decimal positions `position` and above (position 0 is the units).
// Returns the kept coefficient, whose last digit stands at `position`.
Coefficient roundedAt(const Digits& d, int position, bool halfToEven)
{
    const int lowest = d.exponent - (workDigits - 1);
    const int drop = position - lowest;
    if (drop <= 0) {
        return d.coefficient * powerOfTenCoefficient(-drop);
    }
    if (drop > workDigits) {
        return 0;
    }
    const Coefficient unit = powerOfTenCoefficient(drop);
    const Coefficient kept = d.coefficient / unit;
    const Coefficient rest = d.coefficient % unit;
    const Coefficient half = unit / 2;
    const bool up = rest > half || (rest == half && (!halfToEven || (kept % 2) == 1));
    return kept + (up ? 1 : 0);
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

// The number's digits, `places` of them after the point.
QString withPoint(bool negative, Coefficient c, int places)
{
    QString digits = decimalText(c);
    if (places > 0) {
        if (digits.size() <= places) {
            digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
        }
        digits.insert(digits.size() - places, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

Wide fromDigits(bool negative, Coefficient c, int lastPosition)
{
    const Wide v = scaledByPowerOfTen(Wide(c), lastPosition);
    return negative ? -v : v;
}

int exponentOf(Wide v)
{
    return digitsOf(v).exponent;
}

Precise checked(Wide v, int digits)
{
    const double approximate = double(v);
    if (std::isfinite(approximate) && approximate == 0.0 && v != 0) {
        return {v < 0 ? -Wide(0) : Wide(0), digits}; // below a double's range
    }
    return {v, digits};
}

Precise sum(Wide total, const Precise& a, const Precise& b)
{
    if (!std::isfinite(double(total)) || total == 0) {
        return {total, std::min(a.digits, b.digits)};
    }
    // The last certain decimal position of the sum is the coarser of the operands' own.
    int position = INT_MIN;
    for (const Precise* operand : {&a, &b}) {
        if (operand->value != 0) {
            position = std::max(position, exponentOf(operand->value) - operand->digits + 1);
        }
    }
    const int digits = std::min(exponentOf(total) - position + 1, int(Precise::exactDigits));
    if (digits <= 0) {
        // The whole sum lies below the last certain digit: zero, or one unit of that digit.
        const Wide unit = powerOfTen(position);
        if (absolute(total) * 2 >= unit) {
            return {total < 0 ? -unit : unit, 1};
        }
        return {0, 1};
    }
    return checked(rounded(total, digits).value, digits);
}

bool readDigitsInto(QStringView text, bool* negative, Coefficient* c, int* exponent)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    *negative = false;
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
        } else if (!fraction) {
            ++scale;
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
    return v < 0 || (v == 0 && Wide(1) / v < 0);
}

std::optional<Precise> readPrecise(QStringView text)
{
    bool negative = false;
    Coefficient c = 0;
    int exponent = 0;
    if (!readDigitsInto(text, &negative, &c, &exponent)) {
        return std::nullopt;
    }
    if (c == 0) {
        return Precise{negative ? -Wide(0) : Wide(0), Precise::exactDigits};
    }
    // Far outside a double's range either way: no need to build the power.
    const int magnitude = exponent + int(decimalText(c).size());
    if (magnitude > 400) {
        return Precise{negative ? -Wide(1) / Wide(0) : Wide(1) / Wide(0), 0};
    }
    if (magnitude < -400) {
        return Precise{negative ? -Wide(0) : Wide(0), Precise::exactDigits};
    }
    return checked(fromDigits(negative, c, exponent), Precise::exactDigits);
}

Precise fromDouble(double value, int digits)
{
    if (!std::isfinite(value)) {
        return {Wide(value), 0};
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::optional<Precise> read =
        readPrecise(QString::fromLatin1(buffer.data(), qsizetype(result.ptr - buffer.data())));
    Precise p = read.value_or(Precise{Wide(value), digits});
    p.digits = digits;
    return p;
}

double toDouble(const Precise& number)
{
    return double(number.value);
}

bool isFinite(const Precise& number)
{
    return std::isfinite(double(number.value));
}

Precise rounded(Wide value, int digits)
{
    if (value == 0 || !std::isfinite(double(value)) || digits >= workDigits) {
        return {value, digits};
    }
    digits = std::max(digits, 1);
    const Digits d = digitsOf(value);
    const int position = d.exponent - digits + 1;
    return {fromDigits(d.negative, roundedAt(d, position, false), position), digits};
}

Precise add(const Precise& a, const Precise& b)
{
    return sum(a.value + b.value, a, b);
}

Precise subtract(const Precise& a, const Precise& b)
{
    return sum(a.value - b.value, a, b);
}

Precise multiply(const Precise& a, const Precise& b)
{
    const int digits = std::min(a.digits, b.digits);
    return checked(rounded(a.value * b.value, digits).value, digits);
}

std::optional<Precise> divide(const Precise& a, const Precise& b)
{
    if (b.value == 0) {
        return std::nullopt;
    }
    const int digits = std::min(a.digits, b.digits);
    return checked(rounded(a.value / b.value, digits).value, digits);
}

std::optional<Precise> power(const Precise& base, const Precise& exponent)
{
    constexpr long long largestWholePower = 4096;
    if (isWhole(exponent) && absolute(exponent.value) <= largestWholePower) {
        const long long n = (long long)exponent.value;
        Wide result = 1;
        Wide factor = base.value;
        for (long long k = n < 0 ? -n : n; k > 0; k >>= 1) {
            if (k & 1) {
                result *= factor;
            }
            factor *= factor;
        }
        if (n < 0) {
            if (result == 0) {
                return std::nullopt;
            }
            result = Wide(1) / result;
        }
        const int digits = std::min(base.digits, int(Precise::exactDigits));
        const Precise p = checked(rounded(result, digits).value, digits);
        return isFinite(p) ? std::optional<Precise>(p) : std::nullopt;
    }
    const long double r = std::pow((long double)base.value, (long double)exponent.value);
    if (!std::isfinite(double(r))) {
        return std::nullopt;
    }
    const int digits = std::min({base.digits, exponent.digits, int(Precise::functionDigits)});
    return checked(rounded(Wide(r), digits).value, digits);
}

std::optional<long long> quarterTurns(const Precise& angle, Wide quarter)
{
    const Wide turns = angle.value / quarter;
    if (!(absolute(turns) < Wide(1e15))) {
        return std::nullopt;
    }
    const long long n = (long long)(turns < 0 ? turns - Wide(0.5) : turns + Wide(0.5));
    const Wide off = absolute(angle.value - Wide(n) * quarter);
    const Wide scale = std::max(Wide(1), absolute(angle.value));
    if (off <= scale * Wide(1e-25)) {
        return n;
    }
    return std::nullopt;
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

QString fixedText(const Precise& number, int places)
{
    const bool negative = Precise::isNegative(number.value);
    if (number.value == 0) {
        return withPoint(negative, 0, places);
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
    const Digits d = digitsOf(number.value);
    int exponent = d.exponent;
    Coefficient kept = roundedAt(d, exponent - significantDigits + 1, true);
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
        text = trimmed(withPoint(false, kept, significantDigits - 1 - exponent));
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace CalculatorKitPrivate
