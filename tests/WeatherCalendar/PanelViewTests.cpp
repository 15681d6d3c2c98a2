// The panel's views offscreen, found by their "wc." frames as the self-check finds them.

#include "PanelFixture.h"

#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/sim/SimWindowing.h"
#include "Support/WaitFor.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/DailyCard.h"
#include "WeatherCalendar/DailyStrip.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/FloatingWeatherCalendarView.h"
#include "WeatherCalendar/NextPill.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/SceneCard.h"
#include "WeatherCalendar/SectionChevron.h"
#include "WeatherCalendar/Timeline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using CalendarKit::CalendarEvent;
using View = WeatherCalendarState::View;

namespace {
class PanelViewTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        FloatingTestFrames::resetForTesting();
        weather = std::make_unique<WeatherModel>();
        weather->setForecastTimeZone(newYork);
        calendar = std::make_unique<CalendarModel>();
        layout = std::make_unique<FloatingCollectionLayout>();
        layout->setMaxLength(1440);
        auto& state = WeatherCalendarState::shared();
        state.resetForTesting();
        state.setCityZone(newYork);
        const QDate today(2026, 3, 5);
        fill(*calendar, {CalendarEvent{.id = "standup",
                                       .title = "Standup",
                                       .start = at(today, 9, 0, newYork),
                                       .end = at(today, 9, 30, newYork),
                                       .calendarID = "work",
                                       .calendarColorHex = "#1E90FF"},
                         CalendarEvent{.id = "holiday",
                                       .title = "Holiday",
                                       .start = PanelCalendar::dayStart(today, newYork),
                                       .end = PanelCalendar::dayStart(today.addDays(1), newYork),
                                       .isAllDay = true,
                                       .calendarID = "work"}});
    }
    void TearDown() override
    {
        EventEditor::shared().resetForTesting();
        window.reset();
        layout.reset();
        calendar.reset();
        weather.reset();
        PanelFixture::TearDown();
    }
    FloatingWeatherCalendarView& show()
    {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        view = new FloatingWeatherCalendarView(*weather, *calendar, WeatherCalendarState::shared(),
                                               layout.get(), window.get());
        column->addWidget(view);
        window->resize(1440, 900);
        window->show();
        settle();
        return *view;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    static std::optional<QRectF> frame(const QString& name)
    {
        return FloatingTestFrames::frame(name);
    }
    void giveForecast(bool withHours = false)
    {
        using WeatherForecastKit::referenceDate;
        WeatherForecastKit::WeatherSnapshot snapshot;
        snapshot.locationName = QStringLiteral("New York");
        snapshot.conditionDescription = QStringLiteral("Clear");
        snapshot.symbolName = QStringLiteral("sun.max");
        snapshot.asOf = referenceDate(at(QDate(2026, 3, 5), 10, 0, newYork));
        QList<WeatherForecastKit::DailyForecastDay> days;
        for (int d = 0; d < 5; ++d) {
            WeatherForecastKit::DailyForecastDay day;
            day.date =
                referenceDate(PanelCalendar::dayStart(QDate(2026, 3, 5).addDays(d), newYork));
            day.symbolName = QStringLiteral("sun.max");
            day.highCelsius = 10;
            day.lowCelsius = 2;
            days << day;
        }
        QList<WeatherForecastKit::HourlyForecastHour> hours;
        for (int h = 0; withHours && h < 24; ++h)
            hours << WeatherForecastKit::HourlyForecastHour{
                .date = referenceDate(at(QDate(2026, 3, 5), h, 0, newYork)),
                .temperatureCelsius = 5,
                .symbolName = h % 2 ? QStringLiteral("cloud.rain") : QString(),
                .conditionDescription = QStringLiteral("Rain")};
        weather->setForTesting(snapshot, days, hours, newYork);
    }

    std::unique_ptr<WeatherModel> weather;
    std::unique_ptr<CalendarModel> calendar;
    std::unique_ptr<FloatingCollectionLayout> layout;
    std::unique_ptr<QWidget> window;
    FloatingWeatherCalendarView* view = nullptr;
};
} // namespace

TEST_F(PanelViewTest, TheDayViewShowsItsControlsCardsAndBands)
{
    show();
    for (const char* name :
         {"wc.context", "wc.leftControls", "wc.rightControls", "wc.settings", "wc.close",
          "wc.capsule.day", "wc.capsule.month", "wc.capsule.year", "wc.dailyCount",
          "wc.dailyCount.says.3 days", "wc.today", "wc.datePicker", "wc.daily.strip", "wc.day.0",
          "wc.band.holiday.0", "wc.carousel.back", "wc.carousel.next", "wc.location"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(frame(QString::fromLatin1(name)));
    }
    // No forecast yet: the day says so and the location prompt stands in for the details.
    EXPECT_TRUE(frame("wc.unavailable.day.0"));
    // City and computer share their zone: no choice to offer.
    EXPECT_FALSE(frame("wc.zoneChoice"));
    // The context line is above the row, the row's columns beside the strip.
    EXPECT_LT(frame("wc.context")->bottom(), frame("wc.day.0")->top());
    EXPECT_LT(frame("wc.leftControls")->right(), frame("wc.daily.strip")->left());
    EXPECT_GT(frame("wc.rightControls")->left(), frame("wc.daily.strip")->right());
    EXPECT_LT(frame("wc.day.0")->bottom(), frame("wc.band.holiday.0")->top());
}

// The location prompt's message wraps over lines; each rebuild of the panel (a new daily
// count) must leave room for all of them.
TEST_F(PanelViewTest, TheLocationPromptShowsItsWholeMessageAfterEveryRebuild)
{
    show();
    auto& state = WeatherCalendarState::shared();
    for (const qint64 count : {1, 3, 7, 1}) {
        SCOPED_TRACE(count);
        state.setDailyCount(count);
        settle();
        settle();
        QLabel* message = nullptr;
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(QStringLiteral("choose a city")))
                message = label;
        ASSERT_TRUE(message);
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        EXPECT_GT(message->height(), message->fontMetrics().height()) << "wrapped over lines";
    }
}

