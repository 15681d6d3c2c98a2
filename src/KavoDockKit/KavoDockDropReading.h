#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMimeData;

// What a drop onto KavoDock becomes, read from what the drag offers in a fixed order: a text
// selection (plain text with its rich-text form) first, then the dragged files, then image
// bytes as offered, then an image that has to be decoded, then plain text. Only file URLs are
// file items: a web link is text.
namespace KavoDockDropReading {

struct Result {
    enum class Way { nothing, textSelection, files, image, decodeImage, text };
    Way way = Way::nothing;
    QList<QUrl> files;
    // `image`: the bytes to keep; `decodeImage`: the bytes of `imageFormat` to decode.
    QByteArray imageBytes;
    QString imageFormat;
    QString text;
    // Nothing came although the drag offered text or a picture: its source sent none of it (a
    // text too large to hand over, a source that failed), as opposed to a drag of blank text
    // or of nothing the dock holds.
    bool unreadable = false;
};

// The formats whose bytes are kept as they come, in the order they are preferred.
QStringList keptImageFormats();

Result read(const QMimeData& data);

// At least one character that is not white space or a line break.
bool hasRealText(const QString& text);
// Plain text that comes with its rich-text form and has real text: a selection dragged out of
// an editor.
bool isTextSelection(const QMimeData& data);
// The type under which a drag's source promises a file it writes only once the drop names a
// place for it (X11's direct save).
QString promisedFileType();
// The drag promises a file and offers no file list beside it: the drop asks for the file.
bool offersOnlyPromise(const QMimeData& data);
// What a drop target shows itself ready for while the drag moves: links, an image or text,
// or a promised file, by the formats the drag offers (nothing of its content is read).
bool canAccept(const QMimeData& data);

// The types of a drag that can pop the dock up (files, links, text, PNG, JPEG, TIFF, a
// promised file), by the
// names X11 programs announce them under.
bool isSupportedDragType(const QString& type);
// None readable counts as supported: the drop itself then decides.
bool supportsDrag(const std::optional<QStringList>& types);

} // namespace KavoDockDropReading
