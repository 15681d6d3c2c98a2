// The currency converter's pure rules, run under a comma-decimal locale: the catalogue, cross
// rates, the texts, the rate services' replies and the "Currency.json" codec.

#include "CurrencyKit/CurrencyAmounts.h"
#include "CurrencyKit/CurrencyCache.h"
#include "CurrencyKit/CurrencyCatalog.h"
#include "CurrencyKit/RateReplies.h"

#include <gtest/gtest.h>

#include <limits>

using namespace CurrencyKit;

namespace {

const QDateTime fetched = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

RateTable usdTable()
{
    return {QStringLiteral("USD"),
            {{QStringLiteral("EUR"), 0.92},
             {QStringLiteral("GBP"), 0.79},
             {QStringLiteral("MXN"), 17.1234}},
            fetched};
}

std::string s(const QString& text)
{
    return text.toStdString();
}

} // namespace

TEST(CurrencyCatalog, ListsThirtyWithoutAKeyAndAHundredFiftyThreeWithOne)
{
    const auto& keyless = CurrencyCatalog::all(false);
    ASSERT_EQ(keyless.size(), 30);
    EXPECT_EQ(s(keyless.first().code), "AUD");
    EXPECT_EQ(s(keyless.last().code), "ZAR");
    const auto& keyed = CurrencyCatalog::all(true);
    ASSERT_EQ(keyed.size(), 153);
    EXPECT_EQ(keyed.mid(0, 30), keyless);
    EXPECT_EQ(s(keyed.at(30).code), "AED");
    QSet<QString> codes;
    for (const auto& c : keyed)
        codes.insert(c.code);
    EXPECT_EQ(codes.size(), 153);

    struct Case {
        const char* code;
        const char* flag;
    };
    const Case flags[] = {
        {"USD", "\U0001F1FA\U0001F1F8"}, {"EUR", "\U0001F1EA\U0001F1FA"},
        {"ANG", "\U0001F1E8\U0001F1FC"}, {"XPF", "\U0001F1F5\U0001F1EB"},
        {"XAF", "\U0001F30D"},           {"XOF", "\U0001F30D"},
        {"XCD", "\U0001F30E"},
    };
    for (const Case& c : flags) {
        SCOPED_TRACE(c.code);
        const auto entry = CurrencyCatalog::find(keyed, QString::fromLatin1(c.code));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(s(entry->flag), c.flag);
    }
}

TEST(CurrencyConversion, CrossesThroughTheBaseAndNeverDividesByABadRate)
{
    const RateTable table = usdTable();
    EXPECT_EQ(s(CurrencyDisplay::amount(*CurrencyConversion::convert(100, "EUR", "GBP", table))),
              "85.87");
    EXPECT_EQ(CurrencyConversion::convert(50, "USD", "USD", table), 50.0);
    EXPECT_FALSE(CurrencyConversion::convert(1, "CHF", "USD", table).has_value());

    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        RateTable damaged = table;
        damaged.rates.insert(QStringLiteral("JPY"), bad);
        EXPECT_FALSE(damaged.rate("JPY").has_value());
        EXPECT_FALSE(CurrencyConversion::convert(1, "JPY", "EUR", damaged).has_value());
        EXPECT_FALSE(CurrencyConversion::convert(1, "EUR", "JPY", damaged).has_value());
        EXPECT_FALSE(CurrencyDisplay::iconText(PinnedPair{"JPY", "USD"}, damaged).has_value());
    }
}

