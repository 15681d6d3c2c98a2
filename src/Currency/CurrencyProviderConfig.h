#pragma once

// Where the rates come from. The keyless service is always asked; the keyed one only with a
// key in "CurrencyAPIKey". "CurrencyRatesURL" and "CurrencyKeyedRatesURL" in Info.json replace
// the public hosts; a test-isolation run asks only those, so no test reaches the internet.

#include <QString>
#include <QUrl>

#include <optional>

namespace CurrencyProviderConfig {

inline const QString apiKeyKey = QStringLiteral("CurrencyAPIKey");
inline const QString ratesURLKey = QStringLiteral("CurrencyRatesURL");
inline const QString keyedRatesURLKey = QStringLiteral("CurrencyKeyedRatesURL");

// The key, read afresh on every call; absent when missing, empty or not one path segment.
std::optional<QString> apiKey();
// "<host>/v1/latest?from=<base>"; none in an isolated run without "CurrencyRatesURL".
std::optional<QUrl> keylessURL(const QString& base);
// "<host>/v6/<key>/latest/<base>", the key percent-encoded; none without a key.
std::optional<QUrl> keyedURL(const QString& base);

} // namespace CurrencyProviderConfig
