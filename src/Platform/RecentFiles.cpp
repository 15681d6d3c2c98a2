#include "Platform/RecentFiles.h"

#include <QUrl>

#include <QXmlStreamReader>
#include <optional>

namespace Platform {

namespace {

// The record's own form, "2026-01-02T10:00:00.123456Z", read by hand: a record holds
// thousands of stamps and the general parser costs most of a rebuild. Anything else goes to it.
std::optional<QDateTime> quickStamp(QStringView text)
{
    if (text.size() < 20 || !text.endsWith(u'Z') || text[4] != u'-' || text[7] != u'-' ||
        text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    auto number = [&](qsizetype from, qsizetype length) -> int {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            if (!text[i].isDigit())
                return -1;
            value = value * 10 + text[i].digitValue();
        }
        return value;
    };
    int milliseconds = 0;
    if (text.size() > 20) {
        if (text[19] != u'.')
            return std::nullopt;
        int digits = 0;
        for (qsizetype i = 20; i < text.size() - 1; ++i, ++digits) {
            if (!text[i].isDigit())
                return std::nullopt;
            if (digits < 3)
                milliseconds = milliseconds * 10 + text[i].digitValue();
        }
        for (; digits < 3; ++digits)
            milliseconds *= 10;
    } else if (text[19] != u'Z') {
        return std::nullopt;
    }
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QDateTime stamp(const QXmlStreamAttributes& attributes, const char* name)
{
    const QStringView text = attributes.value(QLatin1String(name));
    if (text.isEmpty())
        return {};
    if (auto quick = quickStamp(text))
        return *quick;
    QDateTime time = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text.toString(), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

} // namespace

std::optional<QList<RecentFile>> RecentFiles::parse(const QByteArray& bytes)
{
    QList<RecentFile> files;
    QXmlStreamReader xml(bytes);
    bool sawRoot = false;
    std::optional<RecentFile> current;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (!sawRoot) {
                if (name != QLatin1String("xbel"))
                    return std::nullopt;
                sawRoot = true;
            } else if (name == QLatin1String("bookmark")) {
                const auto attributes = xml.attributes();
                const QUrl url(attributes.value(QLatin1String("href")).toString());
                current.reset();
                if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
                    continue;
                RecentFile file;
                file.path = url.toLocalFile();
                for (const char* key : {"added", "modified", "visited"}) {
                    const QDateTime time = stamp(attributes, key);
                    if (time.isValid() && (!file.lastUsed.isValid() || time > file.lastUsed))
                        file.lastUsed = time;
                }
                if (file.lastUsed.isValid() && file.path.startsWith(QLatin1Char('/')))
                    current = file;
            } else if (name == QLatin1String("mime-type") && current) {
                current->mimeType = xml.attributes().value(QLatin1String("type")).toString();
            }
        } else if (token == QXmlStreamReader::EndElement &&
                   xml.name() == QLatin1String("bookmark")) {
            if (current)
                files.append(*current);
            current.reset();
        }
    }
    if (xml.hasError() || !sawRoot)
        return std::nullopt;
    std::stable_sort(files.begin(), files.end(), [](const RecentFile& a, const RecentFile& b) {
        return a.lastUsed > b.lastUsed;
    });
    return files;
}

} // namespace Platform
