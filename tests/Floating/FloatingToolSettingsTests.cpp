#include "Floating/Look/StoredColor.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include "Support/SimPlatform.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Platform::ScreenPoint;
using Choice = FloatingToolSettings::PositionChoice;

class FloatingToolSettingsTest : public SimPlatformTest {
protected:
    void TearDown() override
    {
        ThemeStore::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }
    Platform::sim::MemoryUserDefaults& defaults() { return sim.defaults->standardSuite; }
    std::optional<QJsonValue> stored(const QString& key) { return defaults().value(key); }
    void store(const QString& key, const QJsonValue& value)
    {
        defaults().values.insert(key, value);
    }
};

int maskOf(bool (*predicate)(FloatingToolID))
{
    int mask = 0;
    for (auto tool : FloatingToolIDs::allCases()) {
        if (predicate(tool))
            mask |= 1 << static_cast<int>(tool);
    }
    return mask;
}

TEST(FloatingToolID, IdentitiesFollowTheFixedOrder)
{
    // The eleven shipped tools hold the first places; a new tool takes the next one.
    const auto all = FloatingToolIDs::allCases();
    ASSERT_GE(all.size(), 11);
    for (auto tool : all) {
        SCOPED_TRACE(FloatingToolIDs::rawValue(tool).toStdString());
        EXPECT_EQ(FloatingToolIDs::fromRawValue(FloatingToolIDs::rawValue(tool)), tool);
    }
    EXPECT_EQ(FloatingToolIDs::fromRawValue(QStringLiteral("Timer")), std::nullopt);
    EXPECT_EQ(maskOf(FloatingToolIDs::isUtility) & 0x7ff, 0x78b);
    EXPECT_EQ(maskOf(FloatingToolIDs::avoidsCollisions) & 0x7ff, 0x60b);
    EXPECT_EQ(FloatingToolIDs::title(FloatingToolID::weatherCalendar),
              QStringLiteral("Weather & Calendar"));
    EXPECT_EQ(FloatingToolIDs::settingsTab(FloatingToolID::weatherCalendar), SettingsTab::weather);
    EXPECT_EQ(FloatingToolIDs::allowedEdges(FloatingToolID::weatherCalendar),
              (QList{FloatingCollectionEdge::top, FloatingCollectionEdge::bottom}));
    EXPECT_EQ(FloatingToolIDs::allowedEdges(FloatingToolID::worldClock).size(), 4);

    auto hosted = FloatingToolIDs::hostedCases();
    EXPECT_EQ(hosted.size(), FloatingToolIDs::allCases().size() - 1);
    EXPECT_FALSE(hosted.contains(FloatingToolID::kavoList));
    EXPECT_EQ(hosted.first(), FloatingToolID::calculator);
    EXPECT_EQ(hosted[9], FloatingToolID::mouse);
}

TEST(FloatingOpeningPosition, OriginsInsideTheVisibleArea)
{
    const Platform::ScreenRect area{0, 0, 1440, 876};
    const Platform::ScreenSize size{200, 100};
    const struct {
        FloatingOpeningPosition position;
        ScreenPoint origin;
    } cases[] = {
        {FloatingOpeningPosition::center, {620, 388}},
        {FloatingOpeningPosition::lastPosition, {620, 388}},
        {FloatingOpeningPosition::topLeft, {16, 760}},
        {FloatingOpeningPosition::topRight, {1224, 760}},
        {FloatingOpeningPosition::bottomLeft, {16, 16}},
        {FloatingOpeningPosition::bottomRight, {1224, 16}},
        {FloatingOpeningPosition::belowMenuBar, {620, 768}}, // 8 below the top, no inset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FloatingOpeningPositions::rawValue(c.position).toStdString());
        EXPECT_EQ(FloatingOpeningPositions::origin(c.position, size, area, 16), c.origin);
    }
    EXPECT_EQ(FloatingOpeningPositions::standard().size(), 6);
    EXPECT_FALSE(
        FloatingOpeningPositions::standard().contains(FloatingOpeningPosition::belowMenuBar));
}