TEST_F(PanelViewTest, AForecastReplacesTheUnavailableDayAndTheDetailsOpenBelow)
{
    giveForecast();
    show();
    EXPECT_FALSE(frame("wc.unavailable.day.0"));
    EXPECT_FALSE(frame("wc.location"));
    WeatherCalendarState::shared().openDetails();
    settle();
    for (const char* name : {"wc.header.hours", "wc.toggle.hourly", "wc.zoneLabel", "wc.timeline",
                             "wc.header.agenda", "wc.toggle.agenda", "wc.add"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(frame(QString::fromLatin1(name)));
    }
    const auto slot = WeatherCalendarState::slotID(at(QDate(2026, 3, 5), 9, 0, newYork));
    EXPECT_TRUE(frame(QStringLiteral("wc.seg.standup.") + slot));
    EXPECT_GT(frame("wc.header.hours")->top(), frame("wc.day.0")->bottom());

    // On the bottom edge the details grow upwards, above the row.
    layout->setEdge(FloatingCollectionEdge::bottom);
    settle();
    settle();
    EXPECT_LT(frame("wc.header.hours")->bottom(), frame("wc.day.0")->top());
    EXPECT_LT(frame("wc.context")->bottom(), frame("wc.day.0")->top());
}

// A day without hourly forecasts says so in the hours' header, on the header's plate like the
// zone chip beside it: words laid on the clear panel let another window's words read through.
TEST_F(PanelViewTest, TheNoHourlyForecastNoteLiesOnThePlateTheZoneChipHas)
{
    giveForecast();
    show();
    WeatherCalendarState::shared().openDetails();
    settle();
    QLabel* note = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->isVisible() &&
            label->text() == QStringLiteral("No hourly forecast for this day"))
            note = label;
    ASSERT_TRUE(note);
    const auto chip = frame("wc.zoneLabel");
    ASSERT_TRUE(chip);
    // The view alone, over nothing: what it paints itself is all that covers what lies behind.
    const QImage picture = view->grab().toImage();
    const QPointF origin = view->mapTo(window.get(), QPoint(0, 0));
    const auto leastCover = [&](QRect area) {
        int least = 255;
        area = area.adjusted(3, 3, -3, -3).intersected(picture.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                least = std::min(least, qAlpha(picture.pixel(x, y)));
        return least;
    };
    const int chipCover = leastCover(chip->translated(-origin).toRect());
    ASSERT_GT(chipCover, 200);
    const QRect noteArea(note->mapTo(view, QPoint(0, 0)), note->size());
    EXPECT_GE(leastCover(noteArea), chipCover - 8);
    EXPECT_EQ(note->height(), int(chip->height()));
}

TEST_F(PanelViewTest, TheZoneChoiceAppearsOnlyWhenTheZonesDiffer)
{
    show();
    EXPECT_FALSE(frame("wc.zoneChoice"));
    WeatherCalendarState::shared().setCityZone(tokyo);
    settle();
    EXPECT_TRUE(frame("wc.zoneChoice"));
    WeatherCalendarState::shared().setCityZone(QTimeZone("America/Toronto"));
    settle();
    EXPECT_FALSE(frame("wc.zoneChoice"));
}

TEST_F(PanelViewTest, MonthAndYearViewsPickDaysAndMonths)
{
    show();
    auto& state = WeatherCalendarState::shared();
    state.show(View::month);
    settle();
    EXPECT_TRUE(frame("wc.calendar.strip"));
    EXPECT_TRUE(frame("wc.month.0"));
    EXPECT_TRUE(frame("wc.mday.0.5"));
    EXPECT_TRUE(frame("wc.calendarCount"));
    EXPECT_FALSE(frame("wc.daily.strip"));
    EXPECT_FALSE(frame("wc.agendaList"));
    state.pickDate(PanelCalendar::dayStart(QDate(2026, 3, 5), newYork));
    settle();
    EXPECT_TRUE(frame("wc.agendaList"));
    EXPECT_TRUE(frame("wc.list.standup"));
    EXPECT_TRUE(frame("wc.list.holiday"));

    state.show(View::year);
    settle();
    EXPECT_TRUE(frame("wc.year.0"));
    EXPECT_TRUE(frame("wc.ymonth.0.3"));
    EXPECT_FALSE(frame("wc.pickedMonth"));
    state.pickMonth(PanelCalendar::dayStart(QDate(2026, 5, 1), newYork));
    settle();
    EXPECT_TRUE(frame("wc.pickedMonth"));
    EXPECT_TRUE(frame("wc.pday.31"));
    EXPECT_EQ(
        state.selectedDate().toTimeZone(newYork).toString(Qt::ISODate).toStdString(),
        PanelCalendar::dayStart(QDate(2026, 5, 5), newYork).toString(Qt::ISODate).toStdString());
}

TEST_F(PanelViewTest, MonthGridsBeginOnTheLocalesFirstWeekday)
{
    // March 2026 begins on a Sunday: first in a Sunday-first week, last of the first row in a
    // Monday-first one (six blank cells lead), so the 2nd starts the next row.
    const struct {
        QLocale locale;
        bool firstEndsItsRow;
    } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), false},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), true},
                 {QLocale(QLocale::German, QLocale::Germany), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        FloatingTestFrames::resetForTesting();
        WeatherCalendarState::shared().show(View::month);
        show();
        const auto first = frame("wc.mday.0.1");
        const auto second = frame("wc.mday.0.2");
        const auto seventh = frame("wc.mday.0.7");
        ASSERT_TRUE(first && second && seventh);
        EXPECT_EQ(first->x() > second->x(), c.firstEndsItsRow);
        EXPECT_EQ(std::abs(first->y() - second->y()) < 0.5, !c.firstEndsItsRow);
        // The 7th is a Saturday: the last column of a Sunday-first week, the sixth otherwise.
        EXPECT_EQ(seventh->x() > first->x(), !c.firstEndsItsRow);
        window.reset();
        WeatherCalendarState::shared().resetForTesting();
        WeatherCalendarState::shared().setCityZone(newYork);
    }
}

