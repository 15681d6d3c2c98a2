#pragma once

#include "Platform/PlaceSearch.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Platform::linux_backend {

// The place search over the keyless Open-Meteo geocoding service, through `Platform::http()`:
// its public https address unless the information list's "PlaceSearchURL" names another one or
// switches it off. Each result gives its city, region, country, coordinates and time zone at
// once, so a look-up of its completion needs no second request. Without an endpoint (switched
// off, or an isolated run that names no loopback server), or when a request fails or its answer
// is not understood, the answer comes from `fallback` instead. Nothing of a query is logged.
class OpenMeteoPlaceSearch final : public PlaceSearch {
public:
    using Endpoint = std::function<std::optional<QUrl>()>;

    // `endpoint` is asked at every request.
    OpenMeteoPlaceSearch(Endpoint endpoint, std::shared_ptr<PlaceSearch> fallback);

    void complete(const QString& fragment, QObject* context, CompletionsHandler done) override;
    using PlaceSearch::lookUp;
    void lookUp(const QString& query, QObject* context, LookupHandler done) override;
    // The keyless service has no reverse search: the catalogue of `fallback` answers.
    void reverseLookUp(double latitude, double longitude, QObject* context,
                       LookupHandler done) override;

    static inline const QString defaultEndpoint =
        QStringLiteral("https://geocoding-api.open-meteo.com/v1/search");
    // The public endpoint, or the information list's "PlaceSearchURL" when it is allowed over
    // `Http`; none when that is false, null or empty, or names an address `Http` refuses. While
    // "APP_STORE" isolates the run only a loopback "PlaceSearchURL" counts, and there is no
    // default.
    static std::optional<QUrl> configuredEndpoint();
    // The request for `fragment`.
    static QUrl requestUrl(const QUrl& endpoint, const QString& fragment);
    // The service's answer as completions; none when it is not an answer of the service.
    static std::optional<QList<PlaceCompletion>> parse(const QByteArray& body);

private:
    Endpoint endpoint_;
    std::shared_ptr<PlaceSearch> fallback_;
};

} // namespace Platform::linux_backend
