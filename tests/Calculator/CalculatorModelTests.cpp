// The calculator model with its preferences file and pasteboard: what a launch starts from,
// what each setter writes, how damaged and older files are read, and how pastes are refused.

#include "Calculator/CalculatorModel.h"
#include "Calculator/ConvertResult.h"
#include "CalculatorKit/CalculatorPreferences.h"
#include "Platform/Pasteboard.h"
#include "Support/SimPlatform.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using AngleUnit = CalculatorEngine::AngleUnit;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(CalculatorPreferencesCodec, ReadsTheCurrentAndOlderFormsAndRefusesTheRestWhole)
{
    using Form = CalculatorPreferencesCodec::Form;
    struct Case {
        const char* name;
        QByteArray bytes;
        AngleUnit angle;
        std::optional<int> places;
        std::optional<DecimalSeparator> separator;
        Form form;
    };
    const Case cases[] = {
        {"full", R"({"angleUnit":"radians","decimalPlaces":4,"decimalSeparator":"comma"})",
         AngleUnit::radians, 4, DecimalSeparator::comma, Form::current},
        {"automatic", R"({"angleUnit":"degrees","decimalSeparator":"period"})", AngleUnit::degrees,
         std::nullopt, DecimalSeparator::period, Form::current},
        {"older string radians", R"("radians")", AngleUnit::radians, std::nullopt, std::nullopt,
         Form::legacy},
        {"older string other", R"("grads")", AngleUnit::degrees, std::nullopt, std::nullopt,
         Form::legacy},
        {"semicolon", R"({"angleUnit":"radians","decimalSeparator":"semicolon"})",
         AngleUnit::degrees, std::nullopt, std::nullopt, Form::unreadable},
        {"places 99", R"({"angleUnit":"radians","decimalPlaces":99})", AngleUnit::radians,
         std::nullopt, std::nullopt, Form::current},
        {"places as text", R"({"angleUnit":"radians","decimalPlaces":"2"})", AngleUnit::degrees,
         std::nullopt, std::nullopt, Form::unreadable},
        {"no angle", R"({"decimalPlaces":2})", AngleUnit::degrees, std::nullopt, std::nullopt,
         Form::unreadable},
        {"garbage", "{{", AngleUnit::degrees, std::nullopt, std::nullopt, Form::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = CalculatorPreferencesCodec::decode(c.bytes);
        EXPECT_EQ(decoded.preferences.angleUnit, c.angle);
        EXPECT_EQ(decoded.preferences.decimalPlaces, c.places);
        EXPECT_EQ(decoded.preferences.decimalSeparator, c.separator);
        EXPECT_EQ(decoded.form, c.form);
    }
    const CalculatorPreferences prefs{AngleUnit::radians, 4, DecimalSeparator::comma};
    EXPECT_EQ(
        CalculatorPreferencesCodec::decode(CalculatorPreferencesCodec::encode(prefs)).preferences,
        prefs);
}

class CalculatorModelTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        CalculatorPasteSource::install(nullptr);
    }
    void TearDown() override
    {
        CalculatorPasteSource::install(nullptr);
        SimPlatformTest::TearDown();
    }
    QString path() const { return dir.filePath(CalculatorModel::fileName); }
    QTemporaryDir dir;
};

