#include "CurrencyKit/CurrencyCatalog.h"

#include <iterator>

namespace CurrencyKit {

namespace {

struct Entry {
    const char* code;
    const char* name; // UTF-8
};

constexpr Entry keyless[] = {
    {"AUD", "Australian Dollar"},
    {"BRL", "Brazilian Real"},
    {"CAD", "Canadian Dollar"},
    {"CHF", "Swiss Franc"},
    {"CNY", "Chinese Renminbi Yuan"},
    {"CZK", "Czech Koruna"},
    {"DKK", "Danish Krone"},
    {"EUR", "Euro"},
    {"GBP", "British Pound"},
    {"HKD", "Hong Kong Dollar"},
    {"HUF", "Hungarian Forint"},
    {"IDR", "Indonesian Rupiah"},
    {"ILS", "Israeli New Shekel"},
    {"INR", "Indian Rupee"},
    {"ISK", "Icelandic Króna"},
    {"JPY", "Japanese Yen"},
    {"KRW", "South Korean Won"},
    {"MXN", "Mexican Peso"},
    {"MYR", "Malaysian Ringgit"},
    {"NOK", "Norwegian Krone"},
    {"NZD", "New Zealand Dollar"},
    {"PHP", "Philippine Peso"},
    {"PLN", "Polish Złoty"},
    {"RON", "Romanian Leu"},
    {"SEK", "Swedish Krona"},
    {"SGD", "Singapore Dollar"},
    {"THB", "Thai Baht"},
    {"TRY", "Turkish Lira"},
    {"USD", "United States Dollar"},
    {"ZAR", "South African Rand"},
};

constexpr Entry keyedOnly[] = {
    {"AED", "UAE Dirham"},
    {"AFN", "Afghan Afghani"},
    {"ALL", "Albanian Lek"},
    {"AMD", "Armenian Dram"},
    {"ANG", "Netherlands Antillean Guilder"},
    {"AOA", "Angolan Kwanza"},
    {"ARS", "Argentine Peso"},
    {"AWG", "Aruban Florin"},
    {"AZN", "Azerbaijani Manat"},
    {"BAM", "Bosnia-Herzegovina Convertible Mark"},
    {"BBD", "Barbadian Dollar"},
    {"BDT", "Bangladeshi Taka"},
    {"BGN", "Bulgarian Lev"},
    {"BHD", "Bahraini Dinar"},
    {"BIF", "Burundian Franc"},
    {"BMD", "Bermudian Dollar"},
    {"BND", "Brunei Dollar"},
    {"BOB", "Bolivian Boliviano"},
    {"BSD", "Bahamian Dollar"},
    {"BTN", "Bhutanese Ngultrum"},
    {"BWP", "Botswana Pula"},
    {"BYN", "Belarusian Ruble"},
    {"BZD", "Belize Dollar"},
    {"CDF", "Congolese Franc"},
    {"CLP", "Chilean Peso"},
    {"COP", "Colombian Peso"},
    {"CRC", "Costa Rican Colón"},
    {"CUP", "Cuban Peso"},
    {"CVE", "Cape Verdean Escudo"},
    {"DJF", "Djiboutian Franc"},
    {"DOP", "Dominican Peso"},
    {"DZD", "Algerian Dinar"},
    {"EGP", "Egyptian Pound"},
    {"ERN", "Eritrean Nakfa"},
    {"ETB", "Ethiopian Birr"},
    {"FJD", "Fijian Dollar"},
    {"FKP", "Falkland Islands Pound"},
    {"GEL", "Georgian Lari"},
    {"GHS", "Ghanaian Cedi"},
    {"GIP", "Gibraltar Pound"},
    {"GMD", "Gambian Dalasi"},
    {"GNF", "Guinean Franc"},
    {"GTQ", "Guatemalan Quetzal"},
    {"GYD", "Guyanese Dollar"},
    {"HNL", "Honduran Lempira"},
    {"HTG", "Haitian Gourde"},
    {"IQD", "Iraqi Dinar"},
    {"IRR", "Iranian Rial"},
    {"JMD", "Jamaican Dollar"},
    {"JOD", "Jordanian Dinar"},
    {"KES", "Kenyan Shilling"},
    {"KGS", "Kyrgystani Som"},
    {"KHR", "Cambodian Riel"},
    {"KMF", "Comorian Franc"},
    {"KWD", "Kuwaiti Dinar"},
    {"KYD", "Cayman Islands Dollar"},
    {"KZT", "Kazakhstani Tenge"},
    {"LAK", "Lao Kip"},
    {"LBP", "Lebanese Pound"},
    {"LKR", "Sri Lankan Rupee"},
    {"LRD", "Liberian Dollar"},
    {"LSL", "Lesotho Loti"},
    {"LYD", "Libyan Dinar"},
    {"MAD", "Moroccan Dirham"},
    {"MDL", "Moldovan Leu"},
    {"MGA", "Malagasy Ariary"},
    {"MKD", "Macedonian Denar"},
    {"MMK", "Myanmar Kyat"},
    {"MNT", "Mongolian Tögrög"},
    {"MOP", "Macanese Pataca"},
    {"MRU", "Mauritanian Ouguiya"},
    {"MUR", "Mauritian Rupee"},
    {"MVR", "Maldivian Rufiyaa"},
    {"MWK", "Malawian Kwacha"},
    {"MZN", "Mozambican Metical"},
    {"NAD", "Namibian Dollar"},
    {"NGN", "Nigerian Naira"},
    {"NIO", "Nicaraguan Córdoba"},
    {"NPR", "Nepalese Rupee"},
    {"OMR", "Omani Rial"},
    {"PAB", "Panamanian Balboa"},
    {"PEN", "Peruvian Sol"},
    {"PGK", "Papua New Guinean Kina"},
    {"PKR", "Pakistani Rupee"},
    {"PYG", "Paraguayan Guaraní"},
    {"QAR", "Qatari Rial"},
    {"RSD", "Serbian Dinar"},
    {"RUB", "Russian Ruble"},
    {"RWF", "Rwandan Franc"},
    {"SAR", "Saudi Riyal"},
    {"SBD", "Solomon Islands Dollar"},
    {"SCR", "Seychellois Rupee"},
    {"SDG", "Sudanese Pound"},
    {"SHP", "Saint Helena Pound"},
    {"SLL", "Sierra Leonean Leone"},
    {"SOS", "Somali Shilling"},
    {"SRD", "Surinamese Dollar"},
    {"SSP", "South Sudanese Pound"},
    {"STN", "São Tomé and Príncipe Dobra"},
    {"SYP", "Syrian Pound"},
    {"SZL", "Eswatini Lilangeni"},
    {"TJS", "Tajikistani Somoni"},
    {"TMT", "Turkmenistani Manat"},
    {"TND", "Tunisian Dinar"},
    {"TOP", "Tongan Paʻanga"},
    {"TTD", "Trinidad and Tobago Dollar"},
    {"TWD", "New Taiwan Dollar"},
    {"TZS", "Tanzanian Shilling"},
    {"UAH", "Ukrainian Hryvnia"},
    {"UGX", "Ugandan Shilling"},
    {"UYU", "Uruguayan Peso"},
    {"UZS", "Uzbekistani Som"},
    {"VES", "Venezuelan Bolívar"},
    {"VND", "Vietnamese Đồng"},
    {"VUV", "Vanuatu Vatu"},
    {"WST", "Samoan Tālā"},
    {"XAF", "Central African CFA Franc"},
    {"XCD", "East Caribbean Dollar"},
    {"XOF", "West African CFA Franc"},
    {"XPF", "CFP Franc"},
    {"YER", "Yemeni Rial"},
    {"ZMW", "Zambian Kwacha"},
    {"ZWL", "Zimbabwean Dollar"},
};

QList<SupportedCurrency> entries(const Entry* begin, const Entry* end)
{
    QList<SupportedCurrency> list;
    for (const Entry* e = begin; e != end; ++e) {
        const QString code = QString::fromLatin1(e->code);
        list.append({code, QString::fromUtf8(e->name), CurrencyCatalog::flag(code)});
    }
    return list;
}

} // namespace

namespace CurrencyCatalog {

QString flag(const QString& code)
{
    if (code == u"ANG")
        return flag(QStringLiteral("CW"));
    if (code == u"XPF")
        return flag(QStringLiteral("PF"));
    if (code == u"XAF" || code == u"XOF")
        return QString::fromUcs4(U"\U0001F30D", 1);
    if (code == u"XCD")
        return QString::fromUcs4(U"\U0001F30E", 1);
    if (code.size() < 2)
        return unknownFlag;
    QString result;
    for (int i = 0; i < 2; ++i) {
        const QChar letter = code.at(i);
        if (letter < u'A' || letter > u'Z')
            return unknownFlag;
        const char32_t indicator = U'\U0001F1E6' + (letter.unicode() - u'A');
        result += QString::fromUcs4(&indicator, 1);
    }
    return result;
}

const QList<SupportedCurrency>& frankfurter()
{
    static const QList<SupportedCurrency> list = entries(std::begin(keyless), std::end(keyless));
    return list;
}

const QList<SupportedCurrency>& extended()
{
    static const QList<SupportedCurrency> list = [] {
        QList<SupportedCurrency> all = frankfurter();
        all += entries(std::begin(keyedOnly), std::end(keyedOnly));
        return all;
    }();
    return list;
}

const QList<SupportedCurrency>& all(bool keyConfigured)
{
    return keyConfigured ? extended() : frankfurter();
}

std::optional<SupportedCurrency> find(const QList<SupportedCurrency>& list, const QString& code)
{
    for (const SupportedCurrency& currency : list) {
        if (currency.code == code)
            return currency;
    }
    return std::nullopt;
}

} // namespace CurrencyCatalog
} // namespace CurrencyKit
