#include "Platform/linux/places/OpenMeteoPlaceSearch.h"

#include "Platform/Bundle.h"
#include "Platform/Http.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

namespace Platform::linux_backend {

namespace {

constexpr int resultCount = 10;
constexpr qint64 maximumAnswerBytes = 256'000;
constexpr int timeoutMilliseconds = 10'000;

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().trimmed();
}

bool sameFullName(const PlaceCompletion& completion, const QString& query)
{
    const QString full = completion.subtitle.isEmpty()
                             ? completion.title
                             : completion.title + QStringLiteral(", ") + completion.subtitle;
    return full.compare(query.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

OpenMeteoPlaceSearch::OpenMeteoPlaceSearch(Endpoint endpoint, std::shared_ptr<PlaceSearch> fallback)
    : endpoint_(std::move(endpoint)), fallback_(std::move(fallback))
{}

std::optional<QUrl> OpenMeteoPlaceSearch::configuredEndpoint()
{
    // An isolated run never leaves the machine: only a loopback address of the information
    // list (a test's own server) is asked there.
    const bool isolated = process().environmentValue(QStringLiteral("APP_STORE")).has_value();
    const QJsonValue configured = bundle().info().value(QLatin1String("PlaceSearchURL"));
    if (configured.isUndefined()) {
        if (isolated)
            return std::nullopt;
        return QUrl(defaultEndpoint);
    }
    // Any value that is not an address (false, null, "") switches the online search off.
    const QString text = configured.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text);
    if (!url.isValid() || !Http::isAllowed(url) || (isolated && !Http::isLoopback(url)))
        return std::nullopt;
    return url;
}

QUrl OpenMeteoPlaceSearch::requestUrl(const QUrl& endpoint, const QString& fragment)
{
    QUrl url = endpoint;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("name"), fragment);
    query.addQueryItem(QStringLiteral("count"), QString::number(resultCount));
    query.addQueryItem(QStringLiteral("language"), QStringLiteral("en"));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    url.setQuery(query);
    return url;
}

std::optional<QList<PlaceCompletion>> OpenMeteoPlaceSearch::parse(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("error")).toBool())
        return std::nullopt;
    // The service leaves "results" out when it knows no such place.
    const QJsonValue results = root.value(QLatin1String("results"));
    if (results.isUndefined())
        return QList<PlaceCompletion>{};
    if (!results.isArray())
        return std::nullopt;
    QList<PlaceCompletion> completions;
    for (const QJsonValue& value : results.toArray()) {
        // An entry the service got wrong is left out; the others still count.
        const QJsonObject o = value.toObject();
        const QString name = text(o, "name");
        const QJsonValue latitude = o.value(QLatin1String("latitude"));
        const QJsonValue longitude = o.value(QLatin1String("longitude"));
        if (name.isEmpty() || !latitude.isDouble() || !longitude.isDouble())
            continue;
        const double lat = latitude.toDouble();
        const double lon = longitude.toDouble();
        if (!std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90 || std::abs(lon) > 180)
            continue;
        const QString region = text(o, "admin1");
        PlaceItem item{lat, lon, name, std::nullopt};
        const QString zone = text(o, "timezone");
        if (!zone.isEmpty())
            item.timeZoneIdentifier = zone;
        const QString title =
            region.isEmpty() || region == name ? name : name + QStringLiteral(", ") + region;
        completions.append({title, text(o, "country"), item});
    }
    return completions;
}

void OpenMeteoPlaceSearch::complete(const QString& fragment, QObject* context,
                                    CompletionsHandler done)
{
    const auto endpoint = endpoint_ ? endpoint_() : std::nullopt;
    if (!endpoint) {
        fallback_->complete(fragment, context, std::move(done));
        return;
    }
    HttpRequest request{requestUrl(*endpoint, fragment), maximumAnswerBytes, timeoutMilliseconds,
                        QByteArrayLiteral("Tolvane")};
    http().get(request, context,
               [fallback = fallback_, fragment, context, done](const HttpResponse& response) {
                   const auto completions = response.ok() ? parse(response.body)
                                                          : std::optional<QList<PlaceCompletion>>();
                   if (!completions) {
                       log().warning(QStringLiteral("placesearch"),
                                     QStringLiteral("The place search answered nothing usable (") +
                                         (response.ok() ? QStringLiteral("an unreadable answer")
                                                        : Http::describe(response)) +
                                         QStringLiteral("); using the time-zone tables."));
                       fallback->complete(fragment, context, done);
                       return;
                   }
                   done(PlaceCompletions{completions->isEmpty() ? PlaceSearchOutcome::notFound
                                                                : PlaceSearchOutcome::found,
                                         *completions,
                                         {}});
               });
}

void OpenMeteoPlaceSearch::lookUp(const QString& query, QObject* context, LookupHandler done)
{
    // The service matches names only: ask for the city, then prefer the result whose whole
    // name is the query ("Springfield, Illinois, United States").
    const QString city = query.section(u',', 0, 0).trimmed();
    complete(city.isEmpty() ? query : city, context,
             [query, done = std::move(done)](const PlaceCompletions& answer) {
                 if (answer.outcome != PlaceSearchOutcome::found) {
                     done(PlaceLookup{answer.outcome, {}, answer.message});
                     return;
                 }
                 PlaceLookup lookup;
                 for (const PlaceCompletion& c : answer.completions) {
                     if (c.item && sameFullName(c, query))
                         lookup.items.prepend(*c.item);
                     else if (c.item)
                         lookup.items.append(*c.item);
                 }
                 if (lookup.items.isEmpty())
                     lookup.outcome = PlaceSearchOutcome::notFound;
                 done(lookup);
             });
}

void OpenMeteoPlaceSearch::reverseLookUp(double latitude, double longitude, QObject* context,
                                         LookupHandler done)
{
    fallback_->reverseLookUp(latitude, longitude, context, std::move(done));
}

} // namespace Platform::linux_backend
