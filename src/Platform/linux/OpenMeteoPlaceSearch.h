#pragma once

#include "Platform/PlaceSearch.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Platform::linux_backend {

// The place search over the keyless Open-Meteo geocoding service at the information list's
// "PlaceSearchURL" (https only), through `Platform::http()`: each result gives its city, region,
// country, coordinates and time zone at once, so a look-up of its completion needs no second
// request. Without an endpoint (none configured, or an isolated run), or when a request
// fails or its answer is not understood, the answer comes from `fallback` instead. Nothing of
// a query is logged.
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

    // The information list's "PlaceSearchURL" when it is allowed over `Http`, unless
    // "APP_STORE" is set (an isolated run never asks the network).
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
