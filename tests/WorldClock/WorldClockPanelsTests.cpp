// The world clock's list panel, city picker and settings page on the offscreen platform: what
// each shows for the model and the search, and what each control does to the model.

#include "CitySearchKit/FakePlaceFinder.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/PanelHeader.h"
#include "WorldClock/WorldClockCityPicker.h"
#include "WorldClock/WorldClockListView.h"
#include "WorldClock/WorldClockPanelController.h"
#include "WorldClock/WorldClockSettings.h"
#include "WorldClockTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace CitySearchKit;

namespace {

class WorldClockPanelsTest : public WorldClockTest {
protected:
    void SetUp() override
    {
        WorldClockTest::SetUp();
        setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0, 59, 200), Qt::UTC));
        finder = std::make_shared<FakeFinderLog>();
        PlaceFinder::setFactory([log = finder] { return std::make_unique<FakePlaceFinder>(log); });
    }
    void TearDown() override
    {
        PlaceFinder::setFactory({});
        WorldClockPanelController::shared().resetForTesting();
        FloatingSettingsOpener::install(nullptr);
        WorldClockTest::TearDown();
    }
    void writeZones(const QList<Zone>& zones)
    {
        QJsonArray list;
        for (const Zone& z : zones)
            list.append(z.toJson());
        writeFile(QJsonDocument(QJsonObject{{"zones", list}}).toJson(QJsonDocument::Compact));
    }
    static PlaceCompletion completion(const QString& title, const QString& subtitle)
    {
        return {title, subtitle, std::nullopt};
    }
    static bool press(QWidget* target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return QApplication::sendEvent(target, &event) && event.isAccepted();
    }

    std::shared_ptr<FakeFinderLog> finder;
};

const LookupAnswer tokyoLookup{
    FinderOutcome::found,
    {{35.68, 139.69, QStringLiteral("Tokyo"), QStringLiteral("Asia/Tokyo")}},
    {}};

} // namespace

TEST_F(WorldClockPanelsTest, TheListShowsEveryCityWithItsTimeAndDay)
{
    QList<Zone> zones;
    for (int i = 0; i < 12; ++i)
        zones << Zone(QStringLiteral("Etc/GMT-%1").arg(i), QStringLiteral("City %1").arg(i));
    zones[11] = zone("Pacific/Kiritimati", "Kiritimati");
    writeZones(zones);
    setNow(QDateTime(QDate(2026, 1, 15), QTime(23, 30), Qt::UTC));
    WorldClockModel model;
    WorldClockListView list(model);
    ASSERT_EQ(list.rows().size(), 12) << "every zone is listed";
    EXPECT_EQ(list.header()->title(), QStringLiteral("World Clock"));
    EXPECT_FALSE(list.header()->hint());
    EXPECT_EQ(list.rows()[0]->labelText(), QStringLiteral("City 0"));
    EXPECT_EQ(list.rows()[0]->dayOffsetText(), QString()) << "the viewer's day (UTC)";
    EXPECT_EQ(list.rows()[11]->dayOffsetText(), QStringLiteral("Tomorrow"));
    // Off leaves the clocks in the locale's habit: the tests run in C, which counts to 23.
    EXPECT_EQ(list.rows()[0]->timeText(), QStringLiteral("23:30"));
    EXPECT_EQ(list.rows()[1]->timeText(), QStringLiteral("00:30"));
    model.setUses24HourTime(true);
    EXPECT_EQ(list.rows()[0]->timeText(), QStringLiteral("23:30"));
    EXPECT_EQ(list.rows()[1]->timeText(), QStringLiteral("00:30"));
}

TEST_F(WorldClockPanelsTest, AnEmptyListSaysSoAndExplainsOnlyWhileHintsAreOn)
{
    writeFile(R"({"zones":[]})");
    WorldClockModel model;
    WorldClockListView list(model);
    EXPECT_TRUE(list.isEmptyState());
    ASSERT_TRUE(list.emptyDescription());
    EXPECT_EQ(list.emptyDescription()->text(),
              QStringLiteral("Add a city in Settings to see its time next to yours."));
    list.setShowUsageHints(false);
    EXPECT_TRUE(list.isEmptyState());
    EXPECT_FALSE(list.emptyDescription());
    model.addZone({QStringLiteral("Oslo"), QStringLiteral("Europe/Oslo")});
    EXPECT_FALSE(list.isEmptyState());
    EXPECT_EQ(list.rows().size(), 1);
}

