#include "WeatherTestSupport.h"

#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Weather/ConditionsCard.h"
#include "Weather/DailyForecastList.h"
#include "Weather/ForecastModeSection.h"
#include "Weather/HourlyForecastList.h"
#include "Weather/LocationCTA.h"
#include "Weather/UpperPanel.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFooter.h"
#include "Weather/WeatherListView.h"
#include "Weather/WeatherLook.h"
#include "Weather/WeatherPanelController.h"
#include "Weather/WeatherSettings.h"
#include "WeatherForecastKit/WeatherSamples.h"

#include "Platform/sim/SimAppearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace WeatherForecastKit;

namespace {

bool press(QWidget* target, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    return QApplication::sendEvent(target, &down) && down.isAccepted();
}

CitySearchKit::CompletionAnswer cities(int count)
{
    CitySearchKit::CompletionAnswer answer;
    for (int i = 0; i < count; ++i)
        answer.completions.append(
            {QStringLiteral("City %1").arg(i), QStringLiteral("Portugal"),
             CitySearchKit::MapItem{38.72, -9.14, QStringLiteral("City %1").arg(i),
                                    QStringLiteral("Europe/Lisbon")}});
    return answer;
}

} // namespace

class WeatherViewsTest : public WeatherTest {
protected:
    void SetUp() override
    {
        WeatherTest::SetUp();
        // Views tests drive the model by hand: no polling from the test's own store.
        setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    }
    void showSample(WeatherModel& model)
    {
        const QTimeZone zone("Europe/Lisbon");
        const auto sample =
            WeatherSamples::forecast(QStringLiteral("Lisbon"), zone, sim.clock->nowValue);
        model.setForTesting(sample.snapshot, sample.daily, sample.hourly, zone);
    }
};

TEST_F(WeatherViewsTest, EveryViewAsksForALocationInTheSameWordsPerStatus)
{
    const QString allow =
        QStringLiteral("Allow location access, or choose a city, to see the forecast.");
    const QString off = QStringLiteral(
        "Location access is off for Tolvane — turn it on, or choose a city instead.");
    const QString offNoPage = QStringLiteral(
        "Location access is off for Tolvane — turn it on in your desktop's privacy settings, or "
        "choose a city instead.");
    const QString noService = QStringLiteral(
        "Tolvane can't find your location on this computer — choose a city instead.");
    const struct {
        const char* name;
        Authorization status;
        bool desktopHasPage;
        QString message;
        QString button;
    } cases[] = {
        {"not asked", Authorization::notDetermined, true, allow,
         QStringLiteral("Allow Location Access")},
        {"refused, with a settings page", Authorization::denied, true, off,
         QStringLiteral("Open Location Settings…")},
        {"refused, no settings page", Authorization::denied, false, offNoPage, {}},
        {"no location service", Authorization::restricted, true, noService, {}},
    };
    const QUrl page(WeatherFetcher::locationSettingsUrl);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataFile());
        sim.location->status = c.status;
        sim.settingsPanes->openable = c.desktopHasPage ? QList<QUrl>{page} : QList<QUrl>{};
        WeatherModel model;
        WeatherListView view(model);
        ASSERT_TRUE(view.locationPrompt());
        EXPECT_FALSE(view.upperPanel());
        EXPECT_EQ(view.locationPrompt()->descriptionText(), c.message);
        EXPECT_EQ(view.locationPrompt()->buttonTitle(), c.button);
        EXPECT_TRUE(view.footer()->timeText().isEmpty());
        WeatherSettings pane(model, false, {});
        EXPECT_EQ(pane.statusText(), c.message);
        EXPECT_EQ(pane.statusButtonTitle(), c.button);
    }

    // The settings page opens as the desktop's own program (never in an isolated run); no
    // panel leaves its level either way.
    sim.settingsPanes->openable = {page};
    const int stepAsides = SystemPrompt::stepAsideCount();
    WeatherFetcher::openSystemLocationSettings();
    EXPECT_TRUE(sim.settingsPanes->opened.isEmpty()) << "isolated";
    sim.process->environment.remove(QStringLiteral("APP_STORE"));
    WeatherFetcher::openSystemLocationSettings();
    EXPECT_EQ(sim.settingsPanes->opened, QList<QUrl>{page});
    EXPECT_EQ(SystemPrompt::stepAsideCount(), stepAsides);
}

