#include "Platform/FileMetadata.h"

#include <QMimeDatabase>
#include <QRegularExpression>

namespace Platform {

namespace {

ContentType describe(const QMimeType& type)
{
    ContentType result{type.name(), type.comment(), {type.name()}};
    // Breadth first, so a nearer ancestor always comes before a farther one.
    for (qsizetype i = 0; i < result.lineage.size(); ++i) {
        const auto parents = QMimeDatabase().mimeTypeForName(result.lineage[i]).parentMimeTypes();
        for (const auto& parent : parents) {
            const auto name = QMimeDatabase().mimeTypeForName(parent).name();
            const auto known = name.isEmpty() ? parent : name;
            if (!result.lineage.contains(known))
                result.lineage << known;
        }
    }
    return result;
}

} // namespace

std::optional<ContentType> FileMetadata::contentType(const QString& path,
                                                     FileStatus::Kind kind) const
{
    QMimeDatabase db;
    if (kind == FileStatus::Kind::directory)
        return describe(db.mimeTypeForName(QStringLiteral("inode/directory")));
    // Reading a FIFO or a device to sniff it would block or consume it.
    const auto mode = kind == FileStatus::Kind::regular ? QMimeDatabase::MatchDefault
                                                        : QMimeDatabase::MatchExtension;
    const auto type = db.mimeTypeForFile(path, mode);
    if (!type.isValid())
        return std::nullopt;
    return describe(type);
}

std::optional<ContentType> FileMetadata::typeNamed(const QString& identifier) const
{
    const auto type = QMimeDatabase().mimeTypeForName(identifier);
    if (!type.isValid())
        return std::nullopt;
    return describe(type);
}

QByteArray FileMetadata::binaryPropertyListBoolean(bool value)
{
    // "bplist00", the one object (0x09 true, 0x08 false), the offset table and the trailer:
    // 1-byte offsets and references, one object, the top object 0, the table at byte 9.
    QByteArray bytes("bplist00");
    bytes.append(char(value ? 0x09 : 0x08));
    bytes.append(char(0x08));
    bytes.append(QByteArray(6, '\0'));
    bytes.append(char(1));
    bytes.append(char(1));
    bytes.append(QByteArray(7, '\0'));
    bytes.append(char(1));
    bytes.append(QByteArray(8, '\0'));
    bytes.append(QByteArray(7, '\0'));
    bytes.append(char(9));
    return bytes;
}

std::optional<bool> FileMetadata::propertyListBoolean(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist00")) {
        constexpr int trailer = 32;
        if (bytes.size() < 8 + 1 + trailer)
            return std::nullopt;
        const auto* t =
            reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size() - trailer;
        const int offsetSize = t[6];
        quint64 top = 0;
        quint64 tableOffset = 0;
        for (int i = 0; i < 8; ++i) {
            top = (top << 8) | t[16 + i];
            tableOffset = (tableOffset << 8) | t[24 + i];
        }
        const auto tableEnd = quint64(bytes.size() - trailer);
        if (offsetSize < 1 || offsetSize > 8 || tableOffset + (top + 1) * offsetSize > tableEnd)
            return std::nullopt;
        quint64 objectOffset = 0;
        for (int i = 0; i < offsetSize; ++i)
            objectOffset =
                (objectOffset << 8) | quint8(bytes[qsizetype(tableOffset + top * offsetSize + i)]);
        if (objectOffset < 8 || objectOffset >= tableOffset)
            return std::nullopt;
        const auto marker = quint8(bytes[qsizetype(objectOffset)]);
        if (marker == 0x08 || marker == 0x09)
            return marker == 0x09;
        if ((marker & 0xF0) == 0x10) { // an integer of 2^n bytes, read as a Boolean
            const int length = 1 << (marker & 0x0F);
            if (length > 8 || objectOffset + 1 + length > tableOffset)
                return std::nullopt;
            quint64 v = 0;
            for (int i = 0; i < length; ++i)
                v = (v << 8) | quint8(bytes[qsizetype(objectOffset + 1 + i)]);
            return v != 0;
        }
        return std::nullopt;
    }
    // An XML property list whose one value is a Boolean or an integer.
    static const QRegularExpression xml(QStringLiteral(
        R"(<plist[^>]*>\s*(?:<(true|false)\s*/>|<integer>\s*(-?\d+)\s*</integer>)\s*</plist>)"));
    const auto match = xml.match(QString::fromUtf8(bytes));
    if (!match.hasMatch())
        return std::nullopt;
    if (!match.captured(1).isEmpty())
        return match.captured(1) == QStringLiteral("true");
    return match.captured(2).toLongLong() != 0;
}

} // namespace Platform
