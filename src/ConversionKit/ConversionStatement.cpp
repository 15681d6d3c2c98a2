#include "ConversionKit/ConversionStatement.h"

#include "ConversionKit/ConversionEngine.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// A positive finite number as its shortest round-trip decimal digits: the value is
// 0.d1d2d3... x 10^pointPosition. At most 17 digits, plus one for a carry.
struct DecimalDigits {
    std::array<char, 20> digits{};
    int count = 0;
    int pointPosition = 0;
};

DecimalDigits shortestDigits(double magnitude)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific);
    // "d.ddde+XX" or "de-XX"
    DecimalDigits out;
    const char* p = buffer.data();
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.' && out.count < int(out.digits.size()) - 1) {
            out.digits[size_t(out.count++)] = *p;
        }
    }
    int exponent = 0;
    if (p < result.ptr) {
        ++p;
        if (p < result.ptr && *p == '+') {
            ++p;
        }
        std::from_chars(p, result.ptr, exponent);
    }
    out.pointPosition = exponent + 1;
    return out;
}

// Keeps `keep` leading digits, rounding half to even on the rest.
void roundHalfEven(DecimalDigits& d, int keep)
{
    if (keep >= d.count) {
        return;
    }
    if (keep < 0) {
        d.count = 0;
        return;
    }
    const char first = d.digits[size_t(keep)];
    bool roundUp = first > '5';
    if (first == '5') {
        bool exactlyHalf = true;
        for (int i = keep + 1; i < d.count; ++i) {
            exactlyHalf = exactlyHalf && d.digits[size_t(i)] == '0';
        }
        const bool previousOdd = keep > 0 && (d.digits[size_t(keep) - 1] - '0') % 2 == 1;
        roundUp = !exactlyHalf || previousOdd;
    }
    d.count = keep;
    if (!roundUp) {
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.digits[size_t(i)] == '9') {
        d.digits[size_t(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[size_t(i)];
        return;
    }
    // All nines (or nothing kept): the carry becomes a new leading 1.
    for (int k = d.count; k > 0; --k) {
        d.digits[size_t(k)] = d.digits[size_t(k) - 1];
    }
    d.digits[0] = '1';
    ++d.count;
    ++d.pointPosition;
}

// Plain decimal notation of the digits: no exponent, no grouping, no trailing fraction zeros.
QString plainText(const DecimalDigits& d, bool negative)
{
    int count = d.count;
    while (count > 0 && d.digits[size_t(count) - 1] == '0') {
        --count;
    }
    if (count == 0) {
        return QStringLiteral("0");
    }
    QString text;
    if (negative) {
        text += QLatin1Char('-');
    }
    const auto digit = [&d](int i) { return QLatin1Char(d.digits[size_t(i)]); };
    if (d.pointPosition <= 0) {
        text += QLatin1String("0.");
        text += QString(-d.pointPosition, QLatin1Char('0'));
        for (int i = 0; i < count; ++i) {
            text += digit(i);
        }
        return text;
    }
    for (int i = 0; i < d.pointPosition; ++i) {
        text += i < count ? digit(i) : QLatin1Char('0');
    }
    if (count > d.pointPosition) {
        text += QLatin1Char('.');
        for (int i = d.pointPosition; i < count; ++i) {
            text += digit(i);
        }
    }
    return text;
}

QString decimalStyle(double value, bool fractionDigitsRule)
{
    DecimalDigits d = shortestDigits(std::fabs(value));
    // At most 2 fraction digits, or at most 4 significant digits.
    roundHalfEven(d, fractionDigitsRule ? d.pointPosition + 2 : 4);
    return plainText(d, value < 0);
}

QString printfGeneral4(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 4);
    return QString::fromLatin1(buffer.data(), qsizetype(result.ptr - buffer.data()));
}

} // namespace

QString ConversionStatement::quantity(double value)
{
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        return QStringLiteral(u"\u2014");
    }
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    if (magnitude >= 1e12 || magnitude < 1e-6) {
        return printfGeneral4(value);
    }
    return decimalStyle(value, magnitude >= 1.0);
}

QString ConversionStatement::text(double amount, const ConversionUnit& from,
                                  const ConversionUnit& to)
{
    const double converted = ConversionEngine::convert(amount, from, to);
    return quantity(amount) + QLatin1Char(' ') + from.symbol() + QStringLiteral(" = ") +
           quantity(converted) + QLatin1Char(' ') + to.symbol();
}
