#include "AppSupport/BackgroundCallbacks.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace BackgroundCallbacks {

namespace {
void runOnMain(std::function<void()> body)
{
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(body), Qt::QueuedConnection);
}
} // namespace

AuthorizationHandler onMain(std::function<void()> body)
{
    return [body = std::move(body)](bool, Error) { runOnMain(body); };
}

DataHandler loadedData(std::function<void(QByteArray)> body)
{
    return [body = std::move(body)](std::optional<QByteArray> data, Error) {
        if (data)
            runOnMain([body, bytes = *data] { body(bytes); });
    };
}

const AuthorizationHandler ignoreAuthorization = [](bool, Error) {};

} // namespace BackgroundCallbacks
