#include "CalculatorKit/PastedNumber.h"

#include "CalculatorKit/NumberText_p.h"

#include <QList>

#include <cmath>

namespace {

constexpr qsizetype maximumLength = 64;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Spaces and tabs: the tab and the Unicode space separators (category Zs).
bool isInnerWhitespace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Whitespace and line breaks, for the first trim.
bool isOuterWhitespace(QChar c)
{
    return isInnerWhitespace(c) || isLineBreak(c) || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

bool isCurrencySymbol(QChar c)
{
    static constexpr char16_t symbols[] = u"$\u20AC\u00A3\u00A5\u20B9\u20A9\u20BD\u20BA\u20AA"
                                          u"\u0E3F\u20AB\u20B4\u20A6\u20B1\u00A2";
    for (const char16_t s : symbols) {
        if (s != 0 && c == s) {
            return true;
        }
    }
    return false;
}

bool isGroupingCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0020 || u == 0x00A0 || u == 0x202F || u == 0x2009 || u == 0x0027 || u == 0x2019;
}

bool isMark(QChar c)
{
    return isGroupingCharacter(c) || c == u'.' || c == u',';
}

template <typename Predicate> QStringView trimmed(QStringView text, Predicate inSet)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && inSet(text[begin])) {
        ++begin;
    }
    while (end > begin && inSet(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// The integer part's digits with its grouping marks removed, or none when the grouping is
// malformed. `decimalMark` is excluded from the grouping marks.
std::optional<QString> groupedDigits(QStringView integer, std::optional<QChar> decimalMark)
{
    const auto isGroupMark = [decimalMark](QChar c) {
        return isMark(c) && (!decimalMark || c != *decimalMark);
    };
    QList<QStringView> pieces;
    std::optional<QChar> markUsed;
    bool severalKinds = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (isGroupMark(integer[i])) {
            pieces.append(integer.sliced(start, i - start));
            if (markUsed && *markUsed != integer[i]) {
                severalKinds = true;
            }
            markUsed = integer[i];
            start = i + 1;
        }
    }
    pieces.append(integer.sliced(start));
    for (const QStringView piece : pieces) {
        for (const QChar c : piece) {
            if (!isDigit(c)) {
                return std::nullopt;
            }
        }
    }
    if (pieces.size() == 1) {
        return pieces.first().toString();
    }
    if (severalKinds) {
        return std::nullopt;
    }
    const qsizetype first = pieces.first().size();
    if (first < 1 || first > 3 || pieces.last().size() != 3) {
        return std::nullopt;
    }
    if (pieces.size() > 2) {
        const qsizetype middle = pieces[1].size();
        if (middle != 3 && middle != 2) {
            return std::nullopt;
        }
        for (qsizetype i = 1; i < pieces.size() - 1; ++i) {
            if (pieces[i].size() != middle) {
                return std::nullopt;
            }
        }
    }
    QString digits;
    for (const QStringView piece : pieces) {
        digits += piece;
    }
    return digits;
}

} // namespace

