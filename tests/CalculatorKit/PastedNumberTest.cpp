// Pasted-number parser: every accepted and refused text, each read with
// both preferred decimal marks, and the edge cases around the rules.

#include "CalculatorKit/PastedNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct PasteCase {
    QString text;
    std::optional<QString> withPeriod; // preferred decimal "."
    std::optional<QString> withComma;  // preferred decimal ","
};

QString u8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::optional<QString> both(const char* canonical)
{
    return QString::fromLatin1(canonical);
}

const std::optional<QString> refused = std::nullopt;

std::string shown(const std::optional<QString>& value)
{
    return (value ? QLatin1Char('"') + *value + QLatin1Char('"') : QStringLiteral("(refused)"))
        .toStdString();
}

const PasteCase pasteCases[] = {
    // The accepted texts (preferred "."), and what "," makes of each.
    {u8("$1,299.99"), both("1299.99"), both("1299.99")},
    {u8("−42.5"), both("-42.5"), both("-42.5")},
    {u8("1234567"), both("1234567"), both("1234567")},
    {u8("0.075"), both("0.075"), both("0.075")},
    {u8("12,345.60\n"), both("12345.6"), both("12345.6")},
    {u8("(1,250.00)\n"), both("-1250"), both("-1250")},
    {u8("1.234,56"), both("1234.56"), both("1234.56")},
    {u8("1'000'000"), both("1000000"), both("1000000")},
    {u8("98765432109876543210"), both("98765432109876543210"), both("98765432109876543210")},
    {u8("1,234"), both("1234"), both("1.234")},
    {u8("1.000"), both("1"), both("1000")},
    {u8("2,5"), both("2.5"), both("2.5")},
    {u8("12,34,567"), both("1234567"), both("1234567")},
    {u8("- 1 234,50 €"), both("-1234.5"), both("-1234.5")},
    {u8("5-"), both("-5"), both("-5")},
    {u8("(−5)"), both("5"), both("5")},
    {u8("+5"), both("5"), both("5")},
    {u8("007"), both("7"), both("7")},
    {u8("-0"), both("0"), both("0")},
    {u8(".5"), both("0.5"), both("0.5")},
    {u8("5."), both("5"), both("5")},
    {u8("2E-3"), both("2e-3"), both("2e-3")},
    {u8("1234,567"), refused, both("1234.567")},

    // The refused texts.
    {u8("hello"), refused, refused},
    {u8("2+3"), refused, refused},
    {u8("1/2"), refused, refused},
    {u8("12 apples"), refused, refused},
    {u8("1,\t2"), refused, refused},
    {u8(""), refused, refused},
    {u8("1\n2"), refused, refused},
    {u8("12\r\n34\r\n"), refused, refused},
    {u8("(+5)"), refused, refused},
    {u8("1,234.567.89"), refused, refused},
    {u8("1 234,567.89"), refused, refused},
    {u8("12 34"), refused, refused},
    {u8("5e"), refused, refused},
    {u8("e5"), refused, refused},
    {u8("1e400"), refused, refused},
    {QString(65, u'1'), refused, refused},

    // Trimming, length and line breaks.
    {QString(64, u'1'), QString(64, u'1'), QString(64, u'1')},
    {u8("  \t") + QString(64, u'2') + u8("\n "), QString(64, u'2'), QString(64, u'2')},
    {u8("   "), refused, refused},
    {u8("\n\n"), refused, refused},
    {u8("1\r"), both("1"), both("1")},
    {u8("1\u20282"), refused, refused},
    {u8("1\u20292"), refused, refused},
    {u8("1\u00852"), refused, refused},
    {u8("1\u000B2"), refused, refused},

    // Currency symbols, signs and parentheses.
    {u8("€ 12"), both("12"), both("12")},
    {u8("12 $"), both("12"), both("12")},
    {u8("£-5"), both("-5"), both("-5")},
    {u8("-$5"), both("-5"), both("-5")},
    {u8("¥1,000"), both("1000"), both("1")},
    {u8("₹12,34,567.50"), both("1234567.5"), both("1234567.5")},
    {u8("$€£¥₹₩₽₺₪฿₫₴₦₱¢7"), both("7"), both("7")},
    {u8("7¢"), both("7"), both("7")},
    {u8("–5"), both("-5"), both("-5")},
    {u8("5−"), both("-5"), both("-5")},
    {u8("(5)"), both("-5"), both("-5")},
    {u8("($ 1,250.00)"), both("-1250"), both("-1250")},
    {u8("(5-)"), both("5"), both("5")},
    {u8("(0)"), both("0"), both("0")},
    {u8("(5"), refused, refused},
    {u8("5)"), refused, refused},
    {u8("()"), refused, refused},
    {u8("$"), refused, refused},
    {u8("-"), refused, refused},
    {u8("--5"), refused, refused},
    {u8("-+5"), refused, refused},
    {u8("+-5"), refused, refused},
    {u8("++5"), refused, refused},
    {u8("5 USD"), refused, refused},
    {u8("1 2"), refused, refused},

    // Exponents.
    {u8("1e5"), both("1e5"), both("1e5")},
    {u8("1E+05"), both("1e+05"), both("1e+05")},
    {u8("-1.50e3"), both("-1.5e3"), both("-1.5e3")},
    {u8("0e5"), both("0e5"), both("0e5")},
    {u8("-0e5"), both("0e5"), both("0e5")},
    {u8("1e-400"), both("1e-400"), both("1e-400")},
    {u8("-1e-400"), both("1e-400"), both("1e-400")},
    {u8("1,5e3"), both("1.5e3"), both("1.5e3")},
    {u8("1e+"), refused, refused},
    {u8("1e-"), refused, refused},
    {u8("1e5.5"), refused, refused},
    {u8("1ee5"), refused, refused},
    {u8("1e--5"), refused, refused},
    {u8("-1e400"), refused, refused},

    // The decimal mark.
    {u8("0,5"), both("0.5"), both("0.5")},
    {u8("1,2345"), both("1.2345"), both("1.2345")},
    {u8("1.2345"), both("1.2345"), both("1.2345")},
    {u8(",5"), both("0.5"), both("0.5")},
    {u8(",500"), refused, both("0.5")},
    {u8(".500"), both("0.5"), refused},
    // A first group of "0" or one starting with "0" makes a lone mark decimal.
    {u8("0,075"), both("0.075"), both("0.075")},
    {u8("0.500"), both("0.5"), both("0.5")},
    {u8("-0,250"), both("-0.25"), both("-0.25")},
    {u8("00,125"), both("0.125"), both("0.125")},
    {u8("05.000"), both("5"), both("5")},
    {u8("0,075,000"), both("75000"), both("75000")},
    {u8("1,000,000.5"), both("1000000.5"), both("1000000.5")},
    {u8("1.000.000,5"), both("1000000.5"), both("1000000.5")},
    {u8("1.000.000"), both("1000000"), both("1000000")},
    {u8("1,000,000"), both("1000000"), both("1000000")},
    {u8("1.5.2"), refused, refused},
    {u8("1,5,2"), refused, refused},
    {u8("1.234,5,6"), refused, refused},
    {u8("1,5.2.3"), refused, refused},
    {u8("0.000"), both("0"), both("0")},
    {u8("00"), both("0"), both("0")},
    {u8("."), refused, refused},
    {u8(","), refused, refused},
    {u8("1.2'3"), refused, refused},

    // Grouping shapes.
    {u8("1'234.5"), both("1234.5"), both("1234.5")},
    {u8("1’234"), both("1234"), both("1234")},
    {u8("1\u00A0234"), both("1234"), both("1234")},
    {u8("1\u202F234,5"), both("1234.5"), both("1234.5")},
    {u8("1\u2009234\u2009567"), both("1234567"), both("1234567")},
    {u8("1,23,45,678"), both("12345678"), both("12345678")},
    {u8("1,23,456,789"), refused, refused},
    {u8("1234,567,890"), refused, refused},
    {u8("1  234"), refused, refused},
    {u8("1,,234"), refused, refused},
    {u8("1,234,"), refused, refused},
    {u8("'234"), refused, refused},
    {u8("1'23"), refused, refused},
    {u8("1'234 567"), refused, refused},
    {u8("1 234.567,89"), refused, refused},
    {u8("1,234.5"), both("1234.5"), both("1234.5")},
};

} // namespace