TEST_F(FloatingToolSettingsTest, EmptyDefaultsGiveTheTableDefaults)
{
    FloatingToolSettings settings(defaults());
    EXPECT_EQ(settings.globalPosition(), FloatingOpeningPosition::center);
    EXPECT_EQ(settings.globalCollectionEdge(), FloatingCollectionEdge::top);
    EXPECT_EQ(settings.surfaceContrast(), FloatingSurfaceContrast::balanced);
    EXPECT_EQ(settings.backgroundTint(), 0.5);
    EXPECT_EQ(settings.navigationCapsuleSize(), NavCapsuleSize::medium);
    EXPECT_EQ(settings.globalBackground(), GlobalBackgroundColor::sameAsAccent());
    EXPECT_EQ(settings.globalCustomBackground(), QColor::fromRgb(94, 140, 199));
    EXPECT_TRUE(settings.positionChoices().empty());
    EXPECT_TRUE(settings.lastOrigins().empty());

    for (auto tool : FloatingToolIDs::allCases()) {
        SCOPED_TRACE(FloatingToolIDs::rawValue(tool).toStdString());
        const bool below = FloatingOpeningPositions::belowMenuBarTools().contains(tool);
        EXPECT_EQ(settings.effectivePosition(tool),
                  below ? FloatingOpeningPosition::belowMenuBar : FloatingOpeningPosition::center);
        EXPECT_EQ(settings.effectiveEdge(tool), FloatingCollectionEdge::top);
        EXPECT_EQ(settings.lastOrigin(tool), std::nullopt);
    }
    // Loading wrote nothing.
    EXPECT_EQ(defaults().writes, 0);
}

TEST_F(FloatingToolSettingsTest, LoadsStoredValuesByTheirRules)
{
    using Check = std::function<void(const FloatingToolSettings&)>;
    const QString tint = QStringLiteral("appearance.backgroundTint");
    const QString background = QStringLiteral("appearance.backgroundColor");
    const QString calcOrigin = QStringLiteral("floatingTools.calculator.lastOrigin");
    const QString timerAccent = QStringLiteral("floatingTools.timer.accent");
    auto origin = [](std::optional<ScreenPoint> expected) -> Check {
        return [expected](const FloatingToolSettings& s) {
            EXPECT_EQ(s.lastOrigin(FloatingToolID::calculator), expected);
        };
    };
    auto tintIs = [](double expected) -> Check {
        return
            [expected](const FloatingToolSettings& s) { EXPECT_EQ(s.backgroundTint(), expected); };
    };
    auto backgroundIs = [](GlobalBackgroundColor expected) -> Check {
        return [expected](const FloatingToolSettings& s) {
            EXPECT_EQ(s.globalBackground(), expected);
        };
    };
    const struct Case {
        const char* name;
        QString key;
        QJsonValue value;
        Check check;
    } cases[] = {
        {"tint above 1", tint, 3.5, tintIs(1)},
        {"negative tint", tint, -0.2, tintIs(0)},
        {"tint in range", tint, 0.25, tintIs(0.25)},
        {"tint as text", tint, QStringLiteral("0.3"), tintIs(0.5)},
        {"tint as Boolean", tint, true, tintIs(1)},
        {"unknown global position", QStringLiteral("floatingTools.openingPosition"),
         QStringLiteral("middle"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.globalPosition(), FloatingOpeningPosition::center);
         }},
        {"global edge", QStringLiteral("floatingTools.collectionPosition"), QStringLiteral("left"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.globalCollectionEdge(), FloatingCollectionEdge::left);
         }},
        {"high contrast", QStringLiteral("floatingTools.surfaceContrast"), QStringLiteral("high"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.surfaceContrast(), FloatingSurfaceContrast::high);
         }},
        {"capsule size", QStringLiteral("navigation.capsuleSize"), QStringLiteral("Large"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.navigationCapsuleSize(), NavCapsuleSize::medium);
         }},
        {"palette of a theme with shades", background, QStringLiteral("palette:teal"),
         backgroundIs(GlobalBackgroundColor::palette(QStringLiteral("teal")))},
        {"palette of the system theme", background, QStringLiteral("palette:system"),
         backgroundIs(GlobalBackgroundColor::sameAsAccent())},
        {"palette of no theme", background, QStringLiteral("palette:plum"),
         backgroundIs(GlobalBackgroundColor::sameAsAccent())},
        {"custom background", background, QStringLiteral("custom"),
         backgroundIs(GlobalBackgroundColor::custom())},
        {"well-formed origin", calcOrigin, QStringLiteral("{120.5, -40}"),
         origin(ScreenPoint{120.5, -40})},
        {"origin without spaces", calcOrigin, QStringLiteral("{1,2}"), origin(ScreenPoint{1, 2})},
        {"one number", calcOrigin, QStringLiteral("{10}"), origin(std::nullopt)},
        {"three numbers", calcOrigin, QStringLiteral("{1, 2, 3}"), origin(std::nullopt)},
        {"no braces", calcOrigin, QStringLiteral("10, 20"), origin(std::nullopt)},
        {"words", calcOrigin, QStringLiteral("{left, top}"), origin(std::nullopt)},
        {"not finite", calcOrigin, QStringLiteral("{nan, 4}"), origin(std::nullopt)},
        {"infinite", calcOrigin, QStringLiteral("{1, inf}"), origin(std::nullopt)},
        {"empty text", calcOrigin, QStringLiteral(""), origin(std::nullopt)},
        {"origin as a number", calcOrigin, 12, origin(std::nullopt)},
        {"system accent", timerAccent, QStringLiteral("system"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.accentChoice(FloatingToolID::timer),
                       FloatingToolSettings::AccentChoice::custom(QStringLiteral("system")));
             EXPECT_EQ(s.theme(FloatingToolID::timer).id, QStringLiteral("system"));
         }},
        {"accent of no theme", timerAccent, QStringLiteral("plum"),
         [](const FloatingToolSettings& s) {
             EXPECT_TRUE(s.accentChoice(FloatingToolID::timer).isTolvaneDefault());
         }},
        {"unknown tool edge", QStringLiteral("floatingTools.worldClock.collectionPosition"),
         QStringLiteral("middle"),
         [](const FloatingToolSettings& s) { EXPECT_TRUE(s.edgeChoices().empty()); }},
        {"tool background", QStringLiteral("floatingTools.desktop.background"),
         QStringLiteral("tolvaneDefault"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.backgroundChoices().count(FloatingToolID::desktop), 1u);
         }},
        {"lower-case tool colour", QStringLiteral("floatingTools.mouse.background.custom"),
         QStringLiteral("ff8000"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.customBackground(FloatingToolID::mouse), QColor::fromRgb(255, 128, 0));
         }},
        {"seven-digit tool colour", QStringLiteral("floatingTools.mouse.background.custom"),
         QStringLiteral("FF80001"),
         [](const FloatingToolSettings& s) {
             EXPECT_EQ(s.customBackground(FloatingToolID::mouse),
                       FloatingToolSettings::defaultCustomBackground());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().values = {};
        store(c.key, c.value);
        FloatingToolSettings settings(defaults());
        c.check(settings);
    }
}

