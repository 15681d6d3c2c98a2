#include "Currency/RateFetcher.h"

#include "Currency/CurrencyProviderConfig.h"
#include "CurrencyKit/RateReplies.h"
#include "Platform/Clock.h"
#include "Platform/Http.h"
#include "Platform/Platform.h"

#include <QTimer>

using CurrencyKit::RateTable;
namespace Replies = CurrencyKit::RateReplies;

namespace {

Platform::HttpRequest request(const QUrl& url, int timeout)
{
    Platform::HttpRequest r;
    r.url = url;
    r.timeoutMilliseconds = timeout;
    return r;
}

} // namespace

void RateFetcher::fetchRates(const QString& base, const QStringList& needed, QObject* context,
                             Completion done) const
{
    const auto keyless = CurrencyProviderConfig::keylessURL(base);
    if (!keyless) {
        QTimer::singleShot(0, context, [done] {
            done(QStringLiteral("no rate service is configured for this run"));
        });
        return;
    }
    const int timeout = timeoutForTesting;
    Platform::http().get(
        request(*keyless, timeout), context,
        [base, needed, context, done, timeout](const Platform::HttpResponse& response) {
            if (!response.ok()) {
                done(Platform::Http::describe(response));
                return;
            }
            const auto reply = Replies::decodeKeyless(response.body);
            if (!reply) {
                done(QStringLiteral("the rate service's reply could not be read"));
                return;
            }
            const RateTable table{reply->base, reply->rates, Platform::clock().now()};
            const QSet<QString> missing = Replies::missingCodes(needed, table);
            const auto keyed = CurrencyProviderConfig::keyedURL(base);
            if (missing.isEmpty() || !keyed) {
                done(table);
                return;
            }
            Platform::http().get(
                request(*keyed, timeout), context,
                [table, missing, done](const Platform::HttpResponse& keyedResponse) {
                    const auto keyedReply = keyedResponse.ok()
                                                ? Replies::decodeKeyed(keyedResponse.body)
                                                : std::nullopt;
                    if (!keyedReply) {
                        done(table);
                        return;
                    }
                    done(Replies::merged(table, *keyedReply, missing, Platform::clock().now()));
                });
        });
}