TEST(PastedNumber, ParseAcceptsSingleNumbersAndRefusesEverythingElse)
{
    for (const PasteCase& c : pasteCases) {
        SCOPED_TRACE((QStringLiteral("pasted: \"") + c.text + QLatin1Char('"')).toStdString());
        EXPECT_EQ(shown(PastedNumber::parse(c.text, QLatin1Char('.'))), shown(c.withPeriod))
            << "with preferred \".\"";
        EXPECT_EQ(shown(PastedNumber::parse(c.text, QLatin1Char(','))), shown(c.withComma))
            << "with preferred \",\"";
    }
}

TEST(PastedNumber, AnotherPreferredMarkDecidesByTheThreeDigitRule)
{
    // A region whose decimal mark is neither "." nor ",": a lone mark is grouping only when
    // exactly three digits follow it.
    const QChar arabic(u'\u066B');
    EXPECT_EQ(PastedNumber::parse(u"1,234", arabic), QStringLiteral("1234"));
    EXPECT_EQ(PastedNumber::parse(u"1.234", arabic), QStringLiteral("1234"));
    EXPECT_EQ(PastedNumber::parse(u"1.5", arabic), QStringLiteral("1.5"));
    EXPECT_EQ(PastedNumber::parse(u"1,5", arabic), QStringLiteral("1.5"));
}
