#include "WorldClockKit/WorldClockCityRules.h"

#include <QTimeZone>

#include <algorithm>

namespace WorldClockKit::WorldClockCityRules {

namespace {

QString fold(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

} // namespace

bool equalsIgnoringCaseAndDiacritics(const QString& a, const QString& b)
{
    return fold(a) == fold(b);
}

bool isAlreadyShown(const QString& timeZoneIdentifier, const QString& name, double latitude,
                    double longitude, const QList<WorldClockZone>& zones)
{
    const QString place = coordinateText(latitude, longitude);
    for (const WorldClockZone& zone : zones) {
        if (zone.timeZoneIdentifier != timeZoneIdentifier)
            continue;
        if (!zone.latitude || !zone.longitude) {
            if (equalsIgnoringCaseAndDiacritics(zone.label, name))
                return true;
        } else if (coordinateText(*zone.latitude, *zone.longitude) == place) {
            return true;
        }
    }
    return false;
}

QString label(const QString& name, const QString& detail, const QList<WorldClockZone>& existing)
{
    const QString prefix = name.toLower() + QLatin1Char(',');
    const bool clashes = std::any_of(existing.begin(), existing.end(), [&](const auto& zone) {
        return equalsIgnoringCaseAndDiacritics(zone.label, name) ||
               zone.label.toLower().startsWith(prefix);
    });
    if (!clashes)
        return name;
    const QStringList pieces = detail.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return name;
    QString first = pieces.first();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!first.isEmpty() && isBlank(first.front()))
        first.remove(0, 1);
    while (!first.isEmpty() && isBlank(first.back()))
        first.chop(1);
    if (first.isEmpty())
        return name;
    return name + QStringLiteral(", ") + first;
}

std::optional<QString> timeZoneDescription(const QString& identifier, const QDateTime& instant,
                                           const QLocale& locale)
{
    const QTimeZone zone(identifier.toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    const int t = zone.offsetFromUtc(instant);
    const QString sign = t < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int s = t < 0 ? -t : t;
    const int hours = s / 3600;
    const int rest = s % 3600;
    QString offset = QStringLiteral("GMT") + sign + QString::number(hours);
    if (rest / 60 != 0)
        offset += QLatin1Char(':') + QStringLiteral("%1").arg(rest / 60, 2, 10, QLatin1Char('0'));
    // The name for the instant, so summer time is named while it applies, in every language.
    const QString name = zone.displayName(instant, QTimeZone::LongName, locale);
    if (!name.isEmpty() && !name.startsWith(QLatin1String("GMT")))
        return name + QStringLiteral(" \u00B7 ") + offset;
    return offset;
}

} // namespace WorldClockKit::WorldClockCityRules
