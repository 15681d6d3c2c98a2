#include "Floating/Panels/FloatingHitRegion.h"
#include "KavoListKit/TextReplacement.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "Support/SimPlatform.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Platform::ScreenRect;
using Limit = ClipboardHistoryLimit;

TEST(SuiteProbes, RichTextScansSeeEachStyleOnceAnyRunCarriesIt)
{
    Platform::TextAttributes bold;
    bold.bold = true;
    Platform::TextAttributes red;
    red.italic = true;
    red.foreground = QColor(255, 30, 30);
    Platform::TextAttributes black;
    black.foreground = QColor(10, 10, 10);
    Platform::TextAttributes orange;
    orange.foreground = QColor(255, 140, 0); // green 0.55: not red

    Platform::AttributedText report(QStringLiteral("Quarterly\n"), bold);
    report.append(QStringLiteral("Revenue is "), black);
    report.append(QStringLiteral("up 12%"), red);
    const auto style = SuiteProbes::scanStyles(report);
    EXPECT_TRUE(style.bold && style.italic && style.red);

    const auto plainStyle = SuiteProbes::scanStyles(Platform::AttributedText(QStringLiteral("x")));
    EXPECT_FALSE(plainStyle.bold || plainStyle.italic || plainStyle.red)
        << "no fonts or colours: nothing seen";
    EXPECT_FALSE(
        SuiteProbes::scanStyles(Platform::AttributedText(QStringLiteral("x"), orange)).red);

    const QColor label(12, 12, 12);
    auto colours = SuiteProbes::scanForegrounds(report, label);
    EXPECT_TRUE(colours.black && colours.red);
    Platform::TextAttributes labelColoured;
    labelColoured.foreground = label;
    colours = SuiteProbes::scanForegrounds(
        Platform::AttributedText(QStringLiteral("x"), labelColoured), label);
    EXPECT_FALSE(colours.black) << "the label colour never counts as black, however dark";
}

TEST(SuiteProbes, HistoryLimitsPickByCountAndNoneForNothing)
{
    struct Case {
        QList<Limit> limits;
        std::optional<Limit> largest;
        std::optional<Limit> smallest;
    };
    const Case cases[] = {
        {{Limit::fifty, Limit::ten, Limit::oneHundred}, Limit::oneHundred, Limit::ten},
        {{Limit::oneHundred, Limit::fifty, Limit::twenty, Limit::ten},
         Limit::oneHundred,
         Limit::ten},
        {{Limit::twenty}, Limit::twenty, Limit::twenty},
        {{}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limits.size());
        EXPECT_EQ(SuiteProbes::largestLimit(c.limits), c.largest);
        EXPECT_EQ(SuiteProbes::smallestLimit(c.limits), c.smallest);
    }
}

TEST(SuiteProbes, PlacesAndGapsCompareEdgesAndCentres)
{
    const ScreenRect reference{100, 500, 200, 100}; // top 600, centre 200
    struct Case {
        ScreenRect frame;
        std::optional<ScreenRect> reference;
        bool same;
    };
    const Case cases[] = {
        {{101, 501.5, 200, 100}, reference, true},
        {{102, 500, 200, 100}, reference, false}, // centre 2 pt away
        {{100, 502, 200, 100}, reference, false}, // top 2 pt away
        {{-1, -1, 2, 1.5}, std::nullopt, true},   // absent: top 0, centre 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.description().toStdString());
        EXPECT_EQ(SuiteProbes::samePlace(c.frame, c.reference), c.same);
    }
    EXPECT_EQ(SuiteProbes::gaps({{0, 0, 10, 10}, {14, 0, 10, 10}, {30, 0, 5, 5}}),
              (QList<double>{4, 6}));
    EXPECT_TRUE(SuiteProbes::gaps({{0, 0, 10, 10}}).isEmpty());
}

