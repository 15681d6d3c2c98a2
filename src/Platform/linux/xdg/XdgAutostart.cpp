#include "Platform/linux/xdg/XdgAutostart.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

// The characters that make an argument need quoting in an "Exec" line.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

QString quotedArgument(const QString& argument)
{
    QString field;
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (isReserved(c))
            needsQuotes = true;
        if (c == u'%')
            field += QStringLiteral("%%");
        else
            field += c;
    }
    if (!needsQuotes)
        return field;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : field) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// The escapes every string value of a desktop entry takes.
QString escapedValue(const QString& value)
{
    QString result;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            result += QStringLiteral("\\\\");
            break;
        case '\n':
            result += QStringLiteral("\\n");
            break;
        case '\t':
            result += QStringLiteral("\\t");
            break;
        case '\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += c;
        }
    }
    return result;
}

bool isHidden(const QString& path)
{
    const FileKit::ReadResult read =
        FileKit::read(path, {FileKit::defaultMaximumSize, FileKit::Links::follow, false});
    if (!read.isLoaded())
        return false;
    bool inMainGroup = false;
    for (const QByteArray& bytes : read.bytes.split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'['))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inMainGroup && line.section(u'=', 0, 0).trimmed() == QStringLiteral("Hidden"))
            return line.section(u'=', 1).trimmed() == QStringLiteral("true");
    }
    return false;
}

} // namespace

XdgAutostart::XdgAutostart(std::function<QString()> configHome, QStringList command)
    : configHome_(std::move(configHome)), command_(std::move(command))
{}

QString XdgAutostart::entryPath() const
{
    return configHome_() + QStringLiteral("/autostart/") + fileName;
}

LaunchAtLogin::Status XdgAutostart::status() const
{
    const QString path = entryPath();
    if (!QFileInfo(path).isFile() || isHidden(path))
        return Status::notRegistered;
    return Status::enabled;
}

std::optional<LaunchAtLoginError> XdgAutostart::registerApp()
{
    using Kind = LaunchAtLoginError::Kind;
    const QString path = entryPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return LaunchAtLoginError{Kind::folderNotMade, folder};
    const FileKit::WriteResult written = FileKit::replace(path, entry(command_));
    switch (written.status) {
    case FileKit::WriteStatus::written:
        return std::nullopt;
    case FileKit::WriteStatus::link:
        return LaunchAtLoginError{Kind::entryIsLink, path};
    case FileKit::WriteStatus::notRegular:
        return LaunchAtLoginError{Kind::entryNotRegular, path};
    case FileKit::WriteStatus::ownerNotKept:
        return LaunchAtLoginError{Kind::ownerNotKept, path};
    case FileKit::WriteStatus::failed:
        break;
    }
    return LaunchAtLoginError{Kind::notWritten, path, written.systemError};
}

std::optional<LaunchAtLoginError> XdgAutostart::unregisterApp()
{
    const QString path = entryPath();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return LaunchAtLoginError{LaunchAtLoginError::Kind::notRemoved, path, errno};
    return std::nullopt;
}

QString XdgAutostart::execValue(const QStringList& command)
{
    QStringList fields;
    for (const QString& argument : command)
        fields << quotedArgument(argument);
    return escapedValue(fields.join(u' '));
}

QByteArray XdgAutostart::entryWithoutTryExec(const QStringList& command)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tolvane\n"
                          "Exec=%1\n"
                          "Terminal=false\n")
        .arg(execValue(command))
        .toUtf8();
}

void XdgAutostart::renewRegistration()
{
    const QByteArray current = entry(command_);
    const QByteArray old = entryWithoutTryExec(command_);
    if (current == old)
        return;
    const QString path = entryPath();
    // A link or anything but a plain file is not one we wrote; neither is a larger file.
    const FileKit::ReadResult read = FileKit::read(path, {4096, FileKit::Links::refuse, false});
    if (!read.isLoaded() || read.bytes != old)
        return;
    const FileKit::WriteResult written = FileKit::replace(path, current);
    if (written.isWritten())
        Platform::log().info(QStringLiteral("launch"),
                             QStringLiteral("The autostart entry now names its program, so a "
                                            "login after the app is removed skips it."));
    else
        Platform::log().warning(QStringLiteral("launch"),
                                QStringLiteral("Could not renew the autostart entry %1: %2.")
                                    .arg(path, written.reason()));
}

QByteArray XdgAutostart::entry(const QStringList& command)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Tolvane\n");
    // A session skips an entry whose program is gone: once the package is removed, no login
    // fails to start it. (The package leaves the user's home alone, as it should.)
    if (!command.isEmpty() && QDir::isAbsolutePath(command.first()))
        text += QStringLiteral("TryExec=") + escapedValue(command.first()) + u'\n';
    text += QStringLiteral("Exec=") + execValue(command) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

} // namespace Platform::linux_backend
