#include "Platform/Http.h"

#include <QHostAddress>

namespace Platform {

bool Http::isAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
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