TEST_F(WeatherViewsTest, ConditionsShowRoundedNumberLinesAndDashesForNonFinite)
{
    WeatherSnapshot snapshot{
        QStringLiteral("Lisbon"), 21.5, 20.4, 0.635, 9500, 1013.5, QStringLiteral("sun.max"),
        QStringLiteral("Clear"),  0};
    const auto lines = [](const ConditionsCard& card) {
        QStringList out;
        for (const ConditionRow* row : card.rows())
            out << row->label() + QLatin1Char('=') + row->value();
        return out;
    };
    const ConditionsCard card(snapshot, TemperatureUnit::celsius, QTimeZone("Europe/Lisbon"),
                              sim.clock->nowValue);
    EXPECT_EQ(card.temperatureText(), QStringLiteral("22°"));
    EXPECT_EQ(
        lines(card),
        (QStringList{QStringLiteral("Feels Like=20°"), QStringLiteral("Humidity=64%"),
                     QStringLiteral("Visibility=10 km"), QStringLiteral("Pressure=1014 hPa")}));
    snapshot.visibilityMeters = 400;
    snapshot.humidityFraction = std::nan("");
    snapshot.pressureHectopascals = std::numeric_limits<double>::infinity();
    const ConditionsCard odd(snapshot, TemperatureUnit::celsius, QTimeZone("Europe/Lisbon"),
                             sim.clock->nowValue);
    EXPECT_EQ(lines(odd),
              (QStringList{QStringLiteral("Feels Like=20°"), QStringLiteral("Humidity=--%"),
                           QStringLiteral("Visibility=0 km"), QStringLiteral("Pressure=-- hPa")}));
}

TEST_F(WeatherViewsTest, TheForecastSectionFollowsTheModeAndThePickedDay)
{
    WeatherModel model;
    showSample(model);
    ForecastModeSection section(model);
    EXPECT_TRUE(section.todayButton()->isHidden());
    ASSERT_TRUE(section.dailyList());
    EXPECT_EQ(section.dailyList()->rowButtons().size(), 10);

    section.dailyList()->rowButtons()[2]->click();
    EXPECT_EQ(model.selectedDay(), model.dailyForecast()[2]);
    section.rebuild();
    ASSERT_TRUE(section.hourlyList());
    EXPECT_TRUE(section.hourlyButton()->isChecked());
    EXPECT_FALSE(section.todayButton()->isHidden());

    // Daily again keeps the pick highlighted, even after a refresh changed its other fields.
    model.setDisplayMode(WeatherForecastDisplayMode::daily);
    auto refreshed = model.dailyForecast();
    refreshed[2].highCelsius += 3;
    model.setDailyForecast(refreshed);
    section.rebuild();
    EXPECT_EQ(section.dailyList()->highlightedRow(), 2);
    EXPECT_FALSE(section.todayButton()->isHidden());

    section.todayButton()->click();
    section.rebuild();
    EXPECT_FALSE(model.selectedDay());
    EXPECT_TRUE(section.todayButton()->isHidden());

    // The third day lies outside the sample's 48 hours.
    model.selectDay(model.dailyForecast()[5]);
    section.rebuild();
    EXPECT_TRUE(section.hourlyList()->isEmptyMessage());
}

TEST_F(WeatherViewsTest, HourlyRowsAndTheirDividers)
{
    using WeatherDayFormatting::HourlyRow;
    const QList<HourlyRow> rows{
        HourlyRow::makeHour({0, 10, 9, QStringLiteral("cloud"), QStringLiteral("Cloudy"), 0, 0}),
        HourlyRow::makeSeparator(QStringLiteral("Tomorrow — Friday, January 16"), 3600),
        HourlyRow::makeHour({3600, 10, 9, QStringLiteral("cloud"), QStringLiteral("Cloudy"), 0, 0}),
        HourlyRow::makeHour({7200, 10, 9, QStringLiteral("cloud"), QStringLiteral("Cloudy"), 0, 0}),
    };
    const HourlyForecastList list(rows, TemperatureUnit::celsius, QTimeZone::utc());
    EXPECT_EQ(list.rowWidgets().size(), 4);
    EXPECT_EQ(list.dividerCount(), 3);

    const struct {
        double chance;
        std::optional<QString> text;
    } chances[] = {
        {0, std::nullopt}, {0.004, QStringLiteral("0%")}, {0.125, QStringLiteral("13%")}};
    for (const auto& c : chances)
        EXPECT_EQ(HourlyForecastRow::chanceText(c.chance), c.text) << c.chance;
    EXPECT_FALSE(HourlyForecastRow::amountText(0.05));
    EXPECT_EQ(HourlyForecastRow::amountText(0.06), QStringLiteral("0.1 mm expected"));
}

