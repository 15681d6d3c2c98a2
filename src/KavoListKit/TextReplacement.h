#pragma once

// One snippet the user keeps: plain or formatted text, or an image (a still image or an animated
// GIF), optionally reached through a typed shortcut. The store keeps these ten fields per item;
// the panels, the model, text expansion and sync read them. A plain value; any thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

enum class ReplacementKind { text, image };

namespace ReplacementKinds {
QString rawValue(ReplacementKind kind);
std::optional<ReplacementKind> fromRawValue(const QString& raw);
} // namespace ReplacementKinds

// Dates are stored and travel as seconds since 1 January 2001 00:00:00 UTC.
namespace KavoListDates {
inline constexpr double unixOffset = 978307200.0;
double seconds(const QDateTime& dateTime);
QDateTime dateTime(double seconds);
} // namespace KavoListDates

namespace KavoListTypes {
inline const QString gif = QStringLiteral("com.compuserve.gif");
inline const QString png = QStringLiteral("public.png");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString heic = QStringLiteral("public.heic");
// The picture types a snippet may hold, whether it came from a file here or from a peer; the
// paste writes the stored type as it is, so no other type is ever stored.
inline const QString imageTypes[] = {gif, png, tiff, jpeg, heic};
bool isImageType(const QString& type);
} // namespace KavoListTypes

struct TextReplacement {
    QUuid id = QUuid::createUuid();
    ReplacementKind kind = ReplacementKind::text;
    QString shortcut;
    QString phrase;
    std::optional<QByteArray> imageData;
    std::optional<QString> imageType;
    QString name;
    std::optional<QByteArray> richTextData;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The store's row of an inserted item, its identity there (two items may share an `id`);
    // 0 until inserted.
    qint64 storeRow = 0;

    // A new text item made at `now`.
    static TextReplacement text(const QString& shortcut, const QString& phrase,
                                const QDateTime& now);
    // A new image item made at `now`; the bytes stay exactly as given.
    static TextReplacement image(const QString& shortcut, const QByteArray& imageData,
                                 const QString& imageType, const QDateTime& now);

    bool isGIF() const;
    // The title the panels show: the name when it has more than blanks, else for an image its
    // caption or "GIF"/"Image", else the first non-empty line of the text, trimmed.
    QString displayName() const;
    // The panels' search: a blank query matches everything; otherwise the trimmed query is
    // looked for in the name, the text and the shortcut, ignoring case.
    bool matches(const QString& search) const;

    // All ten fields equal (the store row is not compared).
    bool sameContent(const TextReplacement& other) const;
};

// Spaces and tabs removed from both ends; other white space stays.
QString trimmedBlanks(const QString& text);