TEST_F(FloatingToolSettingsTest, GlobalColoursAreWrittenBackInTheirNormalForm)
{
    store(QStringLiteral("appearance.backgroundColor.custom"), QStringLiteral("ff8000"));
    store(QStringLiteral("appearance.backgroundColor"), QStringLiteral("palette:teal"));
    FloatingToolSettings settings(defaults());
    EXPECT_EQ(settings.globalCustomBackground(), QColor::fromRgb(255, 128, 0));
    EXPECT_EQ(stored(QStringLiteral("appearance.backgroundColor.custom")),
              QJsonValue(QStringLiteral("FF8000")));
    EXPECT_EQ(stored(QStringLiteral("appearance.backgroundColor")),
              QJsonValue(QStringLiteral("palette:teal")));
    EXPECT_EQ(settings.globalBackgroundColor(), QColor::fromRgb(0x06, 0xB6, 0xD4));
}

TEST_F(FloatingToolSettingsTest, PositionChoicesWriteTheirKeyAndSurviveAReload)
{
    const QString clipboardKey = QStringLiteral("floatingTools.clipboard.openingPosition");
    const QString calculatorKey = QStringLiteral("floatingTools.calculator.openingPosition");
    const struct Case {
        const char* name;
        FloatingToolID tool;
        Choice choice;
        QString key;
        std::optional<QString> stored;
        Choice reloaded;
    } cases[] = {
        {"clipboard follows the global position", FloatingToolID::clipboard,
         Choice::tolvaneDefault(), clipboardKey, QStringLiteral("tolvaneDefault"),
         Choice::tolvaneDefault()},
        {"clipboard back below the menu bar", FloatingToolID::clipboard,
         Choice::custom(FloatingOpeningPosition::belowMenuBar), clipboardKey, std::nullopt,
         Choice::custom(FloatingOpeningPosition::belowMenuBar)},
        {"clipboard at the top left", FloatingToolID::clipboard,
         Choice::custom(FloatingOpeningPosition::topLeft), clipboardKey, QStringLiteral("topLeft"),
         Choice::custom(FloatingOpeningPosition::topLeft)},
        {"calculator follows the global position", FloatingToolID::calculator,
         Choice::tolvaneDefault(), calculatorKey, std::nullopt, Choice::tolvaneDefault()},
        {"calculator at its last position", FloatingToolID::calculator,
         Choice::custom(FloatingOpeningPosition::lastPosition), calculatorKey,
         QStringLiteral("lastPosition"), Choice::custom(FloatingOpeningPosition::lastPosition)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().values = {};
        store(c.key, QStringLiteral("bottomRight")); // something to replace or remove
        FloatingToolSettings settings(defaults());
        settings.setPositionChoice(c.choice, c.tool);
        EXPECT_EQ(settings.positionChoice(c.tool), c.choice);
        if (c.stored)
            EXPECT_EQ(stored(c.key), QJsonValue(*c.stored));
        else
            EXPECT_FALSE(stored(c.key).has_value());
        FloatingToolSettings reloaded(defaults());
        EXPECT_EQ(reloaded.positionChoice(c.tool), c.reloaded);
    }
}

TEST_F(FloatingToolSettingsTest, PerToolSettersWriteOrRemoveTheirKeys)
{
    FloatingToolSettings settings(defaults());
    const auto desktop = FloatingToolID::desktop;
    const QString edgeKey = QStringLiteral("floatingTools.desktop.collectionPosition");
    settings.setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::left),
                           desktop);
    EXPECT_EQ(stored(edgeKey), QJsonValue(QStringLiteral("left")));
    settings.setEdgeChoice(FloatingToolSettings::EdgeChoice::tolvaneDefault(), desktop);
    EXPECT_FALSE(stored(edgeKey).has_value());

    // Any id is written during the run; only loading checks it.
    const QString accentKey = QStringLiteral("floatingTools.desktop.accent");
    settings.setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("plum")),
                             desktop);
    EXPECT_EQ(stored(accentKey), QJsonValue(QStringLiteral("plum")));
    EXPECT_EQ(settings.theme(desktop), ThemeStore::shared().theme());
    settings.setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(), desktop);
    EXPECT_FALSE(stored(accentKey).has_value());

    const QString backgroundKey = QStringLiteral("floatingTools.desktop.background");
    settings.setBackgroundChoice(ToolBackgroundChoice::sameAsHighlight, desktop);
    EXPECT_EQ(stored(backgroundKey), QJsonValue(QStringLiteral("sameAsHighlight")));
    settings.setBackgroundChoice(ToolBackgroundChoice::tolvaneDefault, desktop);
    EXPECT_FALSE(stored(backgroundKey).has_value());

    settings.setCustomBackground(QColor::fromRgb(1, 2, 255), desktop);
    EXPECT_EQ(stored(QStringLiteral("floatingTools.desktop.background.custom")),
              QJsonValue(QStringLiteral("0102FF")));

    settings.setLastOrigin({12.5, 40}, FloatingToolID::calculator);
    EXPECT_EQ(stored(QStringLiteral("floatingTools.calculator.lastOrigin")),
              QJsonValue(QStringLiteral("{12.5, 40}")));
    FloatingToolSettings reloaded(defaults());
    EXPECT_EQ(reloaded.lastOrigin(FloatingToolID::calculator), (ScreenPoint{12.5, 40}));
}

