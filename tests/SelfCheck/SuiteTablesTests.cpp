#include "CalculatorKit/CalculatorEngine.h"
#include "CalculatorKit/PastedNumber.h"
#include "SelfCheck/Suites/CalculatorPasteCases.h"
#include "SelfCheck/Suites/SuiteFixtures.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// What the calculator shows after a paste of `text` read with `decimal`; none when refused.
std::optional<QString> shownAfterPaste(const QString& text, QChar decimal)
{
    const auto number = PastedNumber::parse(text, decimal);
    if (!number)
        return std::nullopt;
    CalculatorEngine engine;
    if (!engine.enterPasted(*number))
        return std::nullopt;
    return engine.display();
}

} // namespace

TEST(CalculatorPasteCases, EveryCaseShowsItsDisplayWithThePeriodSetting)
{
    for (const auto& c : CalculatorPasteCases::cases()) {
        SCOPED_TRACE(c.label.toStdString());
        const auto shown = shownAfterPaste(c.pasted, u'.');
        ASSERT_TRUE(shown.has_value());
        if (!c.display.isEmpty()) {
            EXPECT_EQ(*shown, c.display);
            continue;
        }
        bool readable = false;
        EXPECT_GT(QLocale::c().toDouble(*shown, &readable), CalculatorPasteCases::largeValueFloor);
        EXPECT_TRUE(readable) << shown->toStdString();
    }
}

TEST(CalculatorPasteCases, TextThatIsNoNumberIsRefusedWhateverTheSetting)
{
    for (const auto& text : CalculatorPasteCases::refusals()) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(shownAfterPaste(text, u'.'), std::nullopt);
        EXPECT_EQ(shownAfterPaste(text, u','), std::nullopt);
    }
}

TEST(CalculatorPasteCases, TheSeparatorSettingDecidesALoneMarkBeforeThreeDigits)
{
    struct Case {
        const char* pasted;
        QChar decimal;
        const char* shown;
    };
    const Case cases[] = {{"1,234", u',', "1.234"}, {"2,5", u',', "2.5"}, {"1,234", u'.', "1234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(shownAfterPaste(QString::fromUtf8(c.pasted), c.decimal),
                  QString::fromUtf8(c.shown));
    }
}

TEST(SuiteFixtures, AFileGivesOnlyKnownFixturesAndRefusesTheRestWhole)
{
    const QList<SuiteFixtures::Name> names{{QStringLiteral("s"), QStringLiteral("f")},
                                           {QStringLiteral("s"), QStringLiteral("g")}};
    const auto good = SuiteFixtures::parse(
        R"([{"suite": "s", "fixture": "f", "value": "x"}, {"suite": "s", "fixture": "g", "value": [1]}])",
        names);
    EXPECT_TRUE(good.error.isEmpty());
    EXPECT_EQ(good.values.value(QStringLiteral("s")).value(QStringLiteral("f")).toString(),
              QStringLiteral("x"));
    EXPECT_TRUE(good.values.value(QStringLiteral("s")).value(QStringLiteral("g")).isArray());

    struct Case {
        const char* content;
        const char* error;
    };
    const Case refused[] = {
        {"[", "not JSON"},
        {R"({"suite": "s"})", "not a list of entries"},
        {R"([{"suite": "s", "fixture": "f"}])", "entry 0 lacks a suite, fixture or value"},
        {R"([{"suite": "s", "fixture": "f", "value": 1}, {"suite": "s", "fixture": "h", "value": 1}])",
         "unknown fixture \"h\" of \"s\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.content);
        const auto parsed = SuiteFixtures::parse(c.content, names);
        EXPECT_TRUE(parsed.error.startsWith(QString::fromUtf8(c.error)))
            << parsed.error.toStdString();
        EXPECT_TRUE(parsed.values.isEmpty()) << "a refused file gives nothing";
    }
}

TEST(SuiteFixtures, TheCommittedBrokenFixturesAreAllKnown)
{
    QFile file(QStringLiteral(TOLVANE_SOURCE_DIR "/tests/e2e/selfcheck/broken.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto parsed = SuiteFixtures::parse(file.readAll(), SuiteFixtures::known());
    EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
}
