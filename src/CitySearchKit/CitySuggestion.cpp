#include "CitySearchKit/CitySuggestion.h"

#include <QSet>

#include <cmath>

namespace CitySearchKit {

namespace {

// Spaces and tabs only: a line break inside a service's text is kept.
QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

CitySuggestion CitySuggestion::make(const QString& title, const QString& subtitle)
{
    // At most two pieces, cut at the first comma that closes a non-empty piece; leading commas
    // are skipped and everything after the cut stays in the second piece.
    QString first;
    QString rest;
    bool found = false;
    qsizetype start = 0;
    while (start <= title.size()) {
        const qsizetype comma = title.indexOf(u',', start);
        const QString piece = title.mid(start, comma < 0 ? -1 : comma - start);
        if (comma < 0) {
            if (!piece.isEmpty()) {
                first = piece;
                found = true;
            }
            break;
        }
        if (!piece.isEmpty()) {
            first = piece;
            rest = title.mid(comma + 1);
            found = true;
            break;
        }
        start = comma + 1;
    }
    CitySuggestion s;
    s.title = title;
    s.subtitle = subtitle;
    if (!found) {
        s.name = title;
    } else {
        s.name = trimmed(first);
        rest = trimmed(rest);
    }
    const QString sub = trimmed(subtitle);
    QStringList parts;
    if (found && !rest.isEmpty())
        parts << rest;
    if (!sub.isEmpty())
        parts << sub;
    s.detail = parts.join(QStringLiteral(", "));
    return s;
}

QList<CitySuggestion> CitySuggestion::deduplicated(const QList<CitySuggestion>& suggestions)
{
    QSet<QString> seen;
    QList<CitySuggestion> kept;
    for (const CitySuggestion& s : suggestions) {
        const QString key = s.fullName().toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(s);
    }
    return kept;
}

QString CitySuggestion::id() const
{
    return title + QChar(0x1F) + subtitle;
}

QString CitySuggestion::fullName() const
{
    return detail.isEmpty() ? name : name + QStringLiteral(", ") + detail;
}

std::optional<QTimeZone> ResolvedCity::timeZone() const
{
    if (!timeZoneIdentifier)
        return std::nullopt;
    QTimeZone zone(timeZoneIdentifier->toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

QJsonObject ResolvedCity::toJson() const
{
    QJsonObject object{{QStringLiteral("name"), name},
                       {QStringLiteral("displayName"), displayName},
                       {QStringLiteral("latitude"), latitude},
                       {QStringLiteral("longitude"), longitude}};
    if (timeZoneIdentifier)
        object.insert(QStringLiteral("timeZoneIdentifier"), *timeZoneIdentifier);
    return object;
}

std::optional<ResolvedCity> ResolvedCity::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue name = o.value(QLatin1String("name"));
    const QJsonValue display = o.value(QLatin1String("displayName"));
    const QJsonValue latitude = o.value(QLatin1String("latitude"));
    const QJsonValue longitude = o.value(QLatin1String("longitude"));
    const QJsonValue zone = o.value(QLatin1String("timeZoneIdentifier"));
    if (!name.isString() || !display.isString() || !latitude.isDouble() || !longitude.isDouble())
        return std::nullopt;
    if (!zone.isUndefined() && !zone.isNull() && !zone.isString())
        return std::nullopt;
    ResolvedCity city(name.toString(), display.toString(), latitude.toDouble(),
                      longitude.toDouble());
    if (zone.isString())
        city.timeZoneIdentifier = zone.toString();
    return city;
}

} // namespace CitySearchKit
