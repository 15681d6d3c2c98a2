#include "KavoDockKit/KavoDockDragExport.h"

#include <QLocale>

namespace KavoDockDragExport {

namespace {
bool startsWith(const QByteArray& data, qsizetype at, QByteArrayView bytes)
{
    return data.size() >= at + bytes.size() &&
           QByteArrayView(data).sliced(at, bytes.size()) == bytes;
}
} // namespace

QString imageFileExtension(const QByteArray& whole)
{
    const QByteArray data = whole.left(12);
    if (data.size() >= 4 && startsWith(data, 0, "\x89PNG"))
        return QStringLiteral("png");
    if (startsWith(data, 0, "\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (startsWith(data, 0, "GIF8"))
        return QStringLiteral("gif");
    if (startsWith(data, 0, QByteArrayView("II\x2A\x00", 4)) ||
        startsWith(data, 0, QByteArrayView("MM\x00\x2A", 4)))
        return QStringLiteral("tiff");
    if (startsWith(data, 0, "BM"))
        return QStringLiteral("bmp");
    if (data.size() >= 12) {
        if (startsWith(data, 0, "RIFF") && startsWith(data, 8, "WEBP"))
            return QStringLiteral("webp");
        if (startsWith(data, 4, "ftyp")) {
            const QString brand = QString::fromUtf8(data.mid(8, 4));
            for (const char* heic : {"heic", "heix", "hevc", "mif1", "msf1"})
                if (brand == QLatin1String(heic))
                    return QStringLiteral("heic");
            if (brand == QLatin1String("avif"))
                return QStringLiteral("avif");
        }
    }
    return QStringLiteral("png");
}

QString imageFileName(const QUuid& itemID, const QByteArray& data, const QDateTime& addedAt)
{
    const QString stamp =
        QLocale::c().toString(addedAt.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    const QString prefix = itemID.toString(QUuid::WithoutBraces).left(4).toUpper();
    return QStringLiteral("Kavo Dock Image ") + stamp + u' ' + prefix + u'.' +
           imageFileExtension(data);
}

} // namespace KavoDockDragExport
