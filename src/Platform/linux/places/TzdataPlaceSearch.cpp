#include "Platform/linux/places/TzdataPlaceSearch.h"

#include "FileKit/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::linux_backend {

namespace {

constexpr qsizetype maximumCompletions = 20;
// The tables are a few dozen kilobytes; anything far larger is not a zone table.
constexpr qint64 maximumTableBytes = 4'000'000;

const QString unreadableTables = QStringLiteral("the time-zone tables could not be read");

QList<QList<QByteArray>> readTable(const QString& path)
{
    QList<QList<QByteArray>> rows;
    const FileKit::ReadResult read =
        FileKit::read(path, {maximumTableBytes, FileKit::Links::follow, false});
    if (!read.isLoaded())
        return rows;
    const QList<QByteArray> lines = read.bytes.split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        rows.append(line.split('\t'));
    }
    return rows;
}

std::optional<double> degrees(const QString& part, int degreeDigits)
{
    // Sign, degrees, minutes and optionally seconds.
    const qsizetype digits = part.size() - 1;
    if (digits != degreeDigits + 2 && digits != degreeDigits + 4)
        return std::nullopt;
    for (qsizetype i = 1; i < part.size(); ++i) {
        if (!part[i].isDigit())
            return std::nullopt;
    }
    const double whole = part.mid(1, degreeDigits).toInt();
    const double minutes = part.mid(1 + degreeDigits, 2).toInt();
    const double seconds = digits == degreeDigits + 4 ? part.mid(3 + degreeDigits, 2).toInt() : 0;
    const double value = whole + minutes / 60.0 + seconds / 3600.0;
    return part[0] == u'-' ? -value : value;
}

// Where `needle` begins a word of `haystack` (both folded).
bool beginsAWord(const QString& haystack, const QString& needle)
{
    if (needle.isEmpty())
        return true;
    qsizetype from = 0;
    while ((from = haystack.indexOf(needle, from)) >= 0) {
        if (from == 0 || !haystack[from - 1].isLetterOrNumber())
            return true;
        ++from;
    }
    return false;
}

// The city before the first comma and the country after the last ("Tirane, Albania").
std::pair<QString, QString> splitAtComma(const QString& text)
{
    const qsizetype first = text.indexOf(u',');
    if (first < 0)
        return {text.trimmed(), QString()};
    return {text.left(first).trimmed(), text.mid(text.lastIndexOf(u',') + 1).trimmed()};
}

} // namespace

TzdataPlaceSearch::TzdataPlaceSearch(std::optional<QString> directory)
    : directory_(std::move(directory))
{}

QString TzdataPlaceSearch::folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            out.append(c);
    }
    return out.toCaseFolded();
}

std::optional<std::pair<double, double>> TzdataPlaceSearch::coordinates(const QString& iso6709)
{
    if (iso6709.size() < 2 || (iso6709[0] != u'+' && iso6709[0] != u'-'))
        return std::nullopt;
    qsizetype split = 1;
    while (split < iso6709.size() && iso6709[split] != u'+' && iso6709[split] != u'-')
        ++split;
    const auto latitude = degrees(iso6709.left(split), 2);
    const auto longitude = degrees(iso6709.mid(split), 3);
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return std::pair{*latitude, *longitude};
}

QList<TzdataPlaceSearch::City> TzdataPlaceSearch::readCities(const QString& directory)
{
    QHash<QByteArray, QString> countries;
    for (const auto& row : readTable(directory + QStringLiteral("/iso3166.tab"))) {
        if (row.size() >= 2)
            countries.insert(row.at(0).trimmed(), QString::fromUtf8(row.at(1).trimmed()));
    }
    // zone.tab names one country per zone, the one a person expects ("Europe/Berlin" is
    // Germany); zone1970.tab may list several and fills in the zones zone.tab lacks.
    QList<City> cities;
    QHash<QByteArray, qsizetype> byZone;
    for (const char* table : {"/zone.tab", "/zone1970.tab"}) {
        for (const auto& row : readTable(directory + QString::fromLatin1(table))) {
            if (row.size() < 3)
                continue;
            const QByteArray zone = row.at(2).trimmed();
            if (!zone.contains('/') || zone.startsWith("Etc/") || byZone.contains(zone))
                continue;
            const auto where = coordinates(QString::fromLatin1(row.at(1).trimmed()));
            if (!where)
                continue;
            const QByteArray code = row.at(0).split(',').value(0).trimmed();
            const QString identifier = QString::fromLatin1(zone);
            QString name = identifier.section(u'/', -1, -1, QString::SectionSkipEmpty);
            name.replace(u'_', u' ');
            City city{name, countries.value(code),
                      PlaceItem{where->first, where->second, name, identifier}};
            byZone.insert(zone, cities.size());
            cities.append(std::move(city));
        }
    }
    return cities;
}

