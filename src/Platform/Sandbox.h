#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace Platform {

// Confines this process's file access for the rest of its life (development builds only).
// On Linux this is Landlock: access is allowed everywhere except beneath `denied` (neither
// read nor write) and `writeDenied` (read and run only); a confined process also goes without
// root's file-permission overrides, so file modes hold for it as for anyone.
class Sandbox {
public:
    struct Profile {
        QStringList denied;
        QStringList writeDenied;
    };

    virtual ~Sandbox() = default;
    // None on success, else the sandbox's own error text (possibly empty).
    virtual std::optional<QString> apply(const Profile& profile) = 0;
    // Confines a thread of its own with `profile` and opens `path` read-only there, leaving
    // this process as it is: 0 when the path opened, else the errno of the failure; the
    // sandbox's error text when the profile could not be applied. It proves a confinement on
    // a path that `apply` must leave alone, such as a file inside a folder the process goes
    // on writing into (a denied path takes from each of its folders the right to gain new
    // entries).
    virtual std::variant<int, QString> probe(const Profile& profile, const QString& path) const = 0;
    // Opens `path` read-only and closes it: 0 when it opened, else the errno of the failure.
    virtual int openReadOnly(const QString& path) const = 0;
    // 0 when `path` can be stat'ed, else the errno.
    virtual int stat(const QString& path) const = 0;
    // Whether this sandbox also hides file metadata; Landlock does not, so a stat that
    // succeeds on a refused path proves nothing.
    virtual bool restrictsMetadata() const = 0;
};

} // namespace Platform