TEST(CurrencyDisplay, AmountsAndIconTexts)
{
    const std::pair<double, const char*> amounts[] = {
        {1234.5, "1234.50"},  {1, "1.00"},   {-3.5, "-3.50"},     {0.5, "0.5000"},
        {0.058399, "0.0584"}, {0, "0.0000"}, {0.99999, "1.0000"}, {-1, "-1.00"},
    };
    for (const auto& [value, text] : amounts) {
        SCOPED_TRACE(value);
        EXPECT_EQ(s(CurrencyDisplay::amount(value)), text);
    }
    const RateTable table = usdTable();
    const std::pair<PinnedPair, std::optional<std::string>> icons[] = {
        {{"EUR", "USD"}, "1 EUR = 1.09 USD"},  {{"USD", "EUR"}, "1 USD = 0.9200 EUR"},
        {{"USD", "MXN"}, "1 USD = 17.12 MXN"}, {{"MXN", "USD"}, "1 MXN = 0.0584 USD"},
        {{"USD", "USD"}, "1 USD = 1.00 USD"},  {{"GBP", "GBP"}, "1 GBP = 1.00 GBP"},
        {{"EUR", "CHF"}, std::nullopt},
    };
    for (const auto& [pair, text] : icons) {
        SCOPED_TRACE(s(pair.from + pair.to));
        const auto icon = CurrencyDisplay::iconText(pair, table);
        EXPECT_EQ(icon ? std::optional<std::string>(s(*icon)) : std::nullopt, text);
    }
    EXPECT_FALSE(CurrencyDisplay::iconText(std::nullopt, table).has_value());
    EXPECT_FALSE(CurrencyDisplay::iconText(PinnedPair{"USD", "EUR"}, std::nullopt).has_value());
}

// Half-cent amounts round up on their decimal value, not on the double just below it.
// Expected texts are exact decimal arithmetic of amount ÷ source rate × target rate, rounded
// half away from zero; the double of each lands on the other side for most rows.
TEST(CurrencyDisplay, HalfCentsRoundUpOnTheDecimalValue)
{
    RateTable table;
    table.base = QStringLiteral("USD");
    table.rates = {{"EUR", 0.9215}, {"GBP", 0.8}, {"CHF", 0.5}, {"JPY", 123.45}, {"SEK", 1.23}};
    table.fetchedAt = fetched;
    struct Case {
        double amount;
        const char* from;
        const char* to;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "USD", "EUR", "0.4608"}, // 0.46075
        {2.675, "USD", "USD", "2.68"},
        {1.005, "USD", "USD", "1.01"},
        {-2.675, "USD", "USD", "-2.68"},
        {10.235, "USD", "USD", "10.24"},
        {1.5, "USD", "SEK", "1.85"},    // 1.845
        {1.23, "GBP", "CHF", "0.7688"}, // 0.76875 through the base
        {0.00015, "USD", "USD", "0.0002"},
        {-0.00015, "USD", "USD", "-0.0002"},
        {0.1, "USD", "JPY", "12.35"}, // 12.345
        {8.345, "USD", "USD", "8.35"},
        {99.995, "USD", "USD", "100.00"},
        {0.99995, "USD", "USD", "1.0000"}, // four places: the unrounded value is below 1
        {2.01, "CHF", "GBP", "3.22"},
        {0.021, "GBP", "CHF", "0.0131"},
        {0.5, "EUR", "USD", "0.5426"},
        {1.45, "USD", "CHF", "0.7250"},
        {1e12, "USD", "USD", "1000000000000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + c.from + c.to);
        const auto converted = CurrencyConversion::convert(c.amount, c.from, c.to, table);
        ASSERT_TRUE(converted.has_value());
        EXPECT_EQ(s(CurrencyDisplay::amount(*converted)), c.text);
    }
}

TEST(CacheFreshness, CaptionAndStaleness)
{
    EXPECT_EQ(s(CacheFreshnessText::text(std::nullopt, fetched)), "No rates yet.");
    EXPECT_EQ(s(CacheFreshnessText::text(usdTable(), fetched.addSecs(7200))), "As of 2 hours ago");
    EXPECT_EQ(s(CacheFreshnessText::text(usdTable(), fetched.addSecs(61))), "As of 1 minute ago");
    EXPECT_FALSE(usdTable().isStale(fetched.addSecs(10800), 10800));
    EXPECT_TRUE(usdTable().isStale(fetched.addMSecs(10800001), 10800));
}

