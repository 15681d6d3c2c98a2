#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringView>

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>

// The one way Tolvane makes the temporary file an atomic write renames over its destination:
// a fresh random name beside the destination, hidden by its leading ".", opened with O_EXCL
// and O_NOFOLLOW, so neither another writer nor a link planted under the name can ever make
// the bytes land anywhere else. Kept in this header alone, with nothing but Qt Core and the
// system beneath it, so the sync kit's writer uses the very same code as Platform's.
namespace Platform::SafeFile {

namespace detail {

inline QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

inline QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace detail

inline constexpr char temporarySuffix[] = ".tmp";

// Creates a fresh temporary file for `destination` in the destination's own folder (so the
// rename never crosses a file system): "." + its name + "." + random hexadecimal digits +
// ".tmp". Returns the open write-only descriptor (close-on-exec) and sets `temporaryPath`, or
// -1 with errno set. `mode` is narrowed by the umask as for any new file.
inline int createTemporary(const QString& destination, QString& temporaryPath, mode_t mode = 0666)
{
    const QString prefix =
        detail::folderOf(destination) + QStringLiteral("/.") + detail::nameOf(destination);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = prefix + u'.' +
                                  QString::number(QRandomGenerator::global()->generate64(), 16) +
                                  QLatin1String(temporarySuffix);
        const QByteArray native = QFile::encodeName(candidate);
        int fd;
        do {
            fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            temporaryPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// The name of the destination whose temporary `entry` (a bare file name) is, when `entry` is
// a name `createTemporary` gives; empty otherwise.
inline QString destinationOfTemporary(const QString& entry)
{
    const QLatin1String suffix(temporarySuffix);
    if (!entry.startsWith(u'.') || !entry.endsWith(suffix))
        return {};
    const qsizetype dot = entry.lastIndexOf(u'.', entry.size() - suffix.size() - 1);
    if (dot <= 1)
        return {};
    const QStringView digits =
        QStringView(entry).mid(dot + 1, entry.size() - suffix.size() - dot - 1);
    if (digits.isEmpty() || digits.size() > 16)
        return {};
    for (const QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return {};
    }
    return entry.mid(1, dot - 1);
}

// True for a name `createTemporary` gives a temporary file of `destinationName`.
inline bool isTemporaryOf(const QString& entry, const QString& destinationName)
{
    return !destinationName.isEmpty() && destinationOfTemporary(entry) == destinationName;
}

} // namespace Platform::SafeFile
