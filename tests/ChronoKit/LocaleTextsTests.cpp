#include "ChronoKit/DateSkeleton.h"
#include "ChronoKit/HourCycle.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What ICU itself writes for `skeleton` in `locale` at `instant`, in UTC: the reference the
// texts Qt prints are held to.
QString icuText(const char* locale, const char* skeleton, const QDateTime& instant)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status);
    icu::SimpleDateFormat formatter(pattern, icuLocale, status);
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString out;
    formatter.format(static_cast<UDate>(instant.toMSecsSinceEpoch()), out, status);
    EXPECT_TRUE(U_SUCCESS(status)) << locale;
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// ICU separates a day period with a narrow no-break space and writes some in lower case where
// Qt's "AP" writes capitals; neither is a difference a reader sees.
QString comparable(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' '))
        .replace(QChar(0x00A0), QLatin1Char(' '))
        .toLower();
}

const char* const locales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "zh_TW", "zh_HK",
                               "ja_JP", "ko_KR", "es_ES", "ru_RU", "ar_EG"};

} // namespace

// Every clock writes hours and minutes as the locale does, on its own 12- or 24-hour cycle:
// Taiwan's "Bh:mm" comes out as 上午9:07 and 下午7:37, not "B9:07" or "B19:37".
TEST(LocaleTexts, ClockTimesMatchIcuInEveryLocale)
{
    const QTime times[] = {QTime(0, 5), QTime(9, 7), QTime(12, 0), QTime(15, 7), QTime(19, 37)};
    for (const char* name : locales) {
        const QLocale locale(QString::fromLatin1(name));
        const QString format = ChronoKit::hourMinuteFormat(std::nullopt, locale);
        EXPECT_FALSE(format.contains(QLatin1Char('B'))) << name;
        for (const QTime& time : times) {
            SCOPED_TRACE(std::string(name) + " " + time.toString().toStdString());
            const QDateTime instant(QDate(2026, 12, 29), time, QTimeZone::utc());
            const QString text =
                ChronoKit::hourMinuteText(instant, QTimeZone::utc(), std::nullopt, locale);
            EXPECT_EQ(comparable(text), comparable(icuText(name, "jmm", instant)));
        }
    }
    const QLocale taiwan(QStringLiteral("zh_TW"));
    EXPECT_EQ(ChronoKit::hourCycle(taiwan), ChronoKit::HourCycle::twelveHour);
    const QDateTime evening(QDate(2026, 12, 29), QTime(19, 37), QTimeZone::utc());
    EXPECT_EQ(ChronoKit::hourMinuteText(evening, QTimeZone::utc(), std::nullopt, taiwan),
              QStringLiteral("下午7:37"));
    EXPECT_EQ(ChronoKit::hourMinuteText(evening, QTimeZone::utc(),
                                        ChronoKit::HourCycle::twentyFourHour, taiwan),
              QStringLiteral("19:37"));
}

// The event editor's dates keep the locale's order and month names, through a Qt format its
// fields can edit.
TEST(LocaleTexts, EditorDatesReadAsTheLocaleWritesThem)
{
    const QDate date(2026, 12, 29);
    const QDateTime instant(date, QTime(12, 0), QTimeZone::utc());
    for (const char* name : locales) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        const QString format = ChronoKit::qtFormat(ChronoKit::Skeleton::mediumDate, locale);
        ASSERT_FALSE(format.isEmpty());
        EXPECT_EQ(comparable(locale.toString(date, format)),
                  comparable(icuText(name, ChronoKit::Skeleton::mediumDate, instant)));
    }
    struct Known {
        const char* locale;
        const char* text;
    };
    for (const Known& k : {Known{"en_GB", "29 Dec 2026"}, Known{"de_DE", "29. Dez. 2026"},
                           Known{"fr_FR", "29 déc. 2026"}, Known{"en_US", "Dec 29, 2026"},
                           Known{"zh_TW", "2026年12月29日"}}) {
        SCOPED_TRACE(k.locale);
        const QLocale locale(QString::fromLatin1(k.locale));
        EXPECT_EQ(
            locale.toString(date, ChronoKit::qtFormat(ChronoKit::Skeleton::mediumDate, locale)),
            QString::fromUtf8(k.text));
    }
}
