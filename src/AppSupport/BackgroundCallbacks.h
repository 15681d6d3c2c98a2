#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Adapters that bring a completion handler called on any thread back to the main thread.
namespace BackgroundCallbacks {

using Error = std::optional<QString>;
using AuthorizationHandler = std::function<void(bool, Error)>;
using DataHandler = std::function<void(std::optional<QByteArray>, Error)>;

// Ignores both values and runs `body` on the main thread.
AuthorizationHandler onMain(std::function<void()> body);
// Runs `body` on the main thread with the data when there is data; nothing otherwise.
DataHandler loadedData(std::function<void(QByteArray)> body);
// Does nothing; for authorization requests whose outcome does not matter.
extern const AuthorizationHandler ignoreAuthorization;

} // namespace BackgroundCallbacks