TEST(CurrencyAmounts, TypedAmountsConvertedRowsRateLinesAndActivation)
{
    const RateTable table = usdTable();
    struct Case {
        const char* typed;
        const char* eur;
    };
    const Case cases[] = {
        {"1", "0.9200"},  {"100", "92.00"}, {"1,5", ""},   {"", ""},    {" 1", ""},
        {"1e2", "92.00"}, {".5", "0.4600"}, {"0x10", ""},  {"inf", ""}, {"nan", ""},
        {"1e400", ""},    {"-2", "-1.84"},  {"1 000", ""}, {"$1", ""},  {"1.", "0.9200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(s(CurrencyAmounts::amountText(QString::fromLatin1(c.typed), "USD", "EUR", table)),
                  c.eur);
    }
    EXPECT_EQ(s(CurrencyAmounts::amountText("1", "USD", "EUR", std::nullopt)), "");
    EXPECT_EQ(s(CurrencyAmounts::amountText("1", "USD", "CHF", table)), "");

    EXPECT_EQ(s(*CurrencyAmounts::rateText("USD", "EUR", table)), "1 USD = 0.9200 EUR");
    EXPECT_EQ(s(*CurrencyAmounts::rateText("GBP", "USD", table)), "1 GBP = 1.27 USD");
    EXPECT_EQ(s(*CurrencyAmounts::rateText("GBP", "EUR", table)), "1 GBP = 1.16 EUR");
    EXPECT_FALSE(CurrencyAmounts::rateText("USD", "EUR", std::nullopt).has_value());

    // Type 100 and click GBP: GBP keeps its 79.00, now editable.
    const QString shown = CurrencyAmounts::amountText("100", "USD", "GBP", table);
    EXPECT_EQ(s(CurrencyAmounts::activatedAmount(shown)), "79.00");
    EXPECT_EQ(s(CurrencyAmounts::amountText("79.00", "GBP", "USD", table)), "100.00");
    EXPECT_EQ(s(CurrencyAmounts::activatedAmount("")), "1");

    EXPECT_EQ(s(CurrencyAmounts::validActiveCode("EUR", {"USD", "EUR"})), "EUR");
    EXPECT_EQ(s(CurrencyAmounts::validActiveCode("CHF", {"GBP", "EUR"})), "GBP");
    EXPECT_EQ(s(CurrencyAmounts::validActiveCode("CHF", {})), "USD");

    // A copy with nothing to copy says why.
    struct Refusal {
        const char* amount;
        const char* code;
        bool withTable;
        const char* reason; // empty: there is something to copy
    };
    const Refusal refusals[] = {
        {"", "EUR", true, "Nothing to copy"},    {"", "USD", true, "Nothing to copy"},
        {"1,5", "EUR", true, "Not a number"},    {"100", "EUR", false, "No rates yet"},
        {"100", "CHF", true, "No rate for CHF"}, {"100", "EUR", true, ""},
        {"1,5", "USD", false, "Not a number"},   {"100", "USD", false, ""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(r.amount) + " " + r.code);
        const auto reason = CurrencyAmounts::refusedCopyReason(
            QString::fromLatin1(r.amount), "USD", QString::fromLatin1(r.code),
            r.withTable ? std::optional<RateTable>(table) : std::nullopt);
        EXPECT_EQ(s(reason.value_or(QString())), r.reason);
    }
    EXPECT_EQ(s(*CurrencyAmounts::refusedCopyReason("1", "CHF", "EUR", table)), "No rate for CHF");

    const std::pair<int, double> areas[] = {{0, 0}, {1, 62}, {5, 350}, {6, 422}, {7, 422}};
    for (const auto& [count, height] : areas)
        EXPECT_EQ(CurrencyAmounts::cardAreaHeight(count), height) << count;
}

