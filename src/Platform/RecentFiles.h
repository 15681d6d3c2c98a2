#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace Platform {

// One file of the desktop's record of recently opened files.
struct RecentFile {
    QString path;
    QDateTime lastUsed; // the newest of when it was visited, modified or added to the record
    QString mimeType;   // as the record gives it; empty when it gives none
    // What the file system says now of the name itself (a link is not followed), read with
    // the record.
    bool exists = false;
    bool isDirectory = false;
    // A regular file, not a link, FIFO, socket or device: the only kind worth listing.
    bool isRegular = false;
    std::optional<qint64> size;
    std::optional<QDateTime> modified;
    bool operator==(const RecentFile&) const = default;
};

// The desktop's record of recently opened files ("recently-used.xbel" in the data home, which
// file choosers and editors keep), newest first. It is read off the main thread and watched:
// changes are taken in at most once a second. KavoLaunch's Recent Documents use it. Owned by
// the Platform registry; main thread only.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    enum class Status {
        idle,       // never started
        loading,    // started, nothing read yet
        ready,      // read (a missing record reads as an empty one)
        unavailable // the record cannot be read, is too big or is not a record
    };

    // A record above this size is not read.
    static constexpr qint64 maximumSize = 16 * 1024 * 1024;

    ~RecentFiles() override = default;

    // Reads the record and watches it; a second call does nothing.
    virtual void start() = 0;
    // Stops watching; the files and status stay.
    virtual void stop() = 0;
    virtual Status status() const = 0;
    virtual QList<RecentFile> files() const = 0;

    // The file:// entries of a record, newest first (ties keep the record's order), without
    // the file-system fields; none when the bytes are not a well-formed record.
    static std::optional<QList<RecentFile>> parse(const QByteArray& bytes);

signals:
    // The files or the status changed.
    void updated();
};

} // namespace Platform
