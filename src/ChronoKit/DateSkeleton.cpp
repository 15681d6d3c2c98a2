#include "ChronoKit/DateSkeleton.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>
#include <QMutex>

#include <memory>

namespace ChronoKit {
namespace {

icu::Locale icuLocale(const QLocale& locale)
{
    return icu::Locale(locale.name().toLatin1().constData());
}

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Building a pattern generator reads the locale's data anew each time; lists write a text per
// row, so each locale's patterns are worked out once.
QString cachedPattern(const char* skeleton, const QLocale& locale)
{
    static QMutex mutex;
    static QHash<QString, QString> patterns;
    const QString key = locale.name() + QLatin1Char('|') + QLatin1String(skeleton);
    QMutexLocker lock(&mutex);
    if (const auto found = patterns.constFind(key); found != patterns.constEnd())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(locale), status));
    QString pattern;
    if (U_SUCCESS(status) && generator) {
        const icu::UnicodeString best =
            generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status);
        if (U_SUCCESS(status))
            pattern = fromUnicode(best);
    }
    patterns.insert(key, pattern);
    return pattern;
}

} // namespace

QString bestPattern(const char* skeleton, const QLocale& locale)
{
    return cachedPattern(skeleton, locale);
}

QString format(const QDateTime& instant, const QTimeZone& zone, const char* skeleton,
               const QLocale& locale)
{
    if (!instant.isValid())
        return {};
    const QString pattern = cachedPattern(skeleton, locale);
    if (pattern.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toUnicode(pattern), icuLocale(locale), status);
    if (U_FAILURE(status))
        return {};
    const QByteArray zoneID = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    std::unique_ptr<icu::TimeZone> icuZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString(zoneID.constData(), -1, US_INV)));
    // A zone ICU does not know comes back as "Etc/Unknown" (UTC); Qt's offset is then used.
    if (icuZone && *icuZone != icu::TimeZone::getUnknown()) {
        formatter.setTimeZone(*icuZone);
    } else {
        const int offset = zone.isValid() ? zone.offsetFromUtc(instant) : 0;
        formatter.adoptTimeZone(icu::TimeZone::createTimeZone(
            toUnicode(QStringLiteral("GMT%1%2:%3")
                          .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                          .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                          .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0')))));
    }
    icu::UnicodeString out;
    formatter.format(static_cast<UDate>(instant.toMSecsSinceEpoch()), out, status);
    if (U_FAILURE(status))
        return {};
    return fromUnicode(out);
}

} // namespace ChronoKit
