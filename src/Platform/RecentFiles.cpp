#include "Platform/RecentFiles.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace Platform {

namespace {

QDateTime stamp(const QXmlStreamAttributes& attributes, const char* name)
{
    const QString text = attributes.value(QLatin1String(name)).toString();
    if (text.isEmpty())
        return {};
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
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