TEST_F(WorldClockPanelsTest, TheListRefreshesOnTheMinuteOnlyWhileShown)
{
    writeZones({zone("Europe/Oslo", "Oslo")});
    WorldClockModel model;
    WorldClockListView list(model);
    EXPECT_FALSE(list.minuteTimer().isActive());
    list.show();
    ASSERT_TRUE(list.minuteTimer().isActive());
    EXPECT_EQ(list.minuteTimer().interval(), 800);
    setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 1), Qt::UTC));
    list.tick();
    EXPECT_EQ(list.minuteTimer().interval(), 60000);
    EXPECT_TRUE(list.rows()[0]->timeText().startsWith(QStringLiteral("11:01")));
    list.hide();
    EXPECT_FALSE(list.minuteTimer().isActive());
}

TEST_F(WorldClockPanelsTest, ThePanelTogglesAndItsFooterOpensTheSettingsPage)
{
    WorldClockModel model;
    auto& controller = WorldClockPanelController::shared();
    controller.configure(&model);
    controller.makeContent = [&model](QObject*) { return new WorldClockListView(model); };
    controller.toggleCentered();
    ListPanel* panel = controller.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(280, 360));
    controller.toggleCentered();
    EXPECT_FALSE(panel->isVisible());
    controller.toggleCentered();
    EXPECT_EQ(controller.panel(), panel) << "the same panel, shown again";

    std::optional<SettingsTab> opened;
    bool placed = true;
    FloatingSettingsOpener::install(std::make_shared<ScriptedFloatingSettingsOpener>(
        [&](SettingsTab tab, std::optional<Platform::ScreenRect> at) {
            opened = tab;
            placed = at.has_value();
        }));
    auto* list = panel->findChild<WorldClockListView*>();
    ASSERT_TRUE(list);
    list->footer()->settingsButton()->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(opened, SettingsTab::worldClock);
    EXPECT_FALSE(placed);
    EXPECT_EQ(list->footer()->settingsButton()->toolTip(),
              QStringLiteral("Open Settings (Ctrl+Comma)"));

    controller.toggleCentered();
    list->footer()->closeButton()->click();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(WorldClockPanelsTest, ThePickerFollowsTheSearchesPhases)
{
    WorldClockModel model;
    WorldClockCityPicker picker(model, [] {});
    EXPECT_EQ(picker.size(), QSize(340, 430));
    EXPECT_EQ(picker.search().prefetchLimit(), 6);
    EXPECT_EQ(picker.statusText(),
              QStringLiteral("Type part of a city name, like “San” or “Tir”."));

    picker.field()->setText(QStringLiteral("   "));
    EXPECT_TRUE(finder->fragments.isEmpty());
    EXPECT_TRUE(picker.rows().isEmpty());
    EXPECT_EQ(picker.search().phase().kind, CitySearch::Phase::Kind::idle);

    picker.field()->setText(QStringLiteral(" Xyzzy "));
    EXPECT_TRUE(picker.isActivityShown());
    finder->answer(0, {FinderOutcome::notFound, {}, {}});
    EXPECT_FALSE(picker.isActivityShown());
    EXPECT_EQ(picker.statusText(), QStringLiteral("No matching cities found for “Xyzzy”."));

    picker.field()->setText(QStringLiteral("Tok"));
    finder->answer(1,
                   {FinderOutcome::failed, {}, QStringLiteral("the service could not be reached")});
    EXPECT_TRUE(picker.rows().isEmpty());
    EXPECT_EQ(picker.search().phase().message, QStringLiteral("the service could not be reached"));
    const auto failure = picker.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(failure.begin(), failure.end(), [](QLabel* l) {
        return l->isVisibleTo(l->window()) &&
               l->text() ==
                   QStringLiteral(
                       "City search isn't available right now: the service could not be reached");
    }));
    picker.field()->setText(QStringLiteral("Toky"));
    EXPECT_EQ(picker.search().phase().kind, CitySearch::Phase::Kind::searching);
}

TEST_F(WorldClockPanelsTest, ThePickerListsEightRowsAndMovesItsHighlightWithoutWrapping)
{
    WorldClockModel model;
    WorldClockCityPicker picker(model, [] {});
    EXPECT_FALSE(press(picker.field(), Qt::Key_Down)) << "no rows: the key is the field's";
    picker.field()->setText(QStringLiteral("S"));
    QList<PlaceCompletion> nine;
    for (int i = 0; i < 9; ++i)
        nine << completion(QStringLiteral("S%1").arg(i), QStringLiteral("Land"));
    finder->answer(0, {FinderOutcome::found, nine, {}});
    ASSERT_EQ(picker.rowWidgets().size(), 8);
    EXPECT_EQ(picker.highlighted(), 0);
    EXPECT_TRUE(press(picker.field(), Qt::Key_Up));
    EXPECT_EQ(picker.highlighted(), 0);
    for (int i = 0; i < 10; ++i)
        picker.move(1);
    EXPECT_EQ(picker.highlighted(), 7);
    EXPECT_EQ(picker.rowWidgets()[0]->detailText(), QStringLiteral("Land"));
    EXPECT_EQ(picker.rowWidgets()[0]->timeZoneText(), QStringLiteral("Time zone…"));
    EXPECT_FALSE(picker.rowWidgets()[0]->showsAdded());
}

