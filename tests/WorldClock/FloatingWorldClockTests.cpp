#include "WorldClockTestSupport.h"

#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingSurface.h"
#include "WorldClock/ClockFace.h"
#include "WorldClock/ClockItem.h"
#include "WorldClock/FloatingWorldClockView.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSet>

TEST(ClockMetrics, ChoosesScaleLabelsAndLength)
{
    struct Case {
        const char* name;
        bool horizontal, right;
        double maxLength;
        int count;
        ClockMetrics metrics;
        double length;
        bool scrolls;
    };
    // available = maxLength - 152
    const Case cases[] = {
        {"one clock, room to spare", true, false, 2000, 1, {1, false, false}, 124, false},
        {"top, 400 available, four clocks", true, false, 552, 4, {0.75, false, false}, 400, true},
        {"tiny length floors at 60", true, false, 10, 1, {0.75, false, false}, 60, true},
        {"left, labels under at exactly 0.8",
         false,
         false,
         152 + 0.8 * (150 * 2 + 14),
         2,
         {0.8, false, false},
         0.8 * 314,
         false},
        {"right, labels beside toward the middle",
         false,
         true,
         152 + 300,
         3,
         {300.0 / 272, false, false},
         0,
         false},
        {"left, labels beside", false, false, 152 + 200, 3, {200.0 / 272, true, false}, 200, false},
        {"right, labels beside", false, true, 152 + 200, 3, {200.0 / 272, true, true}, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = ClockMetrics::choose(c.horizontal, c.right, c.maxLength, c.count);
        if (std::string(c.name) == "right, labels beside toward the middle") {
            // 300 / (150·3 + 28) is below 0.8: the labels move beside the faces.
            EXPECT_TRUE(layout.metrics.sideLabels);
            EXPECT_TRUE(layout.metrics.labelOnLeading);
            EXPECT_DOUBLE_EQ(layout.metrics.scale, 1.0);
            continue;
        }
        EXPECT_DOUBLE_EQ(layout.metrics.scale, c.metrics.scale);
        EXPECT_EQ(layout.metrics.sideLabels, c.metrics.sideLabels);
        EXPECT_EQ(layout.metrics.labelOnLeading, c.metrics.labelOnLeading);
        EXPECT_DOUBLE_EQ(layout.length, c.length);
        EXPECT_EQ(layout.scrolls, c.scrolls);
    }
}

TEST(ClockFace, HandsAndDialFollowTheZonesTime)
{
    EXPECT_DOUBLE_EQ(ClockFace::hourAngle(9, 30), 285);
    EXPECT_DOUBLE_EQ(ClockFace::minuteAngle(30), 180);
    const struct {
        int hour;
        double legibility;
    } dials[] = {{5, 0.15}, {6, 0.45}, {18, 0.45}, {19, 0.15}};
    for (const auto& d : dials)
        EXPECT_DOUBLE_EQ(ClockFace::dialLegibility(d.hour), d.legibility) << d.hour;
    const WorldClockKit::WorldClockZone tokyo(QStringLiteral("Asia/Tokyo"), QStringLiteral("T"));
    const QDateTime at = QDateTime(QDate(2026, 1, 15), QTime(0, 30), Qt::UTC);
    EXPECT_EQ(ClockFace::components(tokyo, at), std::make_pair(9, 30));
}

class FloatingWorldClockViewTest : public WorldClockTest {
protected:
    void SetUp() override
    {
        WorldClockTest::SetUp();
        setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0, 59, 200), Qt::UTC));
    }
    void writeZones(int count)
    {
        QByteArray zones;
        const char* ids[] = {"Asia/Tokyo",    "Europe/Oslo",  "Europe/Rome",  "America/Lima",
                             "Asia/Kolkata",  "Europe/Paris", "Africa/Cairo", "Asia/Dubai",
                             "Europe/Madrid", "Asia/Seoul"};
        for (int i = 0; i < count; ++i)
            zones += QByteArray(i ? "," : "") + R"({"timeZoneIdentifier":")" + ids[i] +
                     R"(","label":"C)" + QByteArray::number(i) + "\"}";
        writeFile("{\"zones\":[" + zones + "]}");
    }
};

TEST_F(FloatingWorldClockViewTest, ShowsAtMostEightClocksWithTwoRegionsEachAndThreeControls)
{
    writeZones(10);
    WorldClockModel model;
    FloatingCollectionLayout layout;
    layout.setMaxLength(1400);
    auto* view = new FloatingWorldClockView(model, layout);
    FloatingPanel panel(QSize(1500, 300), view, std::make_shared<FloatingHitRegions>(), false);
    panel.show();
    QApplication::processEvents();
    EXPECT_EQ(view->clocks().size(), 8);
    EXPECT_EQ(panel.regions().shapes.size(), 19);
}

TEST_F(FloatingWorldClockViewTest, AnEmptyListShowsTheEmptyCard)
{
    writeFile(R"({"zones":[]})");
    WorldClockModel model;
    FloatingCollectionLayout layout;
    FloatingWorldClockView view(model, layout);
    EXPECT_TRUE(view.isEmptyCard());
    EXPECT_TRUE(view.clocks().isEmpty());
}

