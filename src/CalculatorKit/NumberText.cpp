#include "CalculatorKit/NumberText_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace CalculatorKitPrivate {

namespace {

// The "C" locale as an object, made once, so that strtod_l never sees the process locale.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Checks the shape and copies the text as ASCII into `out` (NUL-terminated).
bool decimalShape(QStringView text, std::array<char, 512>& out)
{
    if (text.isEmpty() || text.size() >= qsizetype(out.size())) {
        return false;
    }
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (text[i] == u'+' || text[i] == u'-') {
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && isDigit(text[i].unicode())) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i].unicode())) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && isDigit(text[i].unicode())) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    if (i != n) {
        return false;
    }
    for (qsizetype k = 0; k < n; ++k) {
        out[size_t(k)] = char(text[k].unicode());
    }
    out[size_t(n)] = '\0';
    return true;
}

QString toQString(const char* begin, const char* end)
{
    return QString::fromLatin1(begin, qsizetype(end - begin));
}

} // namespace

std::optional<double> readDecimal(QStringView text)
{
    std::array<char, 512> ascii{};
    if (!decimalShape(text, ascii)) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = strtod_l(ascii.data(), &end, cLocale());
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

QString fixedText(double value, int places)
{
    // The longest fixed text of a double: 309 integer digits, sign, point and 17 decimals.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, std::clamp(places, 0, 17));
    if (result.ec != std::errc()) {
        return {};
    }
    return toQString(buffer.data(), result.ptr);
}

QString generalText(double value, int significantDigits)
{
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      std::chars_format::general, std::clamp(significantDigits, 1, 17));
    if (result.ec != std::errc()) {
        return {};
    }
    return toQString(buffer.data(), result.ptr);
}

} // namespace CalculatorKitPrivate