std::optional<QString> PastedNumber::parse(QStringView pasted, QChar preferredDecimal)
{
    // 1. Outer trim and length.
    QStringView text = trimmed(pasted, isOuterWhitespace);
    if (text.isEmpty() || text.size() > maximumLength) {
        return std::nullopt;
    }
    // 2. Several lines or rows.
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            return std::nullopt;
        }
    }
    // 3. Accounting parentheses.
    bool negative = false;
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        text = text.sliced(1, text.size() - 2);
        negative = true;
    }
    // 4. Whitespace and currency at the ends.
    text = trimmed(text, isInnerWhitespace);
    text = trimmed(text, isCurrencySymbol);
    text = trimmed(text, isInnerWhitespace);
    // 5. One minus sign, leading or trailing.
    for (const char16_t minus : {u'-', u'\u2212', u'\u2013'}) {
        if (text.startsWith(QChar(minus))) {
            text = text.sliced(1);
            negative = !negative;
            break;
        }
        if (text.endsWith(QChar(minus))) {
            text.chop(1);
            negative = !negative;
            break;
        }
    }
    // 6. A leading plus, only on a positive number.
    if (!negative && text.startsWith(u'+')) {
        text = text.sliced(1);
    }
    // 7. Currency and whitespace again.
    text = trimmed(text, isCurrencySymbol);
    text = trimmed(text, isInnerWhitespace);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // 8. Exponent.
    QStringView mantissa = text;
    std::optional<QStringView> exponent;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'e' || text[i] == u'E') {
            mantissa = text.first(i);
            exponent = text.sliced(i + 1);
            QStringView exponentDigits = *exponent;
            if (exponentDigits.startsWith(u'-') || exponentDigits.startsWith(u'+')) {
                exponentDigits = exponentDigits.sliced(1);
            }
            if (exponentDigits.isEmpty()) {
                return std::nullopt;
            }
            for (const QChar c : exponentDigits) {
                if (!isDigit(c)) {
                    return std::nullopt;
                }
            }
            break;
        }
    }
    // 9, 10. Only digits and marks, and at least one digit.
    bool hasDigit = false;
    qsizetype periods = 0;
    qsizetype commas = 0;
    qsizetype lastPeriod = -1;
    qsizetype lastComma = -1;
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        const QChar c = mantissa[i];
        if (isDigit(c)) {
            hasDigit = true;
        } else if (!isMark(c)) {
            return std::nullopt;
        }
        if (c == u'.') {
            ++periods;
            lastPeriod = i;
        } else if (c == u',') {
            ++commas;
            lastComma = i;
        }
    }
    if (!hasDigit) {
        return std::nullopt;
    }
    // 11. Which mark, if any, is the decimal mark.
    std::optional<qsizetype> decimalAt;
    if (periods > 0 && commas > 0) {
        const bool periodLast = lastPeriod > lastComma;
        if ((periodLast ? periods : commas) != 1) {
            return std::nullopt;
        }
        decimalAt = periodLast ? lastPeriod : lastComma;
    } else if (periods + commas == 1) {
        const qsizetype at = periods == 1 ? lastPeriod : lastComma;
        // No grouped figure begins with a zero, so after a first group of "0" or "0…" the
        // lone mark can only be decimal ("0,075" is never 75).
        const bool firstGroupStartsWithZero = mantissa.front() == u'0';
        if (mantissa[at] == preferredDecimal || firstGroupStartsWithZero) {
            decimalAt = at;
        } else {
            qsizetype digitsAfter = 0;
            for (const QChar c : mantissa.sliced(at + 1)) {
                if (isDigit(c)) {
                    ++digitsAfter;
                }
            }
            if (digitsAfter != 3) {
                decimalAt = at;
            }
        }
    }
    // 12. Fraction digits only; the integer part's grouping must be well formed.
    QStringView integerPart = mantissa;
    QStringView fraction;
    std::optional<QChar> decimalMark;
    if (decimalAt) {
        integerPart = mantissa.first(*decimalAt);
        fraction = mantissa.sliced(*decimalAt + 1);
        decimalMark = mantissa[*decimalAt];
    }
    for (const QChar c : fraction) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    const std::optional<QString> integerDigits = groupedDigits(integerPart, decimalMark);
    if (!integerDigits) {
        return std::nullopt;
    }
    // 13.
    if (integerDigits->isEmpty() && fraction.isEmpty()) {
        return std::nullopt;
    }
    // 14. Canonical text.
    QStringView integerView = *integerDigits;
    while (!integerView.isEmpty() && integerView.front() == u'0') {
        integerView = integerView.sliced(1);
    }
    while (!fraction.isEmpty() && fraction.back() == u'0') {
        fraction.chop(1);
    }
    QString canonical = integerView.isEmpty() ? QStringLiteral("0") : integerView.toString();
    if (!fraction.isEmpty()) {
        canonical += QLatin1Char('.');
        canonical += fraction;
    }
    if (exponent) {
        canonical += QLatin1Char('e');
        canonical += *exponent;
    }
    // 15. It must read as a finite number; no negative zero.
    const std::optional<double> value = CalculatorKitPrivate::readDecimal(canonical);
    if (!value || std::isinf(*value)) {
        return std::nullopt;
    }
    if (negative && *value != 0.0) {
        return QLatin1Char('-') + canonical;
    }
    return canonical;
}
