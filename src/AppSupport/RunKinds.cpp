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

bool hasFloatingTools()
{
    return isShippingApp() || isPrototypeLaunch();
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

const QStringList& checkOrCaptureArguments()
{
    static const QStringList arguments{QStringLiteral("--selftest"),
                                       QStringLiteral("--paste-selftest"),
                                       QStringLiteral("--floating-selftest"),
                                       QStringLiteral("--floating-repro"),
                                       QStringLiteral("--floating-timer-spaces"),
                                       QStringLiteral("--dump-items"),
                                       QStringLiteral("--shelf-livecheck")};
    return arguments;
}

const QStringList& checkOrCaptureVariables()
{
    static const QStringList variables{QStringLiteral("APP_SNAPSHOT"), QStringLiteral("APP_SEED")};
    return variables;
}

bool isCheckOrCaptureRun()
{
    auto& process = Platform::process();
    for (const auto& argument : checkOrCaptureArguments()) {
        if (process.hasArgument(argument))
            return true;
    }
    for (const auto& variable : checkOrCaptureVariables()) {
        if (process.environmentValue(variable))
            return true;
    }
    return false;
}

} // namespace RunKinds
