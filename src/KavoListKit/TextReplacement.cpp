#include "KavoListKit/TextReplacement.h"

#include <QTimeZone>

#include <cmath>

QString ReplacementKinds::rawValue(ReplacementKind kind)
{
    return kind == ReplacementKind::image ? QStringLiteral("image") : QStringLiteral("text");
}

std::optional<ReplacementKind> ReplacementKinds::fromRawValue(const QString& raw)
{
    if (raw == QLatin1String("text"))
        return ReplacementKind::text;
    if (raw == QLatin1String("image"))
        return ReplacementKind::image;
    return std::nullopt;
}

double KavoListDates::seconds(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

QDateTime KavoListDates::dateTime(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround((seconds + unixOffset) * 1000.0), Qt::UTC);
}

TextReplacement TextReplacement::text(const QString& shortcut, const QString& phrase,
                                      const QDateTime& now)
{
    TextReplacement item;
    item.shortcut = shortcut;
    item.phrase = phrase;
    item.createdAt = now;
    item.updatedAt = now;
    return item;
}

TextReplacement TextReplacement::image(const QString& shortcut, const QByteArray& imageData,
                                       const QString& imageType, const QDateTime& now)
{
    TextReplacement item;
    item.kind = ReplacementKind::image;
    item.shortcut = shortcut;
    item.imageData = imageData;
    item.imageType = imageType;
    item.createdAt = now;
    item.updatedAt = now;
    return item;
}

QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool KavoListTypes::isImageType(const QString& type)
{
    for (const QString& known : imageTypes) {
        if (type == known)
            return true;
    }
    return false;
}

bool TextReplacement::isGIF() const
{
    return kind == ReplacementKind::image && imageType == KavoListTypes::gif;
}

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TextReplacement::displayName() const
{
    if (!trimmedBlanks(name).isEmpty())
        return name;
    if (kind == ReplacementKind::image) {
        const QString caption = trimmedBlanks(phrase);
        if (!caption.isEmpty())
            return caption;
        return isGIF() ? QStringLiteral("GIF") : QStringLiteral("Image");
    }
    // CR LF counts as one break, so walking break by break and skipping empty lines is enough.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= phrase.size(); ++i) {
        if (i < phrase.size() && !isLineBreak(phrase.at(i)))
            continue;
        if (i > start)
            return trimmedBlanks(phrase.mid(start, i - start));
        start = i + 1;
    }
    return QString();
}

bool TextReplacement::matches(const QString& search) const
{
    const QString query = trimmedBlanks(search);
    if (query.isEmpty())
        return true;
    for (const QString* field : {&name, &phrase, &shortcut}) {
        if (field->contains(query, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TextReplacement::sameContent(const TextReplacement& other) const
{
    return id == other.id && kind == other.kind && shortcut == other.shortcut &&
           phrase == other.phrase && imageData == other.imageData && imageType == other.imageType &&
           name == other.name && richTextData == other.richTextData &&
           createdAt == other.createdAt && updatedAt == other.updatedAt;
}
