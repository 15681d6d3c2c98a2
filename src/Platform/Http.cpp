#include "Platform/Http.h"

#include <QHostAddress>

namespace Platform {

bool Http::isAllowed(const QUrl& url, bool plainHttpAnywhere)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    return plainHttpAnywhere || isLoopback(url);
}

bool Http::isLoopback(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool Http::isAllowedRedirect(const QUrl& from, const QUrl& to, bool plainHttpAnywhere)
{
    const bool leavesHttps =
        from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    return !leavesHttps && isAllowed(to, plainHttpAnywhere);
}

QString Http::describe(const HttpResponse& response)
{
    switch (response.error) {
    case HttpError::none:
        return {};
    case HttpError::insecureUrl:
        return QStringLiteral("the service address is not a secure one");
    case HttpError::transport:
        return QStringLiteral("the service could not be reached");
    case HttpError::timedOut:
        return QStringLiteral("the request timed out");
    case HttpError::tooLarge:
        return QStringLiteral("the reply was too large");
    case HttpError::status:
        return QStringLiteral("the service answered with status %1").arg(response.status);
    }
    return {};
}

} // namespace Platform
