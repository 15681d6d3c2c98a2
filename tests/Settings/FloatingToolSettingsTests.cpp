#include "Floating/Settings/AccentSwatch.h"
#include "Floating/Settings/FloatingToolRules.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Floating/Settings/SettingsColorWell.h"
#include "Settings/FloatingSettingsFixture.h"

#include <QFormLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

template <typename Value> QStringList titles(const QList<FloatingToolRules::Option<Value>>& options)
{
    QStringList result;
    for (const auto& option : options)
        result << option.title;
    return result;
}

bool rowShown(const QGroupBox& box, QWidget* field)
{
    return static_cast<QFormLayout*>(box.layout())->isRowVisible(field);
}

} // namespace

class FloatingToolSettingsTest : public FloatingSettingsFixture {};

TEST(FloatingToolRules, PositionPickersOfferBelowMenuBarOnlyToItsTools)
{
    const QStringList standard{"Center",      "Top Left",     "Top Right",
                               "Bottom Left", "Bottom Right", "Last Position"};
    EXPECT_EQ(titles(FloatingToolRules::globalPositionOptions()), standard);

    struct Case {
        FloatingToolID tool;
        QStringList expected;
    };
    const QStringList withBelow{"Tolvane Default (Top Right)",
                                "Center",
                                "Below the Bar",
                                "Top Left",
                                "Top Right",
                                "Bottom Left",
                                "Bottom Right",
                                "Last Position"};
    const Case cases[] = {
        {FloatingToolID::calculator, QStringList{"Tolvane Default (Top Right)"} + standard},
        {FloatingToolID::currency, QStringList{"Tolvane Default (Top Right)"} + standard},
        {FloatingToolID::timer, QStringList{"Tolvane Default (Top Right)"} + standard},
        {FloatingToolID::clipboard, withBelow},
        {FloatingToolID::keyboard, withBelow},
        {FloatingToolID::mouse, withBelow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FloatingToolIDs::rawValue(c.tool).toStdString());
        const auto options =
            FloatingToolRules::positionOptions(c.tool, FloatingOpeningPosition::topRight);
        EXPECT_EQ(titles(options), c.expected);
        EXPECT_TRUE(options[0].value.isTolvaneDefault());
        for (int i = 1; i < options.size(); ++i)
            EXPECT_EQ(options[i].value.customValue,
                      FloatingToolRules::openingPositionOptions(c.tool)[i - 1]);
    }
}