TEST_F(WeatherViewsTest, TheCityPickerKeys)
{
    WeatherModel model;
    WeatherCityPicker picker(model);
    press(picker.field(), Qt::Key_Down);
    EXPECT_FALSE(picker.highlighted()) << "no rows: the arrows are not used";

    picker.field()->setText(QStringLiteral("  paris  "));
    finder->answer(0, {CitySearchKit::FinderOutcome::notFound, {}, {}});
    EXPECT_EQ(picker.statusText(), QStringLiteral("No matching cities found for “paris”."));

    picker.field()->setText(QStringLiteral("Cit"));
    finder->answer(finder->completions.size() - 1, cities(10));
    EXPECT_EQ(picker.rows().size(), 8);
    EXPECT_EQ(picker.highlighted(), 0) << "a fresh list highlights its first row";
    picker.setHighlighted(std::nullopt);
    EXPECT_TRUE(picker.move(-1));
    EXPECT_EQ(picker.highlighted(), 7);
    EXPECT_TRUE(picker.move(1));
    EXPECT_EQ(picker.highlighted(), 7) << "no wrap-around";
    picker.setHighlighted(std::nullopt);
    EXPECT_TRUE(picker.move(1));
    EXPECT_EQ(picker.highlighted(), 0);
    EXPECT_TRUE(picker.move(-1));
    EXPECT_EQ(picker.highlighted(), 0);

    press(picker.field(), Qt::Key_Escape);
    EXPECT_TRUE(picker.field()->text().isEmpty());
    EXPECT_TRUE(picker.rows().isEmpty());
    EXPECT_FALSE(press(picker.field(), Qt::Key_Escape)) << "an empty field passes it on";
}

TEST_F(WeatherViewsTest, ReturnInThePromptPicksTheCityAndThePanelShowsItsForecast)
{
    answerWithFixture(38.72, -9.14);
    WeatherModel model;
    WeatherListView view(model);
    WeatherCityPicker* picker = view.locationPrompt()->picker();
    picker->field()->setText(QStringLiteral("Lisb"));
    finder->answer(0, {CitySearchKit::FinderOutcome::found,
                       {{QStringLiteral("Lisbon"), QStringLiteral("Portugal"),
                         CitySearchKit::MapItem{38.72, -9.14, QStringLiteral("Lisbon"),
                                                QStringLiteral("Europe/Lisbon")}}},
                       {}});
    press(picker->field(), Qt::Key_Return);
    EXPECT_TRUE(model.isResolvingCity());
    picker->pickHighlighted(); // a second pick while resolving does nothing
    for (qsizetype i = 0; i < finder->lookupHandlers.size(); ++i)
        finder->answerLookup(i, {CitySearchKit::FinderOutcome::found,
                                 {CitySearchKit::MapItem{38.72, -9.14, QStringLiteral("Lisbon"),
                                                         QStringLiteral("Europe/Lisbon")}},
                                 {}});
    drain();
    EXPECT_EQ(sim.http->requested.size(), 1) << "polling stays off in an isolated run";
    ASSERT_TRUE(view.upperPanel());
    ASSERT_TRUE(view.upperPanel()->conditionsCard());
    EXPECT_EQ(view.upperPanel()->conditionsCard()->temperatureText(), QStringLiteral("58°"));
    EXPECT_FALSE(view.locationPrompt());
    EXPECT_FALSE(view.footer()->timeText().isEmpty());
}

TEST_F(WeatherViewsTest, ThePanelHangsFourPointsBelowItsIconAndKeepsItsSize)
{
    WeatherModel model;
    auto& controller = WeatherPanelController::shared();
    controller.resetForTesting();
    QObject appModel;
    controller.configure(&appModel);
    controller.makeContent = [&model](QObject*) { return new WeatherListView(model); };
    const Platform::ScreenRect button{1300, 876, 24, 24};
    controller.toggle(button);
    ASSERT_TRUE(controller.panel());
    const Platform::ScreenRect frame = controller.panel()->frame();
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 520);
    EXPECT_EQ(frame.maxX(), 1324);
    EXPECT_EQ(frame.y + frame.height, 872);
    controller.toggle(button);
    EXPECT_FALSE(controller.isShown());
    controller.toggle(button);
    EXPECT_TRUE(controller.isShown()) << "the same panel, placed anew";
    controller.resetForTesting();
}