TEST(RateReplies, DecodeMissingCodesMergeAndKeys)
{
    const auto keyless = RateReplies::decodeKeyless(R"({"base":"USD","rates":{"EUR":0.92},"x":1})");
    ASSERT_TRUE(keyless.has_value());
    EXPECT_EQ(s(keyless->base), "USD");
    EXPECT_FALSE(RateReplies::decodeKeyless(R"({"base":"USD"})").has_value());
    EXPECT_FALSE(RateReplies::decodeKeyless(R"({"base":"USD","rates":{"EUR":"x"}})").has_value());
    EXPECT_FALSE(RateReplies::decodeKeyless("garbage").has_value());
    EXPECT_FALSE(RateReplies::decodeKeyed(R"({"base_code":"USD","rates":{}})").has_value());

    const RateTable table{"USD", keyless->rates, fetched};
    EXPECT_TRUE(RateReplies::missingCodes({}, table).isEmpty());
    EXPECT_TRUE(RateReplies::missingCodes({"USD", "EUR", "EUR"}, table).isEmpty());
    EXPECT_EQ(RateReplies::missingCodes({"AED", "EUR", "AED"}, table), QSet<QString>{"AED"});

    const auto keyed = RateReplies::decodeKeyed(
        R"({"base_code":"USD","conversion_rates":{"AED":3.67,"EUR":0.5,"ZWL":1}})");
    ASSERT_TRUE(keyed.has_value());
    const QDateTime now = fetched.addSecs(5);
    const RateTable merged = RateReplies::merged(table, *keyed, {"AED", "XYZ"}, now);
    EXPECT_EQ(merged.rates, (QMap<QString, double>{{"EUR", 0.92}, {"AED", 3.67}}));
    EXPECT_EQ(merged.fetchedAt, now);
    EXPECT_EQ(s(merged.base), "USD");

    EXPECT_EQ(RateReplies::validKey(QStringLiteral("abc123")), QStringLiteral("abc123"));
    for (const char* bad : {"", "a/b", "a?b", "a#b", "a b", "a\tb"})
        EXPECT_FALSE(RateReplies::validKey(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_FALSE(RateReplies::validKey(std::nullopt).has_value());
}

TEST(CurrencyCacheCodec, RoundTripsAndDropsOnlyTheBadMember)
{
    const CurrencyCache full{usdTable(), PinnedPair{"USD", "EUR"}, QStringList{"USD", "GBP"}};
    const auto decoded = CurrencyCacheCodec::decode(CurrencyCacheCodec::encode(full));
    EXPECT_TRUE(decoded.isComplete);
    EXPECT_EQ(decoded.cache, full);

    // Dates are seconds since 2001.
    const auto epoch = CurrencyCacheCodec::decode(
        R"({"table":{"base":"USD","rates":{},"fetchedAt":0},"watchlist":[]})");
    ASSERT_TRUE(epoch.cache.table.has_value());
    EXPECT_EQ(epoch.cache.table->fetchedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(epoch.cache.watchlist, QStringList{});
    EXPECT_TRUE(epoch.isComplete);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool table, pair, watchlist, complete;
    };
    const Case cases[] = {
        {"empty object", "{}", false, false, false, true},
        {"no fetchedAt",
         R"({"table":{"base":"USD","rates":{}},"pinnedPair":{"from":"USD","to":"EUR"},"watchlist":["EUR"]})",
         false, true, true, false},
        {"bad pair", R"({"pinnedPair":{"from":"USD"},"watchlist":["EUR"]})", false, false, true,
         false},
        {"bad watchlist", R"({"pinnedPair":{"from":"USD","to":"EUR"},"watchlist":[1]})", false,
         true, false, false},
        {"not an object", "[1]", false, false, false, false},
        {"not JSON", "garbage", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = CurrencyCacheCodec::decode(c.bytes);
        EXPECT_EQ(result.cache.table.has_value(), c.table);
        EXPECT_EQ(result.cache.pinnedPair.has_value(), c.pair);
        EXPECT_EQ(result.cache.watchlist.has_value(), c.watchlist);
        EXPECT_EQ(result.isComplete, c.complete);
    }
}