TEST_F(PanelViewTest, TheCountStepperSaysWhatAClickSets)
{
    show();
    auto* pill = window->findChild<QAbstractButton*>();
    ASSERT_TRUE(pill);
    EXPECT_TRUE(frame("wc.dailyCount.says.3 days"));
    WeatherCalendarState::shared().setDailyCount(3);
    settle();
    EXPECT_TRUE(frame("wc.dailyCount.says.7 days"));
    EXPECT_FALSE(frame("wc.dailyCount.says.3 days"));
    WeatherCalendarState::shared().setDailyCount(7);
    settle();
    EXPECT_TRUE(frame("wc.dailyCount.says.1 day"));
    EXPECT_EQ(NextPill::helpText(1, WeatherCalendarState::dailySteps, "day"),
              "Show 3 days (now 1)");
    EXPECT_EQ(NextPill::helpText(2, WeatherCalendarState::dailySteps, "day"), "Show 1 day (now 2)");
    EXPECT_EQ(SectionChevron::helpText("Hours", true), "Hide hours");
    EXPECT_EQ(SectionChevron::accessibleText("Hours", true), "Hide Hours");
    EXPECT_EQ(SectionChevron::symbol(false, false), "chevron.up");
    EXPECT_EQ(SectionChevron::symbol(true, false), "chevron.down");
    EXPECT_EQ(SectionChevron::symbol(false, true), "chevron.down");
    EXPECT_EQ(SectionChevron::symbol(true, true), "chevron.up");
}

TEST_F(PanelViewTest, AClickSurvivesARefreshBetweenItsPressAndRelease)
{
    show();
    auto& state = WeatherCalendarState::shared();
    ASSERT_FALSE(state.detailsOpen());
    const auto today = [&]() -> DailyCard* {
        for (auto* card : window->findChildren<DailyCard*>())
            if (card->property("isToday").toBool())
                return card;
        return nullptr;
    };
    DailyCard* pressed = today();
    ASSERT_TRUE(pressed);
    const QPoint centre = pressed->rect().center();
    QTest::mousePress(pressed, Qt::LeftButton, {}, centre);
    // The calendar and the forecast change while the button is down: the views wait.
    fill(*calendar, {CalendarEvent{.id = "late",
                                   .title = "Late",
                                   .start = at(QDate(2026, 3, 5), 20, 0, newYork),
                                   .end = at(QDate(2026, 3, 5), 21, 0, newYork),
                                   .calendarID = "work"}});
    giveForecast();
    settle();
    ASSERT_EQ(today(), pressed);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(state.detailsOpen());
    // Then they catch up: the new forecast and the changed events are shown.
    settle();
    EXPECT_FALSE(frame("wc.unavailable.day.0"));
    EXPECT_FALSE(frame("wc.band.holiday.0"));
    EXPECT_TRUE(frame("wc.add"));
}

namespace {
class PanelHostTest : public PanelViewTest {
protected:
    void SetUp() override
    {
        PanelViewTest::SetUp();
        auto& host = FloatingTools::host(FloatingToolID::weatherCalendar);
        host.makeContent = [this] {
            return new FloatingWeatherCalendarView(
                *weather, *calendar, WeatherCalendarState::shared(),
                &FloatingTools::host(FloatingToolID::weatherCalendar).layout());
        };
        host.keyHandler = [this](const QKeyEvent& event) {
            return WeatherCalendarState::shared().handleKey(event, *calendar);
        };
        host.beforeClose = [] { EventEditor::shared().close(); };
        QObject::connect(&Platform::panelWindows(), &Platform::PanelWindows::occlusionChanged,
                         &Platform::panelWindows(), [](QWidget* window) {
                             auto* h = FloatingTools::existingHost(FloatingToolID::weatherCalendar);
                             if (!h || !h->allPanels().contains(window))
                                 return;
                             bool on = false;
                             for (auto* p : h->allPanels())
                                 on = on || Platform::panelWindows().isPartlyVisible(p);
                             WeatherCalendarState::shared().setPanelOnScreen(on);
                         });
    }
    void TearDown() override
    {
        FloatingTools::resetForTesting();
        PanelViewTest::TearDown();
    }
};
} // namespace