TEST(FloatingToolRules, EdgePickersOfferTheToolsAllowedEdges)
{
    struct Case {
        FloatingToolID tool;
        FloatingCollectionEdge defaultEdge;
        QStringList expected;
    };
    const Case cases[] = {
        {FloatingToolID::weatherCalendar,
         FloatingCollectionEdge::top,
         {"Tolvane Default (Top)", "Top", "Bottom"}},
        {FloatingToolID::worldClock,
         FloatingCollectionEdge::left,
         {"Tolvane Default (Left)", "Top", "Bottom", "Left", "Right"}},
        {FloatingToolID::desktop,
         FloatingCollectionEdge::bottom,
         {"Tolvane Default (Bottom)", "Top", "Bottom", "Left", "Right"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FloatingToolIDs::rawValue(c.tool).toStdString());
        EXPECT_EQ(titles(FloatingToolRules::edgeOptions(c.tool, c.defaultEdge)), c.expected);
    }
}

TEST(FloatingToolRules, GlobalPickersListTheirChoicesInOrder)
{
    EXPECT_EQ(titles(FloatingToolRules::globalEdgeOptions()),
              (QStringList{"Top", "Bottom", "Left", "Right"}));
    EXPECT_EQ(titles(FloatingToolRules::contrastOptions()),
              (QStringList{"Subtle", "Balanced", "High Contrast"}));
    EXPECT_EQ(titles(FloatingToolRules::capsuleSizeOptions()),
              (QStringList{"Small", "Medium", "Large"}));
}

TEST(FloatingToolRules, UsingTextsNameWhatTheToolFollows)
{
    const Theme& system = Theme::system();
    const Theme& mint = *Theme::find(QStringLiteral("mint"));
    struct Case {
        const char* name;
        GlobalBackgroundColor background;
        const char* expected;
    };
    const Case cases[] = {
        {"same as accent", GlobalBackgroundColor::sameAsAccent(),
         "Tolvane's highlight color (System)"},
        {"custom", GlobalBackgroundColor::custom(), "Tolvane's custom color"},
        {"palette", GlobalBackgroundColor::palette(QStringLiteral("teal")), "Teal"},
        {"unknown palette", GlobalBackgroundColor::palette(QStringLiteral("nonesuch")), "nonesuch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FloatingToolRules::globalBackgroundName(c.background, system),
                  QString::fromLatin1(c.expected));
    }
    const QString global = QStringLiteral("global");
    EXPECT_EQ(
        FloatingToolRules::backgroundUsingText(ToolBackgroundChoice::tolvaneDefault, mint, global),
        global);
    EXPECT_EQ(
        FloatingToolRules::backgroundUsingText(ToolBackgroundChoice::sameAsHighlight, mint, global),
        QStringLiteral("Mint"));
    EXPECT_EQ(FloatingToolRules::backgroundUsingText(ToolBackgroundChoice::custom, mint, global),
              std::nullopt);
    EXPECT_EQ(FloatingToolRules::highlightTooltip(FloatingToolID::worldClock),
              QStringLiteral("Tolvane Default follows Settings > Appearance; Custom gives World "
                             "Clock its own highlight color."));
}

TEST_F(FloatingToolSettingsTest, PagesShowTheSectionOfTheirTool)
{
    using Tab = SettingsTab;
    using Tool = FloatingToolID;
    struct Case {
        Tab tab;
        std::optional<Tool> full;  // shipping app or prototype launch
        std::optional<Tool> other; // any other run
    };
    const Case cases[] = {
        {Tab::calculator, Tool::calculator, std::nullopt},
        {Tab::currency, Tool::currency, std::nullopt},
        {Tab::worldClock, Tool::worldClock, std::nullopt},
        {Tab::timer, Tool::timer, std::nullopt},
        {Tab::clipboard, Tool::clipboard, std::nullopt},
        {Tab::weather, Tool::weatherCalendar, std::nullopt},
        {Tab::desktop, Tool::desktop, Tool::desktop},
        {Tab::kavoLaunch, Tool::kavoLaunch, Tool::kavoLaunch},
        {Tab::keyboard, Tool::keyboard, Tool::keyboard},
        {Tab::mouse, Tool::mouse, Tool::mouse},
        {Tab::kavoList, std::nullopt, std::nullopt},
        {Tab::appearance, std::nullopt, std::nullopt},
        {Tab::general, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SettingsTabs::rawValue(c.tab).toStdString());
        setIdentity(shipping);
        EXPECT_EQ(FloatingToolRules::sectionTool(c.tab), c.full);
        setIdentity(other);
        EXPECT_EQ(FloatingToolRules::sectionTool(c.tab), c.other);
    }
}

TEST_F(FloatingToolSettingsTest, AToolWithoutChoicesFollowsTolvaneDefaults)
{
    struct Case {
        FloatingToolID tool;
        const char* position;
    };
    const Case cases[] = {
        {FloatingToolID::calculator, "Tolvane Default (Center)"},
        {FloatingToolID::clipboard, "Below the Bar"},
        {FloatingToolID::weatherCalendar, "Tolvane Default (Top)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FloatingToolIDs::rawValue(c.tool).toStdString());
        FloatingToolSettingsSection section(c.tool, settings(), themes());
        EXPECT_EQ(section.title(), QStringLiteral("Floating Tool"));
        EXPECT_EQ(section.highlightPicker().currentText(), QStringLiteral("Tolvane Default"));
        EXPECT_EQ(section.backgroundPicker().currentText(), QStringLiteral("Tolvane Default"));
        EXPECT_EQ(section.positionPicker().currentText(), QString::fromLatin1(c.position));
        EXPECT_TRUE(rowShown(section, &section.highlightUsingLabel()));
        EXPECT_EQ(section.highlightUsingLabel().text(), QStringLiteral("System"));
        EXPECT_TRUE(rowShown(section, &section.backgroundUsingLabel()));
        EXPECT_EQ(section.backgroundUsingLabel().text(),
                  QStringLiteral("Tolvane's highlight color (System)"));
        EXPECT_FALSE(rowShown(section, &section.customBackgroundWell()));
        EXPECT_TRUE(section.swatches().isEmpty());
    }
}

TEST_F(FloatingToolSettingsTest, CustomHighlightStartsFromTheThemeInForce)
{
    FloatingToolSettingsSection section(FloatingToolID::timer, settings(), themes());
    pick(section.highlightPicker(), QStringLiteral("Custom"));
    EXPECT_EQ(settings().accentChoice(FloatingToolID::timer),
              FloatingToolSettings::AccentChoice::custom(QStringLiteral("system")));
    EXPECT_EQ(Platform::userDefaults().string(QStringLiteral("floatingTools.timer.accent")),
              QStringLiteral("system"));
    ASSERT_EQ(section.swatches().size(), 11);
    EXPECT_TRUE(section.swatches()[0]->isSelected());
    EXPECT_FALSE(rowShown(section, &section.highlightUsingLabel()));

    // A swatch makes its theme the tool's own.
    section.swatches()[8]->click();
    EXPECT_EQ(settings().accentChoice(FloatingToolID::timer),
              FloatingToolSettings::AccentChoice::custom(QStringLiteral("mint")));
    ASSERT_EQ(section.swatches().size(), 11);
    EXPECT_TRUE(section.swatches()[8]->isSelected());
    EXPECT_FALSE(section.swatches()[0]->isSelected());

    pick(section.highlightPicker(), QStringLiteral("Tolvane Default"));
    EXPECT_EQ(settings().accentChoice(FloatingToolID::timer),
              FloatingToolSettings::AccentChoice::tolvaneDefault());
    EXPECT_EQ(Platform::userDefaults().string(QStringLiteral("floatingTools.timer.accent")),
              std::nullopt);
    EXPECT_TRUE(section.swatches().isEmpty());
}

TEST_F(FloatingToolSettingsTest, AnUnknownCustomHighlightSelectsTheAppWideTheme)
{
    themes().setThemeID(QStringLiteral("blue"));
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::custom("nonesuch"),
                               FloatingToolID::calculator);
    FloatingToolSettingsSection section(FloatingToolID::calculator, settings(), themes());
    EXPECT_EQ(section.highlightPicker().currentText(), QStringLiteral("Custom"));
    ASSERT_EQ(section.swatches().size(), 11);
    EXPECT_TRUE(section.swatches()[1]->isSelected()); // Blue
    EXPECT_EQ(section.swatches()[1]->fill(), Theme::find(QStringLiteral("blue"))->accent());
}

TEST_F(FloatingToolSettingsTest, BackgroundRowsFollowTheChoiceAndKeepTheCustomColour)
{
    FloatingToolSettingsSection section(FloatingToolID::currency, settings(), themes());
    pick(section.backgroundPicker(), QStringLiteral("Custom Color"));
    EXPECT_EQ(settings().backgroundChoice(FloatingToolID::currency), ToolBackgroundChoice::custom);
    EXPECT_TRUE(rowShown(section, &section.customBackgroundWell()));
    EXPECT_FALSE(rowShown(section, &section.backgroundUsingLabel()));

    section.customBackgroundWell().click();
    sim.colorPicker->choose(QColor(1, 2, 3));
    EXPECT_EQ(settings().customBackground(FloatingToolID::currency), QColor(1, 2, 3));
    EXPECT_EQ(section.customBackgroundWell().color(), QColor(1, 2, 3));

    pick(section.backgroundPicker(), QStringLiteral("Same as Highlight"));
    EXPECT_EQ(section.backgroundUsingLabel().text(), QStringLiteral("System"));
    pick(section.backgroundPicker(), QStringLiteral("Tolvane Default"));
    EXPECT_FALSE(rowShown(section, &section.customBackgroundWell()));
    EXPECT_EQ(section.backgroundUsingLabel().text(),
              QStringLiteral("Tolvane's highlight color (System)"));
    EXPECT_EQ(settings().customBackground(FloatingToolID::currency), QColor(1, 2, 3));

    // The global background's name follows the app-wide settings.
    settings().setGlobalBackground(GlobalBackgroundColor::palette(QStringLiteral("red")));
    EXPECT_EQ(section.backgroundUsingLabel().text(), QStringLiteral("Red"));
}

TEST_F(FloatingToolSettingsTest, PositionPickersWriteTheToolsChoice)
{
    FloatingToolSettingsSection calculator(FloatingToolID::calculator, settings(), themes());
    EXPECT_EQ(items(calculator.positionPicker()).size(), 8); // default, divider, six
    pick(calculator.positionPicker(), QStringLiteral("Top Left"));
    EXPECT_EQ(settings().positionChoice(FloatingToolID::calculator),
              FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::topLeft));
    EXPECT_EQ(
        Platform::userDefaults().string(QStringLiteral("floatingTools.calculator.openingPosition")),
        QStringLiteral("topLeft"));

    // The default row names the global position and follows it.
    settings().setGlobalPosition(FloatingOpeningPosition::bottomRight);
    EXPECT_EQ(calculator.positionPicker().itemText(0),
              QStringLiteral("Tolvane Default (Bottom Right)"));
    EXPECT_EQ(calculator.positionPicker().currentText(), QStringLiteral("Top Left"));

    FloatingToolSettingsSection weather(FloatingToolID::weatherCalendar, settings(), themes());
    EXPECT_EQ(items(weather.positionPicker()),
              (QStringList{"Tolvane Default (Top)", "", "Top", "Bottom"}));
    settings().setGlobalCollectionEdge(FloatingCollectionEdge::right);
    EXPECT_EQ(weather.positionPicker().itemText(0), QStringLiteral("Tolvane Default (Bottom)"));
    pick(weather.positionPicker(), QStringLiteral("Bottom"));
    EXPECT_EQ(FloatingToolRules::edgeChoice(settings(), FloatingToolID::weatherCalendar),
              FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::bottom));
    pick(weather.positionPicker(), QStringLiteral("Tolvane Default (Bottom)"));
    EXPECT_EQ(FloatingToolRules::edgeChoice(settings(), FloatingToolID::weatherCalendar),
              FloatingToolSettings::EdgeChoice::tolvaneDefault());
}