TEST_F(CalculatorModelTest, AFirstLaunchStartsFromTheDefaults)
{
    CalculatorModel model;
    EXPECT_EQ(model.angleUnit(), AngleUnit::degrees);
    EXPECT_FALSE(model.decimalPlaces().has_value());
    EXPECT_EQ(model.decimalSeparator(), DecimalSeparator::period);
    EXPECT_TRUE(model.isEnabled());
    EXPECT_TRUE(model.showsFloatingTape());
    EXPECT_FALSE(model.showsScientific());
    EXPECT_FALSE(model.showsConversion());
    EXPECT_EQ(model.convertTopic(), ConvertTopic::unit(ConversionCategory::Kind::length));
    EXPECT_EQ(model.convertFromID(), "length.m");
    EXPECT_EQ(model.convertToID(), "length.km");
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(CalculatorModelTest, SettersWriteTheirPlacesByTheirRules)
{
    CalculatorModel model;
    model.setDecimalPlaces(2);
    EXPECT_EQ(CalculatorPreferencesCodec::decode(readFile(path())).preferences.decimalPlaces, 2);
    using Kind = CalculatorButton::Kind;
    for (const CalculatorButton key :
         {CalculatorButton::digit(1), CalculatorButton::digit(0), CalculatorButton(Kind::divide),
          CalculatorButton::digit(4), CalculatorButton(Kind::equals)})
        model.press(key);
    EXPECT_EQ(model.engine().display(), "2.50");
    model.setDecimalPlaces(std::nullopt);
    EXPECT_FALSE(readFile(path()).contains("decimalPlaces"));

    int changes = 0;
    QObject::connect(&model, &CalculatorModel::changed, [&changes] { ++changes; });
    QFile::remove(path());
    model.setAngleUnit(AngleUnit::degrees); // unchanged: rewritten, no notice
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(readFile(path()).contains("\"decimalSeparator\":\"period\""));

    model.setEnabled(true); // unchanged: no write
    EXPECT_FALSE(sim.defaults->standardSuite.value(CalculatorModel::enabledKey).has_value());
    model.setShowsFloatingTape(true); // written on every assignment
    EXPECT_EQ(sim.defaults->standardSuite.value(CalculatorModel::showsTapeKey),
              std::optional<QJsonValue>(true));

    model.setAngleUnitEverywhere(AngleUnit::radians);
    EXPECT_EQ(model.engine().angleUnit(), AngleUnit::radians);
    CalculatorModel next;
    EXPECT_EQ(next.angleUnit(), AngleUnit::radians);
    EXPECT_EQ(next.engine().angleUnit(), AngleUnit::radians);
}

TEST_F(CalculatorModelTest, OlderFilesAreReadAndDamagedOnesKeptAsideOnce)
{
    writeFile(path(), R"("radians")");
    {
        CalculatorModel model;
        EXPECT_EQ(model.angleUnit(), AngleUnit::radians);
        model.setDecimalSeparator(DecimalSeparator::comma);
        EXPECT_EQ(CalculatorPreferencesCodec::decode(readFile(path())).form,
                  CalculatorPreferencesCodec::Form::current);
        EXPECT_FALSE(QFile::exists(path() + ".unreadable"));
    }
    const QByteArray damaged = R"({"angleUnit":"radians","decimalSeparator":"semicolon"})";
    writeFile(path(), damaged);
    CalculatorModel model;
    EXPECT_EQ(model.angleUnit(), AngleUnit::degrees);
    model.setDecimalPlaces(3);
    model.setDecimalPlaces(4);
    EXPECT_EQ(readFile(path() + ".unreadable"), damaged);
    EXPECT_FALSE(QFile::exists(path() + ".unreadable.2"));
}

TEST_F(CalculatorModelTest, RefusedPastesCountAndAlertOnceEach)
{
    CalculatorModel model;
    auto& board = Platform::pasteboard().general();
    const auto pasteText = [&](const QString& text) {
        board.clearContents();
        board.setString(text);
        return model.paste();
    };
    EXPECT_FALSE(pasteText("hello"));
    EXPECT_FALSE(pasteText("2+3"));
    board.clearContents();
    board.setData(QByteArray("\x89PNG"), Platform::PasteboardTypes::png);
    EXPECT_FALSE(model.paste());
    EXPECT_EQ(model.pasteRejections(), 3);
    EXPECT_EQ(sim.sound->alerts, 3);
    EXPECT_EQ(model.engine().display(), "0");

    model.press(CalculatorButton::digit(5));
    model.press(CalculatorButton(CalculatorButton::Kind::add));
    EXPECT_TRUE(pasteText("37.5"));
    model.press(CalculatorButton(CalculatorButton::Kind::equals));
    EXPECT_EQ(model.engine().display(), "42.5");
    ASSERT_EQ(model.engine().tape().size(), 1);
    EXPECT_EQ(model.engine().tape().first().expression(), "5 + 37.5");

    // Only the self-check's private pasteboard replaces the general one.
    const QString privateBoard = QStringLiteral("com.tolvane.selftest.calcpaste");
    CalculatorPasteSource::install(std::make_shared<NamedCalculatorPasteSource>(privateBoard));
    Platform::pasteboard().named(privateBoard).setString("7");
    EXPECT_TRUE(model.paste());
    EXPECT_EQ(model.engine().display(), "7");
    CalculatorPasteSource::install(nullptr);

    model.setDecimalSeparator(DecimalSeparator::comma);
    EXPECT_TRUE(pasteText("1,234"));
    EXPECT_EQ(model.engine().display(), "1.234");
}

TEST(ConvertResult, TheLineFollowsTheDisplayTopicAndRates)
{
    using Kind = ConversionCategory::Kind;
    const CurrencyKit::RateTable table{
        "USD", {{"EUR", 0.92}}, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)};
    struct Case {
        const char* display;
        ConvertTopic topic;
        const char* from;
        const char* to;
        std::optional<CurrencyKit::RateTable> table;
        const char* line;
    };
    const Case cases[] = {
        {"0", ConvertTopic::unit(Kind::length), "length.m", "length.km", {}, "0 m = 0 km"},
        {"2.5", ConvertTopic::unit(Kind::length), "length.m", "length.km", {}, "2.5 m = 0.0025 km"},
        {"1e+15",
         ConvertTopic::unit(Kind::length),
         "length.m",
         "length.km",
         {},
         "1e+15 m = 1e+12 km"},
        {"0.33",
         ConvertTopic::unit(Kind::length),
         "length.m",
         "length.km",
         {},
         "0.33 m = 0.00033 km"},
        {"Error", ConvertTopic::unit(Kind::length), "length.m", "length.km", {}, "—"},
        {"5", ConvertTopic::unit(Kind::length), "weight.kg", "length.km", {}, "—"},
        {"1", ConvertTopic::currency(), "USD", "EUR", table, "1.00 USD = 0.9200 EUR"},
        {"1", ConvertTopic::currency(), "USD", "EUR", std::nullopt, "Fetching rates…"},
        {"1", ConvertTopic::currency(), "USD", "CHF", table, "—"},
        {"Error", ConvertTopic::currency(), "USD", "EUR", table, "—"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(ConvertResult::text(QString::fromUtf8(c.display), c.topic, c.from, c.to, c.table)
                      .toStdString(),
                  c.line);
    }
    const auto temperature = ConvertTopic::unit(Kind::temperature);
    EXPECT_EQ(ConvertResult::text("100", temperature, temperature.defaultFromID(),
                                  temperature.defaultToID(), {})
                  .toStdString(),
              "100 °C = 212 °F");
    const auto topics = ConvertTopic::menuOrder();
    ASSERT_EQ(topics.size(), 10);
    EXPECT_EQ(topics.at(1), ConvertTopic::currency());
    EXPECT_EQ(topics.at(1).defaultFromID(), "USD");
    EXPECT_EQ(topics.at(1).defaultToID(), "EUR");
    EXPECT_EQ(topics.at(9).title(), "Weight");
}
