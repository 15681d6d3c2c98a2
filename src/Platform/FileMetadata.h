#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace Platform {

// What a file's inode says, read without following a link at the end of the path.
struct FileStatus {
    enum class Kind { regular, directory, symbolicLink, other };
    Kind kind = Kind::other;
    std::optional<qint64> size;        // regular files only
    std::optional<QDateTime> birth;    // where the file system records one (UTC)
    std::optional<QDateTime> modified; // the content's last change (UTC)
};

// A file's content type: its identifier (a MIME type name), the system's localized description
// and its lineage, the type itself first and then every ancestor, nearest first.
struct ContentType {
    QString identifier;
    QString description;
    QStringList lineage;
};

// A folder's direct children ("." and ".." left out) by name, and how many more it holds whose
// names are not text and so cannot be named again.
struct FolderListing {
    QStringList names;
    int unnamable = 0;
};

// File facts the file toolkit needs beyond a plain listing: inode status with the birth time,
// the screen-capture mark kept in an extended attribute, folder listings with their error code,
// and content types. Any thread may call every member; nothing here keeps state between calls.
class FileMetadata {
public:
    // The extended attribute that marks a screenshot, holding a property-list Boolean.
    static constexpr const char* screenCaptureAttribute =
        "user.com.apple.metadata:kMDItemIsScreenCapture";

    virtual ~FileMetadata() = default;

    // The status of `path`, or the error number of the failed read.
    virtual std::variant<FileStatus, int> status(const QString& path) const = 0;
    // The folder's listing, or the error number.
    virtual std::variant<FolderListing, int> list(const QString& folder) const = 0;
    // The screen-capture mark; none when the attribute is absent, unsupported, unreadable or
    // holds no Boolean.
    virtual std::optional<bool> screenCapture(const QString& path) const = 0;
    // Writes the mark as a binary property list; none on success, else the error number.
    virtual std::optional<int> setScreenCapture(const QString& path, bool value) = 0;

    // Makes `folder` (its parent must exist) as a folder only this user may enter, or checks
    // that the one there is such a folder: a real folder, not a link, owned by this user, with
    // no access for anyone else. None when it is, else the error number (EPERM for a folder
    // that is someone else's or open to others).
    virtual std::optional<int> makePrivateFolder(const QString& folder) const = 0;
    // Removes a symbolic link or other non-folder at `path` so that a write there cannot be
    // led elsewhere; none when nothing is left there that a write would follow.
    virtual std::optional<int> removeLink(const QString& path) const = 0;

    // The content type of a file, from its name and, where the name says nothing, its first
    // bytes; folders are "inode/directory". Never opens anything but a regular file.
    std::optional<ContentType> contentType(const QString& path, FileStatus::Kind kind) const;
    // The type of an identifier (aliases resolved); none when the system does not know it.
    std::optional<ContentType> typeNamed(const QString& identifier) const;

    // The bytes of a binary property list holding one Boolean, and the Boolean of any property
    // list bytes holding one (a binary or an XML Boolean or integer); none for anything else.
    static QByteArray binaryPropertyListBoolean(bool value);
    static std::optional<bool> propertyListBoolean(const QByteArray& bytes);
};

} // namespace Platform
