#include "Platform/ProcessInfo.h"

#include <sys/resource.h>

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

QString ProcessInfo::userHomeDirectory() const
{
    return homeFrom(startingHome(), realHomeDirectory());
}

QString ProcessInfo::homeFrom(const std::optional<QString>& environmentHome,
                              const QString& userDatabaseHome)
{
    if (!environmentHome || environmentHome->isEmpty())
        return userDatabaseHome;
    return *environmentHome;
}

double ProcessInfo::cpuSeconds() const
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace Platform