TEST_F(WorldClockPanelsTest, ReturnAddsTheFirstRowOnceAndReportsDone)
{
    writeZones({zone("Europe/Oslo", "Oslo")});
    WorldClockModel model;
    int done = 0;
    WorldClockCityPicker picker(model, [&] { ++done; });
    press(picker.field(), Qt::Key_Return);
    EXPECT_TRUE(finder->lookups.isEmpty()) << "no rows, nothing to add";

    picker.field()->setText(QStringLiteral("Tok"));
    finder->answer(0, {FinderOutcome::found,
                       {completion("Tokyo", "Japan"), completion("Tokushima", "Japan")},
                       {}});
    press(picker.field(), Qt::Key_Return);
    EXPECT_TRUE(picker.isAdding());
    EXPECT_FALSE(picker.isListEnabled());
    // A second choice while the first runs is ignored.
    picker.pick(picker.rows()[1]);
    EXPECT_EQ(finder->lookups, QStringList{"completion:Tokyo"});
    finder->answerLookup(0, tokyoLookup);
    EXPECT_FALSE(picker.isAdding());
    EXPECT_EQ(done, 1);
    ASSERT_EQ(model.zones().size(), 2);
    EXPECT_EQ(model.zones().last().label, QStringLiteral("Tokyo"));
    EXPECT_EQ(model.zones().last().detail, QStringLiteral("Japan"));
}

TEST_F(WorldClockPanelsTest, AResolvedCityThatIsShownSaysAddedAndIsRefused)
{
    writeZones({zone("Asia/Tokyo", "Tokyo")});
    WorldClockModel model;
    int done = 0;
    WorldClockCityPicker picker(model, [&] { ++done; });
    picker.field()->setText(QStringLiteral("Tok"));
    finder->answer(0, {FinderOutcome::found, {completion("Tokyo", "Japan")}, {}});
    picker.search().prefetchTick();
    finder->answerLookup(0, tokyoLookup);
    ASSERT_EQ(picker.rowWidgets().size(), 1);
    EXPECT_TRUE(picker.rowWidgets()[0]->showsAdded());
    EXPECT_EQ(picker.rowWidgets()[0]->timeZoneText(),
              QStringLiteral("Japan Standard Time · GMT+9"));

    picker.chooseHighlighted();
    EXPECT_EQ(picker.message(), QStringLiteral("Tokyo, Japan is already in World Clock."));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(model.zones().size(), 1);
    EXPECT_EQ(finder->lookups.size(), 1) << "the kept resolution is used";
}

TEST_F(WorldClockPanelsTest, AFailedOrZonelessLookupLeavesThePickerOpenWithWhy)
{
    WorldClockModel model;
    int done = 0;
    WorldClockCityPicker picker(model, [&] { ++done; });
    picker.field()->setText(QStringLiteral("At"));
    finder->answer(0, {FinderOutcome::found, {completion("Atlantis", "Sea")}, {}});
    picker.chooseHighlighted();
    finder->answerLookup(0, {FinderOutcome::failed, {}, QStringLiteral("the request timed out")});
    EXPECT_EQ(picker.message(),
              QStringLiteral("Couldn't look up Atlantis, Sea: the request timed out"));

    picker.chooseHighlighted();
    finder->answerLookup(1, {FinderOutcome::found, {{1, 2, std::nullopt, std::nullopt}}, {}});
    EXPECT_EQ(picker.message(), QStringLiteral("Couldn't get a time zone for Atlantis, Sea."));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(picker.isAdding());
    EXPECT_EQ(picker.rows().size(), 1) << "the rows stay for another try";
}

TEST_F(WorldClockPanelsTest, TheSettingsPageListsTheClocksWithTheirMoves)
{
    struct Case {
        int zones;
        QList<std::pair<bool, bool>> moves; // up, down enabled per row
    };
    const Case cases[] = {
        {0, {}},
        {1, {{false, false}}},
        {3, {{false, true}, {true, true}, {true, false}}},
    };
    const QList<Zone> all{zone("Asia/Tokyo", "Tokyo"), zone("Europe/Oslo", "Oslo"),
                          zone("America/Lima", "Lima")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zones);
        writeZones(all.mid(0, c.zones));
        WorldClockModel model;
        WorldClockSettings page(model, nullptr, {});
        ASSERT_EQ(page.zoneRows().size(), c.zones);
        EXPECT_EQ(page.sections().size(), 2) << "no floating section outside the full runs";
        for (int i = 0; i < c.zones; ++i) {
            EXPECT_EQ(page.zoneRows()[i].moveUp->isEnabled(), c.moves[i].first);
            EXPECT_EQ(page.zoneRows()[i].moveDown->isEnabled(), c.moves[i].second);
            EXPECT_TRUE(page.zoneRows()[i].remove->isEnabled());
        }
    }
}

