#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// What one item held by KavoDock carries. Items live in memory only; a file is held by
// reference (its URL), never copied. Two items are the same item exactly when their ids are
// equal: the record has no other equality.
enum class KavoDockKind { file, image, text };

// What a drag or a copy of one item puts on a pasteboard: file URLs or a text, or a file that
// is made only for the receiver (a shared item copied out of the sync folder): asked when the
// receiver wants the data, it waits for the file and answers its URL, none when it failed.
struct DockPasteboardWriter {
    QList<QUrl> urls;
    std::optional<QString> text;
    std::function<std::optional<QUrl>()> promisedFile = {};
    // The same file for a receiver that names where it wants it: its name, and the copy to a
    // path, which tells through its callback whether the file is there.
    QString promisedName = {};
    std::function<void(const QString& path, std::function<void(bool)> done)> saveTo = {};
};

struct KavoDockItem {
    QUuid id;
    KavoDockKind kind = KavoDockKind::text;
    std::optional<QUrl> fileURL;
    std::optional<QByteArray> imageData;
    std::optional<QString> text;
    QDateTime addedAt;
    // The file name the source gave a picture that came as a file (a promised "harbour.png"):
    // its card's title and the name it leaves the dock under. None for picture bytes alone.
    std::optional<QString> fileName;

    // The short title of cards and tiles ("report.pdf", "Image" or the picture's file name,
    // the text's one-line preview).
    QString displayName() const;

    // Fresh items, each with a new random id and `now` as its time.
    static KavoDockItem file(const QUrl& url, const QDateTime& now);
    static KavoDockItem image(const QByteArray& bytes, const QDateTime& now,
                              const std::optional<QString>& fileName = std::nullopt);
    static KavoDockItem fromText(const QString& text, const QDateTime& now);
};