TEST_F(FloatingToolSettingsTest, TintIsClampedAndNonFiniteCountsAsZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double assigned;
        double expected;
    } cases[] = {{0.7, 0.7}, {-1, 0}, {1.5, 1}, {std::nan(""), 0}, {inf, 0}, {-inf, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assigned);
        FloatingToolSettings settings(defaults());
        settings.setBackgroundTint(c.assigned);
        EXPECT_EQ(settings.backgroundTint(), c.expected);
        EXPECT_EQ(stored(QStringLiteral("appearance.backgroundTint")), QJsonValue(c.expected));
    }
}

TEST_F(FloatingToolSettingsTest, ObserversHearOfChangesOnly)
{
    FloatingToolSettings settings(defaults());
    QSignalSpy spy(&settings, &FloatingToolSettings::changed);

    const int writes = defaults().writes;
    settings.setGlobalPosition(FloatingOpeningPosition::center); // the current value
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults().writes, writes + 1);
    EXPECT_EQ(stored(QStringLiteral("floatingTools.openingPosition")),
              QJsonValue(QStringLiteral("center")));
    settings.setGlobalPosition(FloatingOpeningPosition::topLeft);
    EXPECT_EQ(spy.count(), 1);

    // Whole maps notify when they differ and write nothing.
    FloatingToolSettings::LastOrigins origins{{FloatingToolID::timer, {1, 2}}};
    settings.setLastOrigins(origins);
    settings.setLastOrigins(origins);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(stored(QStringLiteral("floatingTools.timer.lastOrigin")).has_value());

    // One tool's setter always notifies.
    settings.setBackgroundChoice(ToolBackgroundChoice::custom, FloatingToolID::timer);
    settings.setBackgroundChoice(ToolBackgroundChoice::custom, FloatingToolID::timer);
    EXPECT_EQ(spy.count(), 4);

    // A clamped tint is taken, then replaced: two notifications.
    settings.setBackgroundTint(2);
    EXPECT_EQ(spy.count(), 6);
}

