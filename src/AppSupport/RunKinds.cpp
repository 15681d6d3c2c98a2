#include "AppSupport/RunKinds.h"

#include "AppSupport/AppStoreOverride.h"
#include "Platform/Bundle.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

namespace RunKinds {

const QStringList& prototypeLaunchArguments()
{
    static const QStringList arguments{
        QStringLiteral("--floating-tools"), QStringLiteral("--floating-calculator"),
        QStringLiteral("--floating-selftest"), QStringLiteral("--floating-repro"),
        QStringLiteral("--floating-timer-spaces")};
    return arguments;
}

bool isShippingApp()
{
    return Platform::bundle().identifier() == shippingBundleIdentifier;
}

bool isPrototypeLaunch()
{
    const auto arguments = Platform::process().arguments();
    for (const auto& argument : prototypeLaunchArguments()) {
        if (arguments.contains(argument))
            return true;
    }
    return false;
}

bool isIsolated()
{
    if (isShippingApp())
        return false;
    return AppStoreOverride::isOverridden();
}

bool isDevelopmentIdentifier(const QString& identifier)
{
    return identifier.toLower().startsWith(developmentPrefix);
}

bool isDevelopmentBuild()
{
    const auto identifier = Platform::bundle().identifier();
    return identifier && isDevelopmentIdentifier(*identifier);
}

} // namespace RunKinds