TEST_F(PanelHostTest, TheEditorTakesTheKeyboardAndGivesItBack)
{
    auto& host = FloatingTools::host(FloatingToolID::weatherCalendar);
    EXPECT_FALSE(WeatherCalendarState::shared().panelOnScreen());
    host.show();
    ASSERT_TRUE(waitFor([&] { return host.panel() && host.panel()->isVisible(); }));
    EXPECT_TRUE(WeatherCalendarState::shared().panelOnScreen());
    sim.panelWindows->setCovered(host.panel(), true);
    EXPECT_FALSE(WeatherCalendarState::shared().panelOnScreen());
    sim.panelWindows->setCovered(host.panel(), false);
    EXPECT_TRUE(WeatherCalendarState::shared().panelOnScreen());

    auto& editor = EventEditor::shared();
    editor.open(WeatherCalendarState::shared().selectedDate(), std::nullopt, newYork, *calendar);
    ASSERT_TRUE(editor.isOpen());
    EXPECT_EQ(sim.panelWindows->keyWindow, editor.panel());
    EXPECT_GT(editor.panel()->level(), host.panel()->level());
    // Centred on the panel's content.
    const auto tool = host.panel()->frame().insetBy(FloatingToolHost::contentMargin,
                                                    FloatingToolHost::contentMargin);
    EXPECT_NEAR(editor.panel()->frame().midX(), tool.midX(), 1);
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_EQ(sim.panelWindows->keyWindow, host.panel());

    // Escape reaches the key handler: the editor closes with the tool.
    editor.open(WeatherCalendarState::shared().selectedDate(), std::nullopt, newYork, *calendar);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(host.keyHandler(escape));
    EXPECT_FALSE(editor.isOpen());
    ASSERT_TRUE(waitFor([&] { return !host.panel() || !host.panel()->isVisible(); }));
    EXPECT_FALSE(WeatherCalendarState::shared().panelOnScreen());
}

TEST_F(PanelViewTest, DayAndHourCardsPaintTheirWeatherSceneUnderTheirFaces)
{
    giveForecast(true);
    show();
    WeatherSceneBackground* today = nullptr;
    for (auto* scene : window->findChildren<WeatherSceneBackground*>())
        if (scene->parentWidget()->property("isToday").toBool())
            today = scene;
    ASSERT_TRUE(today);
    QWidget* card = today->parentWidget();
    EXPECT_EQ(today->symbolName(), "sun.max");
    EXPECT_EQ(today->sceneSize(), QSizeF(112, 156));
    EXPECT_FALSE(cardPaintsContent(card));
    // The subject follows the symbol slot the face lays out.
    EXPECT_NEAR(today->focus().center().x(), 56, 1);

    // The scene shows through the card inside its shadow-casting surface: a sunny sky is blue,
    // and the face's text still lies over it.
    const QImage picture = window->grab().toImage();
    const QPoint origin = card->mapTo(window.get(), QPoint());
    const QColor sky = picture.pixelColor(origin + QPoint(14, 60));
    EXPECT_GT(sky.blue(), sky.red() + 40) << sky.name().toStdString();
    int light = 0;
    for (int x = 8; x < 104; ++x)
        light += qGray(picture.pixel(origin + QPoint(x, 78))) > 235;
    EXPECT_GT(light, 0);
    // The face's texts cast a soft dark shadow onto the sky, so they stay legible over a bright
    // one: around the weekday and date lines the card is darker than the sky alone, never by
    // more than the shadow's 40 %.
    ASSERT_FALSE(today->animated());
    const QImage skyAlone = today->grab().toImage();
    int shaded = 0;
    double deepest = 1;
    for (int y = 20; y < 62; ++y) {
        for (int x = 8; x < 104; ++x) {
            const int alone = qGray(skyAlone.pixel(x, y));
            const int shown = qGray(picture.pixel(origin + QPoint(x, y)));
            if (shown < alone - 12) {
                ++shaded;
                deepest = std::min(deepest, double(shown) / alone);
            }
        }
    }
    EXPECT_GT(shaded, 40);
    EXPECT_GT(deepest, 0.55);

    // Hour cards are still scenes; an hour without a symbol keeps the plain surface, and its
    // face is painted by the card itself.
    WeatherCalendarState::shared().openDetails();
    settle();
    int hourScenes = 0;
    for (auto* scene : window->findChildren<WeatherSceneBackground*>()) {
        if (scene->sceneSize() == QSizeF(92, 122)) {
            ++hourScenes;
            EXPECT_FALSE(scene->animated());
            EXPECT_EQ(scene->symbolName(), "cloud.rain");
        }
    }
    EXPECT_GT(hourScenes, 0);
    int plainHours = 0;
    for (auto* w : window->findChildren<QWidget*>())
        plainHours += w->size() == QSize(92, 122) && !cardScene(w) && cardPaintsContent(w);
    EXPECT_GT(plainHours, 0);
}