TEST_F(FloatingToolSettingsTest, EffectiveEdgeFollowsTheAllowedEdges)
{
    const struct {
        FloatingCollectionEdge global;
        FloatingToolID tool;
        FloatingCollectionEdge expected;
    } cases[] = {
        {FloatingCollectionEdge::left, FloatingToolID::weatherCalendar,
         FloatingCollectionEdge::top},
        {FloatingCollectionEdge::right, FloatingToolID::weatherCalendar,
         FloatingCollectionEdge::bottom},
        {FloatingCollectionEdge::bottom, FloatingToolID::weatherCalendar,
         FloatingCollectionEdge::bottom},
        {FloatingCollectionEdge::left, FloatingToolID::worldClock, FloatingCollectionEdge::left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FloatingCollectionEdges::rawValue(c.global).toStdString());
        FloatingToolSettings settings(defaults());
        settings.setGlobalCollectionEdge(c.global);
        EXPECT_EQ(settings.effectiveEdge(c.tool), c.expected);
        EXPECT_EQ(settings.defaultEdge(c.tool), c.expected);
    }

    FloatingToolSettings settings(defaults());
    settings.setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::right),
                           FloatingToolID::weatherCalendar);
    EXPECT_EQ(settings.effectiveEdge(FloatingToolID::weatherCalendar),
              FloatingCollectionEdge::bottom);
    EXPECT_EQ(settings.defaultEdge(FloatingToolID::weatherCalendar), FloatingCollectionEdge::top);
}

TEST_F(FloatingToolSettingsTest, ToolBackgroundFollowsItsChoice)
{
    ThemeStore::shared().setThemeID(QStringLiteral("red"));
    FloatingToolSettings settings(defaults());
    const auto timer = FloatingToolID::timer;
    const QColor red = QColor::fromRgb(0xE1, 0x1D, 0x48);
    EXPECT_EQ(settings.backgroundColor(timer), red); // global: same as the accent

    settings.setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("mint")),
                             timer);
    settings.setBackgroundChoice(ToolBackgroundChoice::sameAsHighlight, timer);
    EXPECT_EQ(settings.backgroundColor(timer), QColor::fromRgb(0x2B, 0xC4, 0x8A));

    settings.setBackgroundChoice(ToolBackgroundChoice::custom, timer);
    EXPECT_EQ(settings.backgroundColor(timer), FloatingToolSettings::defaultCustomBackground());

    settings.setBackgroundChoice(ToolBackgroundChoice::tolvaneDefault, timer);
    settings.setGlobalBackground(GlobalBackgroundColor::custom());
    settings.setGlobalCustomBackground(QColor::fromRgb(1, 2, 3));
    EXPECT_EQ(settings.backgroundColor(timer), QColor::fromRgb(1, 2, 3));
}

} // namespace