TEST_F(FloatingToolSettingsTest, GlobalPickersWriteAndFollowTheSettings)
{
    FloatingToolsGlobalSettings section(settings());
    EXPECT_EQ(section.title(), QStringLiteral("Floating Tools"));
    EXPECT_EQ(section.positionPicker().currentText(), QStringLiteral("Center"));
    EXPECT_EQ(section.edgePicker().currentText(), QStringLiteral("Top"));
    EXPECT_EQ(section.contrastPicker().currentText(), QStringLiteral("Balanced"));
    EXPECT_EQ(section.capsuleSizePicker().currentText(), QStringLiteral("Medium"));
    EXPECT_FALSE(items(section.positionPicker()).contains(QStringLiteral("Below the Bar")));

    pick(section.contrastPicker(), QStringLiteral("High Contrast"));
    EXPECT_EQ(settings().surfaceContrast(), FloatingSurfaceContrast::high);
    pick(section.capsuleSizePicker(), QStringLiteral("Large"));
    EXPECT_EQ(Platform::userDefaults().string(QStringLiteral("navigation.capsuleSize")),
              QStringLiteral("large"));
    pick(section.positionPicker(), QStringLiteral("Last Position"));
    EXPECT_EQ(settings().globalPosition(), FloatingOpeningPosition::lastPosition);

    settings().setGlobalCollectionEdge(FloatingCollectionEdge::left);
    EXPECT_EQ(section.edgePicker().currentText(), QStringLiteral("Left"));
}