TEST_F(PanelHostTest, TheArrowsReturnAndEscapeDriveTheShownPanel)
{
    auto& host = FloatingTools::host(FloatingToolID::weatherCalendar);
    auto& state = WeatherCalendarState::shared();
    giveForecast();
    host.show();
    ASSERT_TRUE(waitFor([&] { return host.panel() && host.panel()->isVisible(); }));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        host.panel()->sendEvent(&event);
        settle();
    };
    const auto selectedCard = [&]() -> QVariant {
        for (auto* card : host.panel()->findChildren<DailyCard*>())
            if (card->isSelectedDay())
                return card->accessibleName();
        return {};
    };
    // The views follow on later turns of the event loop.
    const auto shows = [&](const char* name) {
        return waitFor([&] { return frame(QString::fromLatin1(name)).has_value(); });
    };
    const auto gone = [&](const char* name) {
        return waitFor([&] { return !frame(QString::fromLatin1(name)); });
    };
    const QDate today(2026, 3, 5);
    press(Qt::Key_Right);
    EXPECT_EQ(PanelCalendar::dateIn(state.selectedDate(), newYork), today.addDays(1));
    EXPECT_TRUE(waitFor([&] {
        return selectedCard().toString().startsWith("Friday, March 6, 2026");
    })) << selectedCard().toString().toStdString();
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(PanelCalendar::dateIn(state.selectedDate(), newYork), today);

    // Down and Return open the hours and agenda, Up closes them.
    press(Qt::Key_Down);
    EXPECT_TRUE(shows("wc.header.hours"));
    press(Qt::Key_Return);
    EXPECT_TRUE(shows("wc.header.hours"));
    press(Qt::Key_Up);
    EXPECT_TRUE(gone("wc.header.hours"));
    EXPECT_TRUE(shows("wc.day.0"));

    // In the month view Down opens the selected day's agenda; Right carries it along.
    state.show(View::month);
    settle();
    press(Qt::Key_Down);
    EXPECT_TRUE(shows("wc.agendaList"));
    EXPECT_TRUE(shows("wc.list.standup"));
    press(Qt::Key_Right);
    ASSERT_TRUE(state.agendaDate());
    EXPECT_EQ(PanelCalendar::dateIn(*state.agendaDate(), newYork), today.addDays(1));
    EXPECT_TRUE(gone("wc.list.standup"));
    press(Qt::Key_Up);
    EXPECT_TRUE(gone("wc.agendaList"));

    // Letters are not the panel's; Escape closes it.
    press(Qt::Key_A);
    EXPECT_TRUE(host.panel()->isVisible());
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !host.panel() || !host.panel()->isVisible(); }));
}

TEST_F(PanelViewTest, PagingSpringsTheStripAndReducedMotionLandsAtOnce)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        auto look = sim.appearance->current;
        look.reduceMotion = reduced;
        sim.appearance->set(look);
        show();
        auto* strip = window->findChild<DailyStrip*>();
        ASSERT_TRUE(strip);
        AnchoredCarousel* carousel = strip->carousel();
        const double start = carousel->offset();
        strip->page(1);
        if (reduced) {
            EXPECT_FALSE(carousel->isAnimating());
            EXPECT_GT(carousel->offset(), start);
            continue;
        }
        EXPECT_TRUE(carousel->isAnimating());
        QList<double> steps;
        ASSERT_TRUE(waitFor([&] {
            steps << carousel->offset();
            return !carousel->isAnimating();
        }));
        const double target = carousel->offset();
        EXPECT_GT(target, start);
        // It moved through the places in between and rests exactly on the page.
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                                [&](double x) { return x > start && x < target - 1; }));
        EXPECT_FALSE(carousel->isAnimating());
    }
}

