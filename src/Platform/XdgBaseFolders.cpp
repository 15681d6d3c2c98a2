#include "Platform/XdgBaseFolders.h"

#include <QDir>

#include <utility>

namespace Platform {

XdgBaseFolders::XdgBaseFolders(Lookup lookup, QString home)
    : lookup_(std::move(lookup)), home_(std::move(home))
{}

XdgBaseFolders XdgBaseFolders::ofProcess()
{
    return XdgBaseFolders(
        [](const QString& name) -> std::optional<QString> {
            if (!qEnvironmentVariableIsSet(name.toLatin1().constData()))
                return std::nullopt;
            return qEnvironmentVariable(name.toLatin1().constData());
        },
        QDir::homePath());
}

QString XdgBaseFolders::variable(Home which)
{
    switch (which) {
    case Home::data:
        return QStringLiteral("XDG_DATA_HOME");
    case Home::config:
        return QStringLiteral("XDG_CONFIG_HOME");
    case Home::cache:
        return QStringLiteral("XDG_CACHE_HOME");
    case Home::state:
        return QStringLiteral("XDG_STATE_HOME");
    }
    return {};
}

std::optional<QString> XdgBaseFolders::absolute(const QString& name) const
{
    const auto value = lookup_ ? lookup_(name) : std::nullopt;
    if (!value || !value->startsWith(u'/'))
        return std::nullopt;
    return QDir::cleanPath(*value);
}

std::optional<QString> XdgBaseFolders::named(Home which) const
{
    return absolute(variable(which));
}

QString XdgBaseFolders::home(Home which) const
{
    if (auto set = named(which))
        return *set;
    const char* fallback = "/.local/share";
    switch (which) {
    case Home::data:
        break;
    case Home::config:
        fallback = "/.config";
        break;
    case Home::cache:
        fallback = "/.cache";
        break;
    case Home::state:
        fallback = "/.local/state";
        break;
    }
    return QDir::cleanPath(home_ + QString::fromLatin1(fallback));
}

QStringList XdgBaseFolders::absoluteEntries(const QString& value, const QStringList& fallback)
{
    QStringList out;
    for (const QString& entry : value.split(u':', Qt::SkipEmptyParts)) {
        if (entry.startsWith(u'/'))
            out << QDir::cleanPath(entry);
    }
    return out.isEmpty() ? fallback : out;
}

QStringList XdgBaseFolders::dataDirs() const
{
    const auto value = lookup_ ? lookup_(QStringLiteral("XDG_DATA_DIRS")) : std::nullopt;
    return absoluteEntries(value.value_or(QString()),
                           {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList XdgBaseFolders::configDirs() const
{
    const auto value = lookup_ ? lookup_(QStringLiteral("XDG_CONFIG_DIRS")) : std::nullopt;
    return absoluteEntries(value.value_or(QString()), {QStringLiteral("/etc/xdg")});
}

std::optional<QString> XdgBaseFolders::runtimeDir() const
{
    return absolute(QStringLiteral("XDG_RUNTIME_DIR"));
}

} // namespace Platform
