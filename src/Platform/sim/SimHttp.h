#pragma once

#include "Platform/Http.h"
#include "Platform/Sound.h"

#include <QHash>
#include <QStringList>
#include <QTimer>

namespace Platform::sim {

// Answers each GET from a table of canned responses by URL (a transport error for any other
// URL), one event-loop turn later, and records every URL asked for.
class SimHttp final : public Http {
public:
    QHash<QString, HttpResponse> responses;
    QStringList requested;

    void get(const HttpRequest& request, QObject* context, Completion done) override
    {
        const QString url = request.url.toString();
        requested << url;
        HttpResponse response{HttpError::transport, 0, {}};
        if (!isAllowed(request.url, request.allowsPlainHttp))
            response = HttpResponse{HttpError::insecureUrl, 0, {}};
        else if (const auto it = responses.constFind(url); it != responses.constEnd())
            response = *it;
        QTimer::singleShot(0, context, [done = std::move(done), response] { done(response); });
    }
};

// Counts alerts.
class SimSound final : public Sound {
public:
    int alerts = 0;
    void alert() override { ++alerts; }
};

} // namespace Platform::sim