TEST_F(PanelViewTest, ASwitchOfViewDissolvesFromTheOldLookUnlessMotionIsReduced)
{
    show();
    auto& state = WeatherCalendarState::shared();
    const auto fade = [&] { return view->findChild<QWidget*>("viewFade"); };
    EXPECT_FALSE(fade());
    state.show(View::month);
    settle();
    ASSERT_TRUE(fade());
    EXPECT_TRUE(fade()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(waitFor([&] { return !fade(); }));
    // A change that only repaints (another month count) does not dissolve.
    state.setMonthCount(3);
    settle();
    EXPECT_FALSE(fade());

    auto look = sim.appearance->current;
    look.reduceMotion = true;
    sim.appearance->set(look);
    state.show(View::day);
    settle();
    EXPECT_FALSE(fade());
    EXPECT_TRUE(frame("wc.daily.strip"));
}

TEST_F(PanelViewTest, AnHourFrameIsItsCardAndSelectingAnAppointmentKeepsTheHoursInPlace)
{
    giveForecast(true);
    show();
    auto& state = WeatherCalendarState::shared();
    state.openDetails();
    settle();
    const QDate today(2026, 3, 5);
    const auto nine = WeatherCalendarState::slotID(at(today, 9, 0, newYork));
    ASSERT_TRUE(frame(QStringLiteral("wc.slot.") + nine));
    // The card alone, without the gap after it, so an appointment's end meets its right edge.
    EXPECT_DOUBLE_EQ(frame(QStringLiteral("wc.slot.") + nine)->width(), 92);

    state.scrollTimeline(at(today, 12, 0, newYork));
    settle();
    ASSERT_EQ(state.timelineWindow().lower, 12);
    // Selecting rebuilds the row; it must not reopen at the current hour.
    state.setSelectedEventID(QStringLiteral("standup"));
    settle();
    settle();
    EXPECT_EQ(state.timelineWindow().lower, 12);
}

TEST_F(PanelViewTest, AMomentWithinAnHourScrollsTheHoursToTheCardThatHoldsIt)
{
    giveForecast(true);
    show();
    auto& state = WeatherCalendarState::shared();
    state.openDetails();
    settle();
    state.scrollTimeline(at(QDate(2026, 3, 5), 12, 30, newYork));
    settle();
    EXPECT_EQ(state.timelineWindow().lower, 12);
}

TEST_F(PanelViewTest, TheControlsCityLineAndHoursStayCloseToTheCards)
{
    giveForecast(true);
    auto& state = WeatherCalendarState::shared();
    state.setDailyCount(3);
    show();
    // Window coordinates grow downwards; today's all-day holiday puts a bar under its card.
    for (const auto edge : {FloatingCollectionEdge::top, FloatingCollectionEdge::bottom}) {
        layout->setEdge(edge);
        for (const qint64 count : {3, 1}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(edge)).arg(count).toStdString());
            state.setDailyCount(count);
            settle();
            settle();
            const auto strip = frame("wc.daily.strip"), card = frame("wc.day.0");
            const auto left = frame("wc.leftControls"), right = frame("wc.rightControls");
            ASSERT_TRUE(strip && card && left && right);
            EXPECT_GT(strip->height(), card->height());
            EXPECT_GT(strip->left(), left->right());
            EXPECT_LT(strip->left() - left->right(), 42);
            EXPECT_GT(right->left(), strip->right());
            EXPECT_LT(right->left() - strip->right(), 42);
            for (const QRectF& group : {*left, *right}) {
                EXPECT_GE(group.top(), card->top() - 2);
                EXPECT_LE(group.bottom(), card->bottom() + 2);
            }
            if (edge == FloatingCollectionEdge::top) {
                const double city = card->top() - frame("wc.context")->bottom();
                EXPECT_GE(city, 7);
                EXPECT_LE(city, 13);
            }
        }
    }
    layout->setEdge(FloatingCollectionEdge::top);
    state.openDetails();
    settle();
    settle();
    const auto strip = frame("wc.daily.strip"), header = frame("wc.header.hours");
    const auto timeline = frame("wc.timeline");
    ASSERT_TRUE(strip && header && timeline);
    EXPECT_GE(header->top() - strip->bottom(), -1);
    EXPECT_LE(header->top() - strip->bottom(), 6);
    EXPECT_GE(timeline->top() - header->bottom(), -1);
    EXPECT_LE(timeline->top() - header->bottom(), 6);
}

TEST_F(PanelViewTest, AMultidayBarRunsFromEachCardToTheNextAndEndsWithItsLastCard)
{
    const QDate today(2026, 3, 5);
    fill(*calendar, {CalendarEvent{.id = "trip",
                                   .title = "Conference",
                                   .start = at(today.addDays(-1), 9, 0, newYork),
                                   .end = at(today.addDays(1), 17, 0, newYork),
                                   .calendarID = "work"}});
    WeatherCalendarState::shared().setDailyCount(3);
    show();
    const auto day0 = frame("wc.day.0"), day1 = frame("wc.day.1");
    const auto piece0 = frame("wc.band.trip.0"), piece1 = frame("wc.band.trip.1");
    ASSERT_TRUE(day0 && day1 && piece0 && piece1);
    // Frames of different cards compare in their common window.
    EXPECT_NEAR(piece0->left(), day0->left(), 0.5);
    EXPECT_NEAR(piece0->right(), day1->left(), 0.5);
    EXPECT_NEAR(piece1->left(), day1->left(), 0.5);
    EXPECT_NEAR(piece1->right(), day1->right(), 0.5);
}

TEST_F(PanelViewTest, TheMonthSitsJustUnderTheCityLineAndItsAgendaJustUnderTheMonth)
{
    giveForecast();
    show();
    auto& state = WeatherCalendarState::shared();
    state.show(View::month);
    settle();
    state.pickDate(PanelCalendar::dayStart(QDate(2026, 3, 5), newYork));
    settle();
    const auto context = frame("wc.context");
    const auto strip = frame("wc.calendar.strip");
    const auto agenda = frame("wc.agendaList");
    ASSERT_TRUE(context && strip && agenda);
    // Window coordinates grow downwards.
    EXPECT_GE(strip->top(), context->bottom() - 1);
    EXPECT_LE(strip->top() - context->bottom(), 11);
    EXPECT_GE(agenda->top(), strip->bottom() - 1);
    EXPECT_LT(agenda->top() - strip->bottom(), 10);
}

