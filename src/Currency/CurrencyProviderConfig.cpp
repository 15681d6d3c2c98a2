#include "Currency/CurrencyProviderConfig.h"

#include "AppSupport/AppStoreOverride.h"
#include "CurrencyKit/RateReplies.h"
#include "Platform/Bundle.h"
#include "Platform/Platform.h"

namespace CurrencyProviderConfig {

namespace {

std::optional<QString> host(const QString& key, const char* publicHost)
{
    if (const auto configured = Platform::bundle().infoString(key)) {
        QString text = *configured;
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        return text;
    }
    if (AppStoreOverride::isOverridden())
        return std::nullopt;
    return QString::fromLatin1(publicHost);
}

std::optional<QUrl> strict(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QString> apiKey()
{
    return CurrencyKit::RateReplies::validKey(Platform::bundle().infoString(apiKeyKey));
}

std::optional<QUrl> keylessURL(const QString& base)
{
    const auto prefix = host(ratesURLKey, "https://api.frankfurter.dev");
    if (!prefix)
        return std::nullopt;
    return strict(*prefix + QStringLiteral("/v1/latest?from=") + base);
}

std::optional<QUrl> keyedURL(const QString& base)
{
    const auto key = apiKey();
    const auto prefix = host(keyedRatesURLKey, "https://v6.exchangerate-api.com");
    if (!key || !prefix)
        return std::nullopt;
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(*key));
    return strict(*prefix + QStringLiteral("/v6/") + segment + QStringLiteral("/latest/") + base);
}

} // namespace CurrencyProviderConfig
