#include "KavoDockKit/KavoDockDropReading.h"

#include <QMimeData>

namespace KavoDockDropReading {

QStringList keptImageFormats()
{
    return {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
            QStringLiteral("image/tiff")};
}

bool hasRealText(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return true;
    return false;
}

bool isTextSelection(const QMimeData& data)
{
    const bool rich = data.hasFormat(QStringLiteral("text/rtf")) ||
                      data.hasFormat(QStringLiteral("application/rtf"));
    return rich && data.hasText() && hasRealText(data.text());
}

namespace {

QList<QUrl> fileURLs(const QMimeData& data)
{
    QList<QUrl> files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

std::optional<QString> otherImageFormat(const QMimeData& data)
{
    const QStringList kept = keptImageFormats();
    for (const QString& format : data.formats())
        if (format.startsWith(QLatin1String("image/")) && !kept.contains(format))
            return format;
    if (data.hasImage())
        return QStringLiteral("application/x-qt-image");
    return std::nullopt;
}

} // namespace

QString promisedFileType()
{
    return QStringLiteral("XdndDirectSave0");
}

bool offersOnlyPromise(const QMimeData& data)
{
    // A source that offers its files as a list as well hands them over at once: the list wins.
    return data.hasFormat(promisedFileType()) && !data.hasUrls();
}

bool canAccept(const QMimeData& data)
{
    // Told by the offered formats alone, never their content: another program's drag hands
    // its content over only when asked, and the asking waits for the answer on the main loop
    // at every move, for seconds when the source never answers. The drop itself reads.
    if (data.hasUrls() || data.hasFormat(promisedFileType()))
        return true;
    for (const QString& format : keptImageFormats())
        if (data.hasFormat(format))
            return true;
    return otherImageFormat(data).has_value() || data.hasText();
}

Result read(const QMimeData& data)
{
    Result result;
    if (isTextSelection(data)) {
        result.way = Result::Way::textSelection;
        result.text = data.text();
        return result;
    }
    result.files = fileURLs(data);
    if (!result.files.isEmpty()) {
        result.way = Result::Way::files;
        return result;
    }
    bool offered = false;
    for (const QString& format : keptImageFormats()) {
        const QByteArray bytes = data.data(format);
        offered = offered || data.hasFormat(format);
        if (data.hasFormat(format) && !bytes.isEmpty()) {
            result.way = Result::Way::image;
            result.imageFormat = format;
            result.imageBytes = bytes;
            return result;
        }
    }
    if (const auto format = otherImageFormat(data)) {
        result.way = Result::Way::decodeImage;
        result.imageFormat = *format;
        result.imageBytes = data.data(*format);
        return result;
    }
    const QString text = data.hasText() ? data.text() : QString();
    if (hasRealText(text)) {
        result.way = Result::Way::text;
        result.text = text;
        return result;
    }
    result.unreadable = data.hasText() ? text.isEmpty() : offered;
    return result;
}

bool isSupportedDragType(const QString& type)
{
    static const QStringList exact{QStringLiteral("text/uri-list"),
                                   QStringLiteral("text/x-moz-url"),
                                   QStringLiteral("_NETSCAPE_URL"),
                                   QStringLiteral("UTF8_STRING"),
                                   QStringLiteral("STRING"),
                                   QStringLiteral("TEXT"),
                                   QStringLiteral("COMPOUND_TEXT"),
                                   QStringLiteral("image/png"),
                                   QStringLiteral("image/jpeg"),
                                   QStringLiteral("image/tiff"),
                                   QStringLiteral("application/x-qt-image"),
                                   promisedFileType()};
    return exact.contains(type) || type == QLatin1String("text/plain") ||
           type.startsWith(QLatin1String("text/plain;"));
}

bool supportsDrag(const std::optional<QStringList>& types)
{
    if (!types)
        return true;
    for (const QString& type : *types)
        if (isSupportedDragType(type))
            return true;
    return false;
}

} // namespace KavoDockDropReading