TEST_F(PanelViewTest, TheChevronsSitJustBesideTheCardsAndCentreOnTheCardsNotTheBars)
{
    giveForecast();
    show();
    auto& state = WeatherCalendarState::shared();
    state.setDailyCount(3);
    settle();
    {
        const auto back = frame("wc.carousel.back"), next = frame("wc.carousel.next");
        const auto strip = frame("wc.daily.strip"), card = frame("wc.day.0");
        ASSERT_TRUE(back && next && strip && card);
        // The holiday's bar runs under the cards, so the strip is taller than they are.
        ASSERT_GT(strip->height(), card->height() + 10);
        EXPECT_NEAR(strip->left() - back->right(), 6, 0.5);
        EXPECT_NEAR(next->left() - strip->right(), 6, 0.5);
        EXPECT_NEAR(back->center().y(), card->center().y(), 0.5);
        EXPECT_NEAR(next->center().y(), card->center().y(), 0.5);
    }
    state.show(View::month);
    state.setMonthCount(3);
    settle();
    const auto back = frame("wc.carousel.back"), next = frame("wc.carousel.next");
    const auto strip = frame("wc.calendar.strip");
    ASSERT_TRUE(back && next && strip);
    EXPECT_NEAR(strip->left() - back->right(), 6, 0.5);
    EXPECT_NEAR(next->left() - strip->right(), 6, 0.5);
    EXPECT_NEAR(back->center().y(), strip->center().y(), 0.5);
}

// A title runs on over the rest of its event's drawn half hour or span, into the next
// columns, as far as the hours in view and never onto the next bar of its lane, and down over
// as many lines as the bar holds before it is cut: measured on the drawn pixels (the timeline
// with and without its titles), not only on the layout.
TEST_F(PanelViewTest, ATitleRunsOnOverItsLaneAsFarAsItsEventAndTheHoursInView)
{
    giveForecast(true);
    const QDate today(2026, 3, 5);
    const auto event = [&](const char* id, const char* title, int h0, int m0, int h1, int m1) {
        return CalendarEvent{.id = QString::fromLatin1(id),
                             .title = QString::fromUtf8(title),
                             .start = at(today, h0, m0, newYork),
                             .end = at(today, h1, m1, newYork),
                             .calendarID = "work",
                             .calendarColorHex = "#1E90FF"};
    };
    fill(
        *calendar,
        {event("callA", "Call", 9, 0, 9, 30), event("callB", "Sync", 9, 30, 10, 0),
         event("tea", "Tea", 10, 0, 10, 15), event("late", "Tea", 11, 50, 12, 5),
         event("review", "Review", 13, 0, 14, 0),
         event(
             "plan",
             "Planning the spring release for every shop in the north and the south of the country",
             14, 30, 16, 30),
         event("long", "Tea with the whole department", 15, 0, 15, 15),
         event("edge", "Inventory", 16, 0, 19, 0), event("team", "Team standup", 11, 0, 11, 45),
         event("budget", "Budget review with finance", 13, 0, 14, 0)});
    show();
    auto& state = WeatherCalendarState::shared();
    state.openDetails();
    settle();
    state.scrollTimeline(at(today, 9, 0, newYork));
    settle();
    ASSERT_EQ(state.timelineWindow().lower, 9);
    ASSERT_EQ(state.timelineWindow().upper, 16);
    auto* timeline = view->findChild<Timeline*>();
    ASSERT_TRUE(timeline);
    auto* titles = timeline->findChild<QWidget*>(QStringLiteral("titles"));
    ASSERT_TRUE(titles);
    const QImage with = timeline->grab().toImage();
    titles->hide();
    const QImage without = timeline->grab().toImage();
    titles->show();
    ASSERT_EQ(with.size(), without.size());
    const QPointF origin = timeline->mapTo(window.get(), QPoint(0, 0));
    const auto segment = [&](const QString& id, int hour, int minute) {
        const auto f = frame(QStringLiteral("wc.seg.") + id + QLatin1Char('.') +
                             WeatherCalendarState::slotID(at(today, hour, minute, newYork)));
        return f ? std::optional(f->translated(-origin)) : std::nullopt;
    };
    const auto shown = timeline->shownTitlesForTesting();
    const QFontMetricsF metrics(PanelStyle::font(10.5, QFont::Medium));
    const double timelineRight = 14 + TimelineLayout::width(8);
    // The platform's hour texts, with the duration after them.
    const auto timeRow = [&](int h0, int m0, int h1, int m1, const char* duration) {
        return EventChipTest::timeText(at(today, h0, m0, newYork)) + QStringLiteral("–") +
               EventChipTest::timeText(at(today, h1, m1, newYork)) + QLatin1Char(' ') +
               QString::fromLatin1(duration);
    };

    struct Case {
        const char* id;
        int hour;          // the column where the title starts
        double labelWidth; // from the segment's leading edge
        QStringList lines; // the lines shown, or their first ones when the last is cut
        int count;         // how many lines show, the time row counted
        bool cut;          // the last line is cut at its tail
        const char* next;  // the next event of the lane, whose bar the title must not reach
        int nextHour;
        bool runsPastSegment; // into the next column
    };
    const Case cases[] = {
        // Half an hour drawn, 32 of its 40 points for text: the whole word.
        {"tea", 10, 40, {"Tea"}, 1, false, "team", 11, false},
        // Ten minutes before the hour: its bar is 23 points, its title runs into noon's column.
        {"late", 11, 36, {"Tea"}, 1, false, "review", 13, true},
        // Three quarters of an hour: too narrow for one line, whole on two, as tall as any bar.
        {"team", 11, 63, {"Team", "standup"}, 2, false, "late", 11, false},
        // An hour: the time row, then the title.
        {"review", 13, 86, {timeRow(13, 0, 14, 0, "1h"), "Review"}, 2, false, "plan", 14, false},
        // An hour whose title needs three lines: the time row gives way to the title.
        {"budget", 13, 86, {"Budget", "review with", "finance"}, 3, false, "long", 15, false},
        // Two hours from half past: across the columns to its end, whole on three lines once
        // the time row gives way.
        {"plan",
         14,
         186,
         {"Planning the spring release for", "every shop in the north and the",
          "south of the country"},
         3,
         false,
         nullptr,
         0,
         true},
        // Neighbours in one lane: the first title stops before the second bar.
        {"callA", 9, 40, {"Call"}, 1, false, "callB", 9, false},
        // Too long for the half hour a quarter hour is drawn as: three lines, the last cut.
        {"long", 15, 40, {}, 3, true, nullptr, 0, false},
        // Runs past the hours in view: the title stops with the last column in view.
        {"edge", 16, 94, {timeRow(16, 0, 19, 0, "3h"), "Inventory"}, 2, false, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto bar = segment(QString::fromLatin1(c.id), c.hour, 0);
        ASSERT_TRUE(bar);
        const auto title = std::find_if(shown.begin(), shown.end(), [&](const auto& t) {
            return t.eventID == QString::fromLatin1(c.id);
        });
        ASSERT_NE(title, shown.end());
        EXPECT_NEAR(title->block.right() - bar->left(), c.labelWidth, 0.5);
        EXPECT_EQ(title->lines.mid(0, c.lines.size()), c.lines);
        EXPECT_EQ(title->lines.size(), c.count) << title->lines.join(u'|').toStdString();
        EXPECT_EQ(title->lines.last().endsWith(QChar(0x2026)), c.cut);
        // Every line of the title is set within the bar, below the time row where there is one.
        const bool timed = title->lines.first().contains(QChar(0x2013));
        EXPECT_LE(title->block.top() +
                      double(title->lines.size() - (timed ? 1 : 0)) * metrics.lineSpacing(),
                  bar->bottom() + 0.5);
        // The ink of the title: what the layer adds within the lane, up to a little beyond its
        // block (still before the next title of the lane).
        const int end = std::min(with.width(), int(title->block.right()) + 10);
        int inkLeft = with.width(), inkRight = -1;
        for (int y = int(bar->top()); y < int(bar->bottom()); ++y)
            for (int x = int(bar->left()); x < end; ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkRight, 0);
        EXPECT_LE(inkRight, title->block.right() + 1);
        EXPECT_LT(inkRight, timelineRight);
        if (c.lines.size() == 1 && !c.cut) {
            EXPECT_GE(inkRight - inkLeft + 2, metrics.horizontalAdvance(c.lines.first()) - 2);
        }
        if (c.runsPastSegment) {
            EXPECT_GT(inkRight, bar->right());
        }
        if (c.next) {
            const auto next = segment(QString::fromLatin1(c.next), c.nextHour, 0);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->top(), bar->top());
            EXPECT_LT(inkRight, next->left());
        }
    }
}