const QList<TzdataPlaceSearch::City>& TzdataPlaceSearch::cities()
{
    if (!cities_) {
        const QString tzdir = qEnvironmentVariable("TZDIR");
        cities_ = readCities(
            directory_.value_or(tzdir.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : tzdir));
    }
    return *cities_;
}

PlaceCompletions TzdataPlaceSearch::completions(const QString& fragment)
{
    const QList<City>& all = cities();
    if (all.isEmpty())
        return {PlaceSearchOutcome::failed, {}, unreadableTables};
    const auto [cityPart, countryPart] = splitAtComma(folded(fragment));
    struct Match {
        bool atStart;
        QString key;
        const City* city;
    };
    QList<Match> matches;
    for (const City& city : all) {
        const QString name = folded(city.name);
        if (!beginsAWord(name, cityPart) || !beginsAWord(folded(city.country), countryPart))
            continue;
        matches.append({name.startsWith(cityPart), name, &city});
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.atStart != b.atStart)
            return a.atStart;
        return a.key < b.key;
    });
    PlaceCompletions answer;
    for (const Match& match : matches.mid(0, maximumCompletions))
        answer.completions.append({match.city->name, match.city->country, match.city->item});
    if (answer.completions.isEmpty())
        answer.outcome = PlaceSearchOutcome::notFound;
    return answer;
}

PlaceLookup TzdataPlaceSearch::lookup(const QString& query)
{
    const QList<City>& all = cities();
    if (all.isEmpty())
        return {PlaceSearchOutcome::failed, {}, unreadableTables};
    const auto [cityPart, countryPart] = splitAtComma(folded(query));
    PlaceLookup answer;
    // A city of that very name first, then one whose name a word of the query begins.
    for (const bool exact : {true, false}) {
        for (const City& city : all) {
            const QString name = folded(city.name);
            const bool nameMatches = exact ? name == cityPart : beginsAWord(name, cityPart);
            if (nameMatches && beginsAWord(folded(city.country), countryPart) &&
                !answer.items.contains(city.item))
                answer.items.append(city.item);
        }
    }
    if (answer.items.isEmpty())
        answer.outcome = PlaceSearchOutcome::notFound;
    return answer;
}

double TzdataPlaceSearch::distanceKilometres(double latitude1, double longitude1, double latitude2,
                                             double longitude2)
{
    constexpr double earthRadius = 6371.0088;
    constexpr double toRadians = std::numbers::pi / 180;
    const double dLatitude = (latitude2 - latitude1) * toRadians;
    const double dLongitude = (longitude2 - longitude1) * toRadians;
    const double a = std::pow(std::sin(dLatitude / 2), 2) +
                     std::cos(latitude1 * toRadians) * std::cos(latitude2 * toRadians) *
                         std::pow(std::sin(dLongitude / 2), 2);
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

PlaceLookup TzdataPlaceSearch::nearest(double latitude, double longitude)
{
    const QList<City>& all = cities();
    if (all.isEmpty())
        return {PlaceSearchOutcome::failed, {}, unreadableTables};
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180)
        return {PlaceSearchOutcome::notFound, {}, {}};
    const City* best = nullptr;
    double bestDistance = reverseRadiusKilometres;
    for (const City& city : all) {
        const double d =
            distanceKilometres(latitude, longitude, city.item.latitude, city.item.longitude);
        if (d <= bestDistance) {
            best = &city;
            bestDistance = d;
        }
    }
    if (!best)
        return {PlaceSearchOutcome::notFound, {}, {}};
    return {PlaceSearchOutcome::found, {best->item}, {}};
}

void TzdataPlaceSearch::complete(const QString& fragment, QObject* context, CompletionsHandler done)
{
    QTimer::singleShot(0, context,
                       [done = std::move(done), answer = completions(fragment)] { done(answer); });
}

void TzdataPlaceSearch::lookUp(const QString& query, QObject* context, LookupHandler done)
{
    QTimer::singleShot(0, context,
                       [done = std::move(done), answer = lookup(query)] { done(answer); });
}

void TzdataPlaceSearch::reverseLookUp(double latitude, double longitude, QObject* context,
                                      LookupHandler done)
{
    QTimer::singleShot(0, context, [done = std::move(done), answer = nearest(latitude, longitude)] {
        done(answer);
    });
}

} // namespace Platform::linux_backend