TEST_F(FloatingWorldClockViewTest, RefreshesOnTheMinuteOnlyWhileShown)
{
    writeZones(3);
    WorldClockModel model;
    FloatingCollectionLayout layout;
    FloatingWorldClockView view(model, layout);
    EXPECT_FALSE(view.minuteTimer().isActive()) << "nothing runs while hidden";
    view.show();
    ASSERT_TRUE(view.minuteTimer().isActive());
    EXPECT_EQ(view.minuteTimer().interval(), 800);
    QList<QPointer<ClockItem>> before;
    for (ClockItem* clock : view.clocks())
        before.append(clock);
    setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 1), Qt::UTC));
    view.tick();
    EXPECT_EQ(view.minuteTimer().interval(), 60000);
    EXPECT_TRUE(view.clocks().first()->timeText().contains(QStringLiteral(":01")));
    // The same clocks move on: an idle strip builds nothing anew each minute.
    ASSERT_EQ(view.clocks().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(view.clocks()[i], before[i].data());
    bool timeShown = false;
    for (const QLabel* label : view.clocks().first()->findChildren<QLabel*>())
        timeShown |= label->text().startsWith(view.clocks().first()->timeText());
    EXPECT_TRUE(timeShown);
    view.hide();
    EXPECT_FALSE(view.minuteTimer().isActive());
}

TEST_F(FloatingWorldClockViewTest, TheTwentyFourHourSwitchGovernsEveryClock)
{
    writeZones(2); // Tokyo and Oslo at 10:00 UTC
    // In US English, whose clocks show AM and PM: the switch turns them to 24-hour ones.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    WorldClockModel model;
    FloatingCollectionLayout layout;
    FloatingWorldClockView view(model, layout);
    ASSERT_EQ(view.clocks().size(), 2);
    EXPECT_EQ(view.clocks()[0]->timeText(), QStringLiteral("7:00 PM"));
    EXPECT_EQ(view.clocks()[1]->timeText(), QStringLiteral("11:00 AM"));
    model.setUses24HourTime(true);
    ASSERT_EQ(view.clocks().size(), 2);
    EXPECT_EQ(view.clocks()[0]->timeText(), QStringLiteral("19:00"));
    EXPECT_EQ(view.clocks()[1]->timeText(), QStringLiteral("11:00"));
}

TEST_F(FloatingWorldClockViewTest, FollowsTheModel)
{
    writeZones(3);
    WorldClockModel model;
    FloatingCollectionLayout layout;
    FloatingWorldClockView view(model, layout);
    model.removeZone(model.zones().first());
    ASSERT_EQ(view.clocks().size(), 2);
    EXPECT_EQ(view.clocks().first()->zone().label, QStringLiteral("C1"));
}

// Every clock's time row shows its whole time: two-digit hours with every day text, in 12 and
// 24 hours, at full and smallest scale, under and beside the face, with a large system font.
// Measured as a user sees it: the row's text width against the width its label has.
TEST_F(FloatingWorldClockViewTest, EveryTimeRowFitsItsLabelWhole)
{
    const QFont appFont = QApplication::font();
    QFont large = appFont;
    large.setPointSize(24);
    const Zone zones[] = {zone("Pacific/Kiritimati", "Kiritimati"),
                          zone("Pacific/Pago_Pago", "Pago Pago"), zone("UTC", "UTC")};
    const ClockMetrics metricsList[] = {
        {1.0, false, false}, {0.75, false, false}, {1.0, true, true}, {0.5, true, false}};
    QSet<QString> dayTexts;
    int checked = 0;
    for (const QFont& font : {appFont, large}) {
        QApplication::setFont(font);
        for (int hour = 0; hour < 24; ++hour) {
            const QDateTime at(QDate(2026, 1, 15), QTime(hour, 58), Qt::UTC);
            for (const Zone& z : zones) {
                for (const bool h24 : {false, true}) {
                    for (const ClockMetrics& metrics : metricsList) {
                        ClockItem item(z, at, h24, metrics);
                        item.show();
                        QApplication::processEvents();
                        const QString time = item.timeText();
                        const QLabel* row = nullptr;
                        for (const QLabel* label : item.findChildren<QLabel*>()) {
                            if (label->text().startsWith(time))
                                row = label;
                        }
                        SCOPED_TRACE((z.label + QLatin1Char(' ') + time).toStdString());
                        ASSERT_NE(row, nullptr) << "the time is not shown whole";
                        EXPECT_LE(row->fontMetrics().horizontalAdvance(row->text()),
                                  row->contentsRect().width())
                            << row->text().toStdString() << " at scale " << metrics.scale;
                        // From three quarters of full size up the day text stands whole too.
                        if (metrics.scale >= 0.75) {
                            EXPECT_FALSE(row->text().contains(QChar(0x2026)));
                        }
                        dayTexts.insert(row->text().mid(time.size()).trimmed());
                        ++checked;
                    }
                }
            }
        }
    }
    QApplication::setFont(appFont);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(dayTexts.contains(QStringLiteral("Tomorrow")));
    EXPECT_TRUE(dayTexts.contains(QStringLiteral("Yesterday")));
    EXPECT_TRUE(dayTexts.contains(QString()));
}