// Counts the repaint passes and layout requests of one window's widgets.
class RepaintCounter final : public QObject {
public:
    explicit RepaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~RepaintCounter() override { qApp->removeEventFilter(this); }
    int passes = 0;
    int layouts = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window_) {
            if (event->type() == QEvent::UpdateRequest)
                ++passes;
            else if (event->type() == QEvent::LayoutRequest)
                ++layouts;
        }
        return false;
    }

private:
    QWidget* window_;
};

// A day with its forecast, its hours and appointments open: once laid out, the panel lays out
// nothing again and repaints only for the selected day's weather scene, at most 24 frames a
// second, and not at all while that scene stands still (off screen, or with reduced motion).
TEST_F(PanelViewTest, TheOpenPanelLaysOutOnceAndRepaintsOnlyForItsScene)
{
    giveForecast(true);
    const QDate today(2026, 3, 5);
    fill(*calendar, {CalendarEvent{.id = "tea",
                                   .title = "Tea",
                                   .start = at(today, 10, 0, newYork),
                                   .end = at(today, 10, 15, newYork),
                                   .calendarID = "work"}});
    struct Case {
        const char* name;
        bool onScreen;
        bool reduceMotion;
        bool animates;
    };
    for (const Case& c :
         {Case{"off screen", false, false, false}, Case{"reduced motion", true, true, false},
          Case{"on screen", true, false, true}}) {
        SCOPED_TRACE(c.name);
        auto look = sim.appearance->current;
        look.reduceMotion = c.reduceMotion;
        sim.appearance->set(look);
        auto& state = WeatherCalendarState::shared();
        show();
        state.setPanelOnScreen(c.onScreen);
        state.openDetails();
        {
            // The opening motions (the strips' reveals) come to rest first.
            RepaintCounter opening(window.get());
            for (int slice = 0; slice < (c.animates ? 3 : 25); ++slice) {
                opening.passes = 0;
                QTest::qWait(200);
                if (opening.passes == 0)
                    break;
            }
        }
        const qint64 frames = WeatherSceneBackground::framesDrawn;
        RepaintCounter counter(window.get());
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(1000);
        const double seconds = double(clock.elapsed()) / 1000;
        EXPECT_EQ(counter.layouts, 0);
        if (c.animates) {
            EXPECT_GT(WeatherSceneBackground::framesDrawn, frames);
            EXPECT_LE(counter.passes, int(24 * seconds) + 2);
        } else {
            EXPECT_EQ(WeatherSceneBackground::framesDrawn, frames);
            EXPECT_LE(counter.passes, 1);
        }
        state.setPanelOnScreen(false);
        window.reset();
        settle();
    }
}
