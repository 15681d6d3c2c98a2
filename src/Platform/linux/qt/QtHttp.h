#pragma once

#include "Platform/Http.h"

class QNetworkAccessManager;

namespace Platform::linux_backend {

// GETs over one QNetworkAccessManager made on first use: no cookie jar, no cache, every
// redirect checked against `Http::isAllowedRedirect`, a read-ahead window that keeps the network
// thread from buffering more than a little past what was read, and the deadline measured on a
// monotonic clock.
class QtHttp final : public Http {
public:
    QtHttp();
    ~QtHttp() override;
    void get(const HttpRequest& request, QObject* context, Completion done) override;

private:
    QNetworkAccessManager* manager();
    QNetworkAccessManager* manager_ = nullptr;
};

} // namespace Platform::linux_backend
