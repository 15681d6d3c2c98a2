#include "Platform/linux/system/LinuxProcess.h"

#include <QDir>
#include <QSysInfo>

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

// $HOME as the process started with it, taken while the program loads: an isolated run moves
// $HOME into its scratch home before anything asks for the user's folders.
const std::optional<QString>& homeAtStart()
{
    static const std::optional<QString> home = []() -> std::optional<QString> {
        const char* value = std::getenv("HOME");
        if (!value)
            return std::nullopt;
        return QString::fromLocal8Bit(value);
    }();
    return home;
}
[[maybe_unused]] const bool homeTaken = (homeAtStart(), true);

} // namespace

LinuxProcess::LinuxProcess(QStringList arguments) : arguments_(std::move(arguments)) {}

std::optional<QString> LinuxProcess::rawEnvironmentValue(const QString& name) const
{
    const char* value = std::getenv(name.toLocal8Bit().constData());
    if (!value)
        return std::nullopt;
    return QString::fromLocal8Bit(value);
}

void LinuxProcess::setEnvironmentValue(const QString& name, const QString& value)
{
    ::setenv(name.toLocal8Bit().constData(), value.toLocal8Bit().constData(), 1);
}

QString LinuxProcess::hostName() const
{
    // Taken once: a host-name change during a run must not turn this device into another one.
    std::call_once(hostOnce_, [this] {
        hostName_ = QSysInfo::machineHostName();
        if (hostName_.isEmpty())
            hostName_ = QStringLiteral("localhost");
    });
    return hostName_;
}

QString LinuxProcess::realHomeDirectory() const
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QString::fromLocal8Bit(entry->pw_dir);
    return QDir::homePath();
}

std::optional<QString> LinuxProcess::startingHome() const
{
    return homeAtStart();
}

void LinuxProcess::writeStandardError(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

void LinuxProcess::writeStandardOutput(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
}

void LinuxProcess::setStandardOutputLineBuffered()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

void LinuxProcess::exit(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace Platform::linux_backend
