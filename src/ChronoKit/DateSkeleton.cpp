#include "ChronoKit/DateSkeleton.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <memory>
#include <optional>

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

QString qtFormat(const char* skeleton, const QLocale& locale)
{
    const QString pattern = cachedPattern(skeleton, locale);
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text, with '' for a quote, reads the same in both.
            qsizetype end = i + 1;
            while (end < pattern.size()) {
                if (pattern.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < pattern.size() && pattern.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out += pattern.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        if (c.unicode() >= 128 || !c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern.at(i + n) == c)
            ++n;
        i += n;
        const auto run = [n](char letter, qsizetype most) {
            return QString(std::min(n, most), QLatin1Char(letter));
        };
        switch (c.unicode()) {
        case 'y':
        case 'u':
            out += n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'M':
        case 'L':
            out += run('M', 4);
            break;
        case 'd':
            out += run('d', 2);
            break;
        case 'E':
        case 'c':
        case 'e':
            out += n >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case 'a':
        case 'b':
        case 'B':
            out += QStringLiteral("AP");
            break;
        case 'h':
        case 'K':
            out += run('h', 2);
            break;
        case 'H':
        case 'k':
            out += run('H', 2);
            break;
        case 'm':
            out += run('m', 2);
            break;
        case 's':
            out += run('s', 2);
            break;
        default:
            break; // an era, a zone, a week number: no Qt field
        }
    }
    return out.trimmed();
}

QString format(const QDateTime& instant, const QTimeZone& zone, const char* skeleton,
               const QLocale& locale)
{
    if (!instant.isValid())
        return {};
    const QString pattern = cachedPattern(skeleton, locale);
    if (pattern.isEmpty())
        return {};
    const QByteArray zoneID = zone.isValid() ? zone.id() : QByteArrayLiteral("UTC");
    // Making a formatter reads the locale's data and the zone's rules: a panel's texts (the
    // days of a strip, the clocks' rows) are written with a few formatters, each made once per
    // thread. A formatter keeps state while it formats, so no two threads share one.
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formatters;
    const QString key =
        pattern + QLatin1Char('|') + locale.name() + QLatin1Char('|') + QString::fromLatin1(zoneID);
    std::shared_ptr<icu::SimpleDateFormat> kept = formatters.value(key);
    UErrorCode status = U_ZERO_ERROR;
    std::optional<icu::SimpleDateFormat> fresh;
    if (!kept) {
        fresh.emplace(toUnicode(pattern), icuLocale(locale), status);
        if (U_FAILURE(status))
            return {};
    }
    icu::SimpleDateFormat& formatter = kept ? *kept : *fresh;
    if (!kept) {
        std::unique_ptr<icu::TimeZone> icuZone(
            icu::TimeZone::createTimeZone(icu::UnicodeString(zoneID.constData(), -1, US_INV)));
        // A zone ICU does not know comes back as "Etc/Unknown" (UTC); Qt's offset at this
        // instant is then used, and the formatter is not kept.
        if (icuZone && *icuZone != icu::TimeZone::getUnknown()) {
            formatter.setTimeZone(*icuZone);
            if (formatters.size() >= 64)
                formatters.clear();
            kept = std::make_shared<icu::SimpleDateFormat>(formatter);
            formatters.insert(key, kept);
        } else {
            const int offset = zone.isValid() ? zone.offsetFromUtc(instant) : 0;
            formatter.adoptTimeZone(icu::TimeZone::createTimeZone(
                toUnicode(QStringLiteral("GMT%1%2:%3")
                              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                              .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                              .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0')))));
        }
    }
    icu::UnicodeString out;
    formatter.format(static_cast<UDate>(instant.toMSecsSinceEpoch()), out, status);
    if (U_FAILURE(status))
        return {};
    return fromUnicode(out);
}

} // namespace ChronoKit