TEST_F(WorldClockPanelsTest, TheSettingsControlsWriteTheModel)
{
    writeZones({zone("Asia/Tokyo", "Tokyo"), zone("Europe/Oslo", "Oslo"),
                Zone(QStringLiteral("America/Chicago"), QStringLiteral("Springfield"), 39.8, -89.6,
                     QStringLiteral("Illinois, United States"))});
    WorldClockModel model;
    int visibilityUpdates = 0;
    auto* section = new QWidget;
    WorldClockSettings page(model, section, [&] { ++visibilityUpdates; });
    EXPECT_EQ(page.sections().size(), 3);
    EXPECT_EQ(page.sections()[1], section);
    EXPECT_EQ(visibilityUpdates, 0) << "showing the page alone updates nothing";
    ASSERT_TRUE(page.zoneRows()[2].detail);
    EXPECT_EQ(page.zoneRows()[2].detail->text(), QStringLiteral("Illinois, United States"));
    EXPECT_EQ(page.zoneRows()[2].identifier->text(), QStringLiteral("America/Chicago"));

    page.enableToggle()->click();
    EXPECT_FALSE(model.isEnabled());
    page.enableToggle()->click();
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(visibilityUpdates, 2);
    page.hourToggle()->click();
    EXPECT_TRUE(model.uses24HourTime());

    page.zoneRows()[1].moveUp->click();
    EXPECT_EQ(labels(model.zones()), (QStringList{"Oslo", "Tokyo", "Springfield"}));
    page.zoneRows()[1].moveDown->click();
    EXPECT_EQ(labels(model.zones()), (QStringList{"Oslo", "Springfield", "Tokyo"}));
    page.zoneRows()[0].remove->click();
    EXPECT_EQ(labels(model.zones()), (QStringList{"Springfield", "Tokyo"}));
    EXPECT_EQ(page.zoneRows().size(), 2);
}

TEST_F(WorldClockPanelsTest, AddingThroughThePopoverClosesItAndAppendsTheRow)
{
    writeZones({zone("Europe/Oslo", "Oslo")});
    WorldClockModel model;
    WorldClockSettings page(model, nullptr, {});
    page.show();
    page.addButton()->click();
    ASSERT_TRUE(page.isShowingAdd());
    WorldClockCityPicker* picker = page.picker();
    ASSERT_TRUE(picker);
    picker->field()->setText(QStringLiteral("Tok"));
    finder->answer(0, {FinderOutcome::found, {completion("Tokyo", "Japan")}, {}});
    picker->chooseHighlighted();
    finder->answerLookup(0, {FinderOutcome::failed, {}, QStringLiteral("the request timed out")});
    EXPECT_TRUE(page.isShowingAdd()) << "a refused add leaves the popover open";
    EXPECT_TRUE(picker->message());

    picker->chooseHighlighted();
    finder->answerLookup(1, tokyoLookup);
    EXPECT_FALSE(page.isShowingAdd());
    ASSERT_EQ(page.zoneRows().size(), 2);
    EXPECT_EQ(page.zoneRows().last().label->text(), QStringLiteral("Tokyo"));

    // Each opening starts afresh.
    page.addButton()->click();
    ASSERT_TRUE(page.picker());
    EXPECT_TRUE(page.picker()->field()->text().isEmpty());
}

TEST_F(WorldClockPanelsTest, ThePopoverStaysOnTheScreenWhereverTheButtonIs)
{
    writeZones({zone("Europe/Oslo", "Oslo")});
    WorldClockModel model;
    WorldClockSettings page(model, nullptr, {});
    const QRect room = page.screen()->availableGeometry();
    page.show();
    struct Case {
        const char* where;
        QPoint pageAt;
    };
    for (const Case& c :
         {Case{"near the top", room.topLeft()},
          Case{"near the bottom", QPoint(room.left(), room.bottom() - page.height() + 1)}}) {
        SCOPED_TRACE(c.where);
        page.move(c.pageAt);
        if (page.isShowingAdd())
            page.setShowingAdd(false);
        page.addButton()->click();
        ASSERT_TRUE(page.popover());
        const QRect popover = page.popover()->frameGeometry();
        EXPECT_TRUE(room.contains(popover)) << popover.x() << "," << popover.y() << " "
                                            << popover.width() << "x" << popover.height();
        const QRect button(page.addButton()->mapToGlobal(QPoint(0, 0)), page.addButton()->size());
        EXPECT_FALSE(popover.intersects(button)) << "it never covers the button that opened it";
    }
}