TEST(SuiteProbes, TheNearestIconTakesTheFirstOfEqualsAndZeroForAMissingCentre)
{
    const QHash<int, double> centres{{4, 40}, {5, 80}, {6, 120}};
    struct Case {
        QList<int> row;
        double x;
        std::optional<int> nearest;
    };
    const Case cases[] = {
        {{4, 5, 6}, 95, 5}, {{4, 5, 6}, 60, 4},     {{4, 5, 6}, 500, 6},
        {{9, 4}, 10, 9},    {{}, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(SuiteProbes::nearestIcon(c.row, centres, c.x), c.nearest);
    }
}

TEST(SuiteProbes, RecordersCountersAndTextsReportWhatTheyWereHanded)
{
    QList<MenuBarItemID> recorded;
    EXPECT_EQ(SuiteProbes::lastItemText(recorded), QStringLiteral("nothing"));
    const auto record = SuiteProbes::recorder(recorded);
    record({QStringLiteral("a"), QStringLiteral("b")});
    record({QStringLiteral("org.example"), QStringLiteral("Item")});
    EXPECT_EQ(recorded.size(), 2);
    EXPECT_EQ(SuiteProbes::lastItemText(recorded), recorded.last().printed());

    int taps = 0;
    const auto tap = SuiteProbes::counter(taps);
    tap();
    tap();
    EXPECT_EQ(taps, 2);
    bool done = false;
    SuiteProbes::completion(done)(0);
    EXPECT_TRUE(done);

    EXPECT_EQ(SuiteProbes::hex(QByteArray::fromHex("00ff0a7f")), QStringLiteral("00ff0a7f"));
    const std::map<int, QList<QString>> lists{{2, {QStringLiteral("c")}},
                                              {1, {QStringLiteral("a"), QStringLiteral("b")}}};
    EXPECT_EQ(SuiteProbes::allValues(lists),
              (QList<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    const QList<int> held{10, 11, 12};
    EXPECT_EQ(SuiteProbes::selectedPositions(held, QSet<int>{}), QString());
    EXPECT_EQ(SuiteProbes::selectedPositions(held, QSet<int>{12, 10}), QStringLiteral("0,2"));
    EXPECT_TRUE(SuiteProbes::selected(held, QSet<int>{10, 12}, {2, 0}));
    EXPECT_FALSE(SuiteProbes::selected(held, QSet<int>{10, 12}, {0}));
    EXPECT_FALSE(SuiteProbes::selected(held, QSet<int>{}, {3}));

    TextReplacement item;
    EXPECT_FALSE(SuiteProbes::isRich(item));
    item.richTextData = QByteArray("{\\rtf1}");
    EXPECT_TRUE(SuiteProbes::isRich(item));
    const auto fixture =
        SuiteProbes::fixtureItem(QStringLiteral("org.example.app"), QStringLiteral("App"),
                                 QStringLiteral("icon"), [](const QString&) { return QImage(); });
    EXPECT_EQ(fixture.itemID,
              (MenuBarItemID{QStringLiteral("org.example.app"), QStringLiteral("icon")}));
    EXPECT_EQ(fixture.pid, -1);
    EXPECT_TRUE(fixture.frame.isNull());
}

TEST(SuiteProbes, TheFixtureIconIsACircleAndThreeBarsFromTheBottomLeft)
{
    QImage image(112, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    SuiteProbes::drawFixtureMenuBarIcon(image);
    const auto opaque = [&image](int x, int yFromBottom) {
        return qAlpha(image.pixel(x, image.height() - 1 - yFromBottom)) == 255;
    };
    EXPECT_TRUE(opaque(20, 22)) << "the circle's middle";
    EXPECT_TRUE(opaque(52, 12));
    EXPECT_TRUE(opaque(100, 32));
    EXPECT_FALSE(opaque(38, 22)) << "between the circle and the first bar";
    EXPECT_FALSE(opaque(52, 40)) << "above the bars";
    EXPECT_EQ(qRed(image.pixel(52, image.height() - 1 - 12)), 26);
}

TEST(SuiteProbes, TheClipboardsTopIsItsInsetFrameCutTo450PointsFromTheTop)
{
    const ScreenRect visible{0, 0, 1440, 876};
    struct Case {
        const char* what;
        std::optional<ScreenRect> panel;
        ScreenRect top;
    };
    const Case cases[] = {
        {"a tall panel keeps its top 450 pt", ScreenRect{100, 100, 400, 700}, {112, 338, 376, 450}},
        {"474 pt tall: the whole inset frame",
         ScreenRect{100, 100, 400, 474},
         {112, 112, 376, 450}},
        {"a short panel: the whole inset frame",
         ScreenRect{100, 100, 400, 300},
         {112, 112, 376, 276}},
        {"cut by the visible frame", ScreenRect{-100, 500, 400, 600}, {0, 512, 288, 364}},
        {"no panel", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SuiteProbes::clipTop(c.panel, visible), c.top);
    }
    EXPECT_EQ(SuiteProbes::rowPoint(ScreenRect{10, 20, 30, 40}), (Platform::ScreenPoint{25, 40}));
    EXPECT_EQ(SuiteProbes::rowPoint(std::nullopt), std::nullopt);
}

TEST(SuiteProbes, TheFirstScrollViewIsTheFirstWithContentAndAVerticalBar)
{
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* outer = new QScrollArea; // no vertical bar: passed over, its inside searched
    outer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inside = new QWidget;
    auto* insideLayout = new QVBoxLayout(inside);
    auto* empty = new QScrollArea; // no content
    auto* nested = new QScrollArea;
    nested->setWidget(new QLabel(QStringLiteral("page")));
    insideLayout->addWidget(empty);
    insideLayout->addWidget(nested);
    outer->setWidget(inside);
    auto* later = new QScrollArea;
    later->setWidget(new QLabel(QStringLiteral("later")));
    layout->addWidget(outer);
    layout->addWidget(later);
    EXPECT_EQ(SuiteProbes::firstScrollView(&root), nested);
    EXPECT_EQ(SuiteProbes::firstScrollView(later), later);
    EXPECT_EQ(SuiteProbes::firstScrollView(nullptr), nullptr);
}

TEST(CheckUtilities, HelpTextsTakeTheDescriptionEvenEmptyAndTheLaterOfTwoLabels)
{
    using CheckUtilities::AxNode;
    const auto node = [](std::optional<QString> description, std::optional<QString> title,
                         std::optional<QString> help, QList<AxNode> children = {}) {
        return AxNode{std::move(description), std::move(title), std::move(help),
                      std::move(children)};
    };
    const QList<AxNode> windows{
        node(QStringLiteral("Window"), std::nullopt, std::nullopt,
             {node(QString(), QStringLiteral("Title"),
                   QStringLiteral("hidden by the empty description")),
              node(QStringLiteral("Timer"), std::nullopt, QStringLiteral("first")),
              node(std::nullopt, QStringLiteral("Shelf"), QStringLiteral("from the title")),
              node(QStringLiteral("Empty help"), std::nullopt, QString(),
                   {node(QStringLiteral("Child"), std::nullopt, QStringLiteral("still walked"))}),
              node(QStringLiteral("Timer"), std::nullopt, QStringLiteral("second"))}),
    };
    const auto map = CheckUtilities::helps(windows);
    EXPECT_EQ(map,
              (CheckUtilities::HelpMap{{QStringLiteral("Timer"), QStringLiteral("second")},
                                       {QStringLiteral("Shelf"), QStringLiteral("from the title")},
                                       {QStringLiteral("Child"), QStringLiteral("still walked")}}));
    EXPECT_TRUE(CheckUtilities::helps({}).isEmpty());

    // Thirty levels are read, the thirty-first is not.
    AxNode deep = node(QStringLiteral("deep"), std::nullopt, QStringLiteral("help"));
    for (int i = 0; i < 30; ++i)
        deep = node(std::nullopt, std::nullopt, std::nullopt, {deep});
    EXPECT_TRUE(CheckUtilities::helps({deep}).isEmpty());
    deep = deep.children.first();
    EXPECT_EQ(CheckUtilities::helps({deep}).size(), 1);
}

TEST(CheckUtilities, FiltersKeepWhatTheirTestsSay)
{
    const std::map<QString, std::map<QString, QRectF>> recorded{
        {QStringLiteral("wc.seg.1"),
         {{QStringLiteral("a"), QRectF(0, 0, 11.9, 5)},
          {QStringLiteral("b"), QRectF(0, 0, 12, 5)}}},
        {QStringLiteral("wc.hour.1"), {{QStringLiteral("c"), QRectF(0, 0, 3, 5)}}},
    };
    EXPECT_EQ(CheckUtilities::narrowerThan(recorded, QStringLiteral("wc.seg."), 12),
              (QList<QRectF>{QRectF(0, 0, 11.9, 5)}));

    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0), QTimeZone::utc());
    EXPECT_FALSE(CheckUtilities::olderThanTwoDays(now.addSecs(-172800), now)) << "strictly earlier";
    EXPECT_TRUE(CheckUtilities::olderThanTwoDays(now.addSecs(-172801), now));

    const auto lacking = CheckUtilities::framesLackingPictures(
        {QStringLiteral("ok"), QStringLiteral("unlisted"), QStringLiteral("no-dark")},
        [](const QString& name) { return name != QStringLiteral("unlisted"); },
        [](const QString& name, bool dark) {
            return !(dark && name == QStringLiteral("no-dark"));
        });
    EXPECT_EQ(lacking, (QStringList{QStringLiteral("unlisted"), QStringLiteral("no-dark")}));

    const QJsonObject defaults{{QStringLiteral("NSWindow Frame x"), 1},
                               {QStringLiteral("floatingTools.timer.lastOrigin"), 2},
                               {QStringLiteral("onboarding.welcome.status"), 3},
                               {QStringLiteral("clipboard.enabled"), true}};
    EXPECT_EQ(CheckUtilities::snapshotEntries(defaults),
              (QJsonObject{{QStringLiteral("clipboard.enabled"), true}}));
    EXPECT_EQ(CheckUtilities::kept<int>({1, 2, 3, 4}, [](const int& v) { return v % 2 == 0; }),
              (QList<int>{2, 4}));
}

TEST(CheckUtilities, DetailTextsUseTheFixedForms)
{
    struct Case {
        QString text;
        const char* expected;
    };
    const Case cases[] = {
        {CheckUtilities::decimal(412), "412.0"},
        {CheckUtilities::decimal(0.1), "0.1"},
        {CheckUtilities::listForm(QStringList{}), "[]"},
        {CheckUtilities::listForm(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
         R"(["a", "b"])"},
        {CheckUtilities::listForm(QList<int>{1, 3}), "[1, 3]"},
        {CheckUtilities::rectForm(QRectF(1, 2.5, 30, 4)), "(1.0, 2.5, 30.0, 4.0)"},
        {CheckUtilities::frames({{0, 0, 10, 5}, {1, 2, 3, 4}}),
         "{{0, 0}, {10, 5}} {{1, 2}, {3, 4}}"},
        {CheckUtilities::shownHint(std::nullopt), "none"},
        {CheckUtilities::shownHint(QStringLiteral("Timer")), "Timer"},
        {CheckUtilities::shareAndDock({}, {QStringLiteral("Text")}), R"(share: [] dock: ["Text"])"},
        {CheckUtilities::dockEmpty(true), "dock empty: true"},
        {CheckUtilities::rectPair(QRectF(0, 0, 1, 1), QStringLiteral(" in "), QRectF(0, 0, 2, 2)),
         "(0.0, 0.0, 1.0, 1.0) in (0.0, 0.0, 2.0, 2.0)"},
        {CheckUtilities::maxXVersus(QRectF(10, 0, 5, 1), 16), "15.0 vs 16.0"},
        {CheckUtilities::rectIn(QRectF(0, 0, 1, 1), 300), "(0.0, 0.0, 1.0, 1.0) in 300.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

TEST(CheckUtilities, AnEventLineGivesItsLengthAndUnpaddedStart)
{
    const QTimeZone berlin("Europe/Berlin");
    const CalendarKit::CalendarEvent event{
        .id = QStringLiteral("abc.def"),
        .start = QDateTime(QDate(2026, 3, 2), QTime(9, 5), berlin),
        .end = QDateTime(QDate(2026, 3, 2), QTime(10, 35, 59), berlin)};
    EXPECT_EQ(CheckUtilities::eventLine(event, berlin),
              QStringLiteral("90min start 9:5 idLen 7 idHasDot true"));
    EXPECT_EQ(CheckUtilities::eventLine(event, QTimeZone::utc()),
              QStringLiteral("90min start 8:5 idLen 7 idHasDot true"));
}

TEST(FloatingTestFramesTest, RemovingByPrefixForgetsOnlyThoseNames)
{
    FloatingTestFrames::resetForTesting();
    auto& all = FloatingTestFrames::instances();
    all[QStringLiteral("clipboard.card.0")][QStringLiteral("v")] = QRectF(0, 0, 1, 1);
    all[QStringLiteral("clipboard.composition")][QStringLiteral("v")] = QRectF(0, 0, 2, 2);
    all[QStringLiteral("Clipboard.card.1")][QStringLiteral("v")] = QRectF(0, 0, 3, 3);
    FloatingTestFrames::removeAll(QStringLiteral("clipboard.card"));
    EXPECT_FALSE(FloatingTestFrames::frame(QStringLiteral("clipboard.card.0")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("clipboard.composition")));
    EXPECT_TRUE(FloatingTestFrames::frame(QStringLiteral("Clipboard.card.1"))) << "case-sensitive";
    FloatingTestFrames::removeAll(QStringLiteral("nothing"));
    EXPECT_EQ(all.size(), 2u);
    FloatingTestFrames::removeAll(QString());
    EXPECT_TRUE(all.empty());
}

TEST(CheckUtilities, OnboardingCuesNameTheFramesAndPointsTheyNeed)
{
    const auto cue = [](std::optional<QString> frame, std::optional<CueMoment> moment,
                        std::optional<QString> pointer) {
        FrameCue c;
        c.frame = std::move(frame);
        c.moment = std::move(moment);
        c.pointer = std::move(pointer);
        return c;
    };
    const QString a = QStringLiteral("calc-tape");
    const QString b = QStringLiteral("nav-main");
    const QList<FrameCue> cues{
        cue(a, std::nullopt, QStringLiteral("equals")),
        cue(std::nullopt, CueMoment::desktop(b, true), QStringLiteral("ignored")),
        cue(std::nullopt, CueMoment::desktop(std::nullopt, true), std::nullopt),
        cue(std::nullopt, CueMoment::devices(QStringLiteral("mac"), QStringLiteral("other")),
            std::nullopt),
        cue(b, CueMoment::expansion(2), QStringLiteral("timer")),
    };
    EXPECT_EQ(CheckUtilities::framesNeeded(cues),
              (QStringList{a, b, QStringLiteral("mac"), QStringLiteral("other"), b}));

    OnboardingFrameInfo withPoint;
    withPoint.size = QSizeF(100, 50);
    withPoint.points.emplace(QStringLiteral("equals"), QPointF(0.5, 0.5));
    OnboardingFrameInfo noPoints;
    noPoints.size = QSizeF(100, 50);
    struct Case {
        const char* name;
        std::map<QString, OnboardingFrameInfo> manifest;
        QStringList lacking;
    };
    const Case cases[] = {
        {"both recorded, the point only on one",
         {{a, withPoint}, {b, withPoint}},
         {QStringLiteral("nav-main.timer")}},
        {"a frame without points",
         {{a, withPoint}, {b, noPoints}},
         {QStringLiteral("nav-main.timer")}},
        {"no records at all",
         {},
         {QStringLiteral("calc-tape.equals"), QStringLiteral("nav-main.timer")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckUtilities::pointsLacking(cues, c.manifest), c.lacking);
    }
}

TEST(CheckUtilities, CapturedPicturesCountOnlyWhenBothFilesAreOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"nav-main-light.png", "nav-main-light.alt.png", "wc-day-dark.png"}) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("timer-ready-light.png"));
    EXPECT_EQ(
        CheckUtilities::picturesMissing(dir.path(), {QStringLiteral("nav-main-light"),
                                                     QStringLiteral("wc-day-dark"),
                                                     QStringLiteral("timer-ready-light")}),
        (QStringList{QStringLiteral("wc-day-dark.alt.png"), QStringLiteral("timer-ready-light.png"),
                     QStringLiteral("timer-ready-light.alt.png")}))
        << "a folder is not a picture, and a picture without its twin is missing one";
    EXPECT_EQ(CheckUtilities::picturesMissing(QString(), {QStringLiteral("x")}),
              (QStringList{QStringLiteral("x.png"), QStringLiteral("x.alt.png")}))
        << "without a frames folder nothing is on disk";
}

TEST(SuiteProbes, EightHoursFromAnHourFollowTheDaysOwnHoursAroundAClockChange)
{
    const QTimeZone newYork("America/New_York");
    struct Case {
        QDate day;
        int hour;
        qsizetype hours;
        std::pair<qint64, qint64> expected;
    };
    // 8 March 2026 skips 2 AM and 1 November repeats 1 AM in New York.
    const Case cases[] = {
        {{2026, 3, 5}, 9, 24, {9, 16}},   {{2026, 3, 8}, 9, 23, {8, 15}},
        {{2026, 11, 1}, 9, 25, {10, 17}}, {{2026, 3, 5}, 20, 24, {16, 23}},
        {{2026, 3, 8}, 20, 23, {15, 22}}, {{2026, 11, 1}, 22, 25, {17, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.day.toString(Qt::ISODate).toStdString() << " " << c.hour);
        const QDateTime noon(c.day, QTime(12, 0), newYork);
        const auto hours = WeatherCalendarState::slotStarts(noon, newYork, noon);
        ASSERT_EQ(hours.size(), c.hours);
        EXPECT_EQ(SuiteProbes::eightHoursFrom(hours, QDateTime(c.day, QTime(c.hour, 0), newYork)),
                  c.expected);
    }
    // An hour the day does not have shows the day from its start.
    const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), newYork);
    EXPECT_EQ(SuiteProbes::eightHoursFrom(WeatherCalendarState::slotStarts(noon, newYork, noon),
                                          noon.addDays(3)),
              (std::pair<qint64, qint64>{0, 7}));
}

namespace {
// A card that paints a wrapped line and a picture holding a text, with a label on top.
class PaintingCard final : public QWidget {
public:
    explicit PaintingCard(QWidget* parent) : QWidget(parent) { setFixedSize(112, 156); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPixmap picture(40, 20);
        picture.fill(Qt::white);
        {
            QPainter inside(&picture);
            inside.drawText(QRectF(0, 0, 40, 20), QStringLiteral("18\u00B0"));
        }
        painter.drawPixmap(0, 0, picture);
        painter.drawText(QRectF(8, 60, 60, 60), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("No forecast available"));
    }
};
} // namespace

TEST(SuiteProbes, PaintedTextsAreTheTextsAWidgetAndItsChildrenDrawInTheirOrder)
{
    QWidget window;
    auto* card = new PaintingCard(&window);
    auto* label = new QLabel(QStringLiteral("FRI"), card);
    label->move(8, 8);
    window.show();
    const QStringList texts = SuiteProbes::paintedTexts(*card);
    // The wrapped text comes line by line; the picture's text is a picture.
    EXPECT_GT(texts.size(), 2) << texts.join(u'|').toStdString();
    const QString joined = texts.join(u' ');
    EXPECT_TRUE(joined.startsWith(QStringLiteral("No forecast available"))) << joined.toStdString();
    EXPECT_TRUE(joined.endsWith(QStringLiteral("FRI"))) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral("18"))) << joined.toStdString();
    label->hide();
    EXPECT_FALSE(SuiteProbes::paintedTexts(*card).join(u' ').contains(QStringLiteral("FRI")));
}

class RecordedWidgetTest : public SimPlatformTest {};

TEST_F(RecordedWidgetTest, TheRecordedWidgetIsTheShownOneUnderThatName)
{
    QWidget window;
    auto* hidden = new QWidget(&window);
    auto* shown = new QWidget(&window);
    auto* other = new QWidget(&window);
    floatingTestFrame(hidden, QStringLiteral("wc.day.-1"));
    floatingTestFrame(shown, QStringLiteral("wc.day.-1"));
    floatingTestFrame(other, QStringLiteral("wc.day.0"));
    window.show();
    hidden->hide();
    EXPECT_EQ(SuiteProbes::recordedWidget(&window, QStringLiteral("wc.day.-1")), shown);
    EXPECT_EQ(SuiteProbes::recordedWidget(&window, QStringLiteral("wc.day.0")), other);
    EXPECT_EQ(SuiteProbes::recordedWidget(&window, QStringLiteral("wc.day.1")), nullptr);
    EXPECT_EQ(SuiteProbes::recordedWidget(nullptr, QStringLiteral("wc.day.0")), nullptr);
    FloatingTestFrames::resetForTesting();
}
