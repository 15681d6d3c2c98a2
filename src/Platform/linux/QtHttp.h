#pragma once

#include "Platform/Http.h"

class QNetworkAccessManager;

namespace Platform::linux_backend {

// GETs over one QNetworkAccessManager made on first use: no cookie jar in use, no cache,
// every redirect checked against `Http::isAllowed`.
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
