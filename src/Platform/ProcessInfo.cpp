#include "Platform/ProcessInfo.h"

namespace Platform {

bool ProcessInfo::hasArgument(const QString& argument) const
{
    return arguments().contains(argument);
}

std::optional<QString> ProcessInfo::argumentValue(const QString& prefix) const
{
    for (const auto& argument : arguments()) {
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return std::nullopt;
}

std::optional<QString> ProcessInfo::environmentValue(const QString& name) const
{
    auto value = rawEnvironmentValue(name);
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace Platform
