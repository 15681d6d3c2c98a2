#include "WorldClockKit/WorldClockCatalog.h"

#include "FileKit/RegularFile.h"

#include <QCollator>
#include <QFile>
#include <QTimeZone>

#include <algorithm>

namespace WorldClockKit::WorldClockCatalog {

namespace {

bool isExcludedName(const QByteArray& id)
{
    return !id.contains('/') || id.startsWith("Etc/") || id.startsWith("SystemV/");
}

// The third column of a zone table: "CC<TAB>coordinates<TAB>TZ<TAB>comments".
bool readZoneTable(const QString& path, QSet<QByteArray>& ids)
{
    const FileKit::ReadResult read =
        FileKit::read(path, {FileKit::defaultMaximumSize, FileKit::Links::follow, false});
    if (!read.isLoaded())
        return false;
    for (const QByteArray& whole : read.bytes.split('\n')) {
        const QByteArray line = whole.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> columns = line.split('\t');
        if (columns.size() >= 3 && !isExcludedName(columns.at(2)))
            ids.insert(columns.at(2));
    }
    return true;
}

// Zone lines of the compact zic input: "Z NAME ...". Link lines ("L TARGET NAME") are skipped.
bool readCompactZones(const QString& path, QSet<QByteArray>& ids)
{
    const FileKit::ReadResult read =
        FileKit::read(path, {FileKit::defaultMaximumSize, FileKit::Links::follow, false});
    if (!read.isLoaded())
        return false;
    for (const QByteArray& line : read.bytes.split('\n')) {
        if (!line.startsWith("Z "))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && !isExcludedName(fields.at(1)))
            ids.insert(fields.at(1));
    }
    return true;
}

} // namespace

QString tzdataDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("TZDIR");
    return fromEnvironment.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : fromEnvironment;
}

QSet<QByteArray> canonicalZoneIds(const QString& directory)
{
    QSet<QByteArray> ids;
    const bool has1970 = readZoneTable(directory + QStringLiteral("/zone1970.tab"), ids);
    const bool hasZoneTab = readZoneTable(directory + QStringLiteral("/zone.tab"), ids);
    if (!has1970 && !hasZoneTab)
        readCompactZones(directory + QStringLiteral("/tzdata.zi"), ids);
    return ids;
}

QString label(const QString& timeZoneIdentifier)
{
    const QStringList parts = timeZoneIdentifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString last = parts.isEmpty() ? timeZoneIdentifier : parts.last();
    return last.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QList<WorldClockCity> build(const QList<QByteArray>& platformIds, const QSet<QByteArray>& canonical,
                            const QLocale& locale)
{
    QList<WorldClockCity> cities;
    for (const QByteArray& id : platformIds) {
        if (isExcludedName(id))
            continue;
        if (!canonical.isEmpty() && !canonical.contains(id))
            continue;
        if (!QTimeZone(id).isValid())
            continue;
        const QString identifier = QString::fromLatin1(id);
        cities.append({label(identifier), identifier});
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(cities.begin(), cities.end(),
                     [&](const WorldClockCity& a, const WorldClockCity& b) {
                         return collator.compare(a.label, b.label) < 0;
                     });
    return cities;
}

const QList<WorldClockCity>& all()
{
    static const QList<WorldClockCity> cities =
        build(QTimeZone::availableTimeZoneIds(), canonicalZoneIds(tzdataDirectory()), QLocale());
    return cities;
}

} // namespace WorldClockKit::WorldClockCatalog
