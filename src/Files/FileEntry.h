#pragma once

#include "Files/FileCategory.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One file as the file toolkit shows it: what a folder listing read of it and the category the
// classifier gave it. A value; equality covers every field, so an entry read again after its
// file changed is a different value with the same `id`. Any thread.
struct FileEntry {
    QUrl url;                               // the file URL as the listing produced it
    QString name;                           // the last path component, extension included
    std::optional<QString> typeIdentifier;  // the content type (a MIME type name)
    std::optional<QString> typeDescription; // the system's localized name of the type
    std::optional<qint64> size;             // bytes; none for folders
    QDateTime date;                         // the date entries sort by (see `sortDate`)
    std::optional<QDateTime> modified;      // the content's last change
    FileCategory category = FileCategory::other;

    friend bool operator==(const FileEntry&, const FileEntry&) = default;

    // The identity of the file: its path. Entries are merged by path, never by name.
    QString id() const { return url.path(); }
    QString path() const { return url.toLocalFile(); }
    // The card's caption: the upper-cased extension (else the type description), then the
    // size in decimal units, joined with " · "; empty when there is neither.
    QString detail() const;

    // The sort date: when the file was added to its folder, else its birth, else its last
    // change, else `distantPast` (Linux keeps no "added" date, so the first present is birth).
    static QDateTime sortDate(const std::optional<QDateTime>& added,
                              const std::optional<QDateTime>& birth,
                              const std::optional<QDateTime>& modified);
    static QDateTime distantPast();
    // An entry for a single file whatever it is (a dock card's file): type, description, size
    // and modification read where they can be, dated by the modification else `now`, and
    // `movies` for a movie, else `other`. Never none.
    static FileEntry forDockFile(const QUrl& url, const QDateTime& now);
};

size_t qHash(const FileEntry& entry, size_t seed = 0);

// A byte count in decimal units as file sizes read: "512 bytes", "12 KB", "1.2 MB", "1.23 GB".
QString fileSizeText(qint64 bytes);

// What a folder index lists: a display name, the folder (only its direct children) and the
// categories kept, in the order the user interface shows them.
struct FileSource {
    QString name;
    QUrl folder;
    QList<FileCategory> categories;

    friend bool operator==(const FileSource&, const FileSource&) = default;

    // The user's home: $HOME as this run started with it (an isolated run redirects $HOME
    // later), the user database's only when $HOME was unset or empty. Every path that must
    // reach the user's own Desktop, Downloads, recent documents or settings starts here.
    static QString userHome();
    // The user's own configuration folder: the one this run started with, or
    // <userHome>/.config in an isolated run, whose own one is a scratch folder.
    static QString userConfigFolder();

    static const QList<FileCategory>& everything();
    static const QList<FileCategory>& desktopCategories();
    static const QList<FileCategory>& downloadsCategories();
};