TEST_F(WeatherViewsTest, CtrlCommaInThePanelOpensTheWeatherSettings)
{
    WeatherModel model;
    auto& controller = WeatherPanelController::shared();
    controller.resetForTesting();
    QObject appModel;
    controller.configure(&appModel);
    controller.makeContent = [&model](QObject*) { return new WeatherListView(model); };
    QList<SettingsTab> opened;
    FloatingSettingsOpener::install(std::make_shared<ScriptedFloatingSettingsOpener>(
        [&opened](SettingsTab tab, auto) { opened.append(tab); }));

    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {Qt::ControlModifier, true}, {Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::NoModifier, false},     {Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::AltModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        // Not clear(): an emptied list keeps its buffer, and Qt compares that with the
        // expected empty list's null one through memcmp, which the sanitizer reports.
        opened = {};
        if (!controller.isShown())
            controller.toggle(Platform::ScreenRect{1300, 876, 24, 24});
        ASSERT_TRUE(controller.isShown());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Comma, c.modifiers, QStringLiteral(","));
        QApplication::sendEvent(controller.panel(), &key);
        EXPECT_EQ(opened,
                  c.opens ? QList<SettingsTab>{SettingsTab::weather} : QList<SettingsTab>{});
        EXPECT_EQ(controller.isShown(), !c.opens) << "the panel steps out for the settings";
    }
    FloatingSettingsOpener::install(nullptr);
    controller.resetForTesting();
}

TEST_F(WeatherViewsTest, TheSettingsPaneStatusRows)
{
    const struct {
        const char* name;
        Authorization status;
        bool manualCity;
        QString text;
        QString button;
    } cases[] = {
        // My Location is offered only while a location can be had.
        {"a city, access not asked yet", Authorization::notDetermined, true,
         QStringLiteral("Using Porto, Portugal"), QStringLiteral("Use My Location Instead")},
        {"a city, access granted", Authorization::authorized, true,
         QStringLiteral("Using Porto, Portugal"), QStringLiteral("Use My Location Instead")},
        {"a city, access refused",
         Authorization::denied,
         true,
         QStringLiteral("Using Porto, Portugal"),
         {}},
        {"a city, no location service",
         Authorization::restricted,
         true,
         QStringLiteral("Using Porto, Portugal"),
         {}},
        {"authorized", Authorization::authorized, false, QStringLiteral("Using My Location"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataFile());
        sim.location->status = c.status;
        WeatherModel model;
        if (c.manualCity)
            model.useCity(porto());
        int applied = 0;
        WeatherSettings pane(model, false, [&] { ++applied; });
        EXPECT_EQ(pane.statusText(), c.text);
        EXPECT_EQ(pane.statusButtonTitle(), c.button);
        EXPECT_EQ(applied, 0) << "opening the pane applies nothing";
        pane.enableSwitch()->click();
        pane.enableSwitch()->click();
        EXPECT_EQ(applied, 2);
        drain();
    }
    WeatherModel model;
    WeatherSettings combined(model, true, {});
    EXPECT_EQ(combined.sectionTitles(),
              (QStringList{QStringLiteral("Weather Units"), QStringLiteral("Weather Location")}));
    EXPECT_FALSE(combined.enableSwitch());
    combined.celsiusButton()->click();
    EXPECT_EQ(model.unit(), TemperatureUnit::celsius);
}

// The inkiest colour of a glyph's picture.
static QColor inkOf(const QLabel* label)
{
    const QImage image = label->pixmap().toImage();
    QColor ink(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > ink.alpha())
                ink = c;
    return ink;
}

TEST_F(WeatherViewsTest, TheSettingsGlyphsFollowALaterSwitchOfAppearance)
{
    // A failure to show: the computer allows its location and gives none (an isolated run
    // would not ask).
    sim.process->environment.remove(QStringLiteral("APP_STORE"));
    authorize();
    WeatherModel model;
    drain();
    ASSERT_TRUE(model.fetchError());
    sim.appearance->setDark(false);
    QWidget page;
    FloatingStyle::followAppearance(&page);
    auto* pane = new WeatherSettings(model, false, {}, &page);
    page.show();
    ASSERT_FALSE(pane->errorText().isEmpty());
    const auto glyphs = {pane->errorGlyph(), pane->statusGlyph()};
    for (QLabel* glyph : glyphs) {
        SCOPED_TRACE(glyph == pane->errorGlyph() ? "warning" : "status");
        EXPECT_LT(inkOf(glyph).lightness(), 100) << "dark ink on the light page";
    }
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "to dark" : "to light");
        sim.appearance->setDark(dark);
        QCoreApplication::processEvents();
        for (QLabel* glyph : glyphs) {
            SCOPED_TRACE(glyph == pane->errorGlyph() ? "warning" : "status");
            const QColor ink = inkOf(glyph);
            EXPECT_EQ(ink.lightness() > 128, dark);
            const QColor wanted = PanelDecoration::secondaryLabel(glyph);
            EXPECT_NEAR(ink.red(), wanted.red(), 3);
            EXPECT_NEAR(ink.green(), wanted.green(), 3);
            EXPECT_NEAR(ink.blue(), wanted.blue(), 3);
        }
    }
    // A new status keeps the appearance it is shown in.
    model.useCity(porto());
    drain();
    EXPECT_GT(inkOf(pane->statusGlyph()).lightness(), 128);
}
