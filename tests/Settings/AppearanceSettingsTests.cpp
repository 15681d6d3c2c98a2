#include "App/SettingsAppearancePane.h"
#include "Floating/Look/Color.h"
#include "Floating/Settings/AccentSwatch.h"
#include "Floating/Settings/AppearanceRules.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "Floating/Settings/SettingsColorWell.h"
#include "Settings/FloatingSettingsFixture.h"

#include <QImage>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

std::optional<int> selectedIndex(const QList<AppearanceRules::Swatch>& swatches)
{
    std::optional<int> result;
    for (int i = 0; i < swatches.size(); ++i) {
        if (swatches[i].selected) {
            EXPECT_FALSE(result) << "two swatches selected";
            result = i;
        }
    }
    return result;
}

int themeIndex(const QString& id)
{
    for (int i = 0; i < Theme::all().size(); ++i) {
        if (Theme::all()[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

class AppearanceSettingsTest : public FloatingSettingsFixture {};

TEST(AppearanceRules, TintTextRoundsHalfAwayFromZero)
{
    struct Case {
        double tint;
        const char* text;
        const char* spoken;
    };
    const Case cases[] = {
        {0.125, "13%", "13 percent"}, {0.375, "38%", "38 percent"}, {0, "0%", "0 percent"},
        {1, "100%", "100 percent"},   {0.5, "50%", "50 percent"},   {0.004, "0%", "0 percent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tint);
        EXPECT_EQ(AppearanceRules::tintText(c.tint), QString::fromLatin1(c.text));
        EXPECT_EQ(AppearanceRules::tintAccessibilityValue(c.tint), QString::fromLatin1(c.spoken));
    }
}

TEST(AppearanceRules, HighlightSwatchesMarkExactlyTheChosenTheme)
{
    struct Case {
        const char* themeID;
        std::optional<int> selected;
        const char* caption;
    };
    const Case cases[] = {
        {"system", 0, "System"},
        {"yellow", themeIndex(QStringLiteral("yellow")), "Yellow"},
        {"Yellow", std::nullopt, "System"}, // ids match exactly
        {"nonesuch", std::nullopt, "System"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.themeID);
        const auto swatches = AppearanceRules::highlightSwatches(QString::fromLatin1(c.themeID));
        ASSERT_EQ(swatches.size(), 11);
        for (int i = 0; i < swatches.size(); ++i) {
            EXPECT_EQ(swatches[i].theme, Theme::all()[i]);
            EXPECT_FALSE(swatches[i].ring);
        }
        EXPECT_EQ(selectedIndex(swatches), c.selected);
        EXPECT_EQ(AppearanceRules::highlightCaption(QString::fromLatin1(c.themeID)),
                  QString::fromLatin1(c.caption));
    }
}

TEST(AppearanceRules, SwatchFaceFollowsTheTheme)
{
    const QColor ink = Color::hex(0x16161C);
    for (const Theme& theme : Theme::all()) {
        SCOPED_TRACE(theme.id.toStdString());
        const bool dark = theme.id == QLatin1String("yellow") ||
                          theme.id == QLatin1String("mint") || theme.id == QLatin1String("teal");
        EXPECT_EQ(AppearanceRules::dotColor(theme), dark ? ink : QColor(Qt::white));
        if (theme.shades)
            EXPECT_EQ(AppearanceRules::swatchFill(theme), Color::hex(theme.shades->base));
        else
            EXPECT_EQ(AppearanceRules::swatchFill(theme), std::nullopt); // the rainbow
    }
    EXPECT_EQ(AppearanceRules::rainbow().first(), AppearanceRules::rainbow().last());
}

TEST(AppearanceRules, BackgroundSwatchesAndCaptionFollowTheChoice)
{
    const Theme& system = Theme::system();
    const Theme& yellow = *Theme::find(QStringLiteral("yellow"));
    struct Case {
        const char* name;
        GlobalBackgroundColor background;
        const Theme& highlight;
        std::optional<int> selected; // in the background row: 0 is same-as-highlight
        const char* caption;
    };
    const Case cases[] = {
        {"same as system", GlobalBackgroundColor::sameAsAccent(), system, 0,
         "Same as Highlight (System)"},
        {"same as yellow", GlobalBackgroundColor::sameAsAccent(), yellow, 0,
         "Same as Highlight (Yellow)"},
        {"blue", GlobalBackgroundColor::palette(QStringLiteral("blue")), system, 1, "Blue"},
        {"unknown palette", GlobalBackgroundColor::palette(QStringLiteral("nonesuch")), system,
         std::nullopt, "nonesuch"},
        {"custom", GlobalBackgroundColor::custom(), system, std::nullopt, "Custom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto swatches = AppearanceRules::backgroundSwatches(c.background, c.highlight);
        ASSERT_EQ(swatches.size(), 11);
        EXPECT_EQ(swatches[0].theme.id, QStringLiteral("same"));
        EXPECT_EQ(swatches[0].theme.name, QStringLiteral("Same as Highlight"));
        EXPECT_EQ(swatches[0].theme.shades, c.highlight.shades);
        EXPECT_EQ(swatches[0].theme.darkText, c.highlight.darkText);
        EXPECT_TRUE(swatches[0].ring);
        for (int i = 1; i < swatches.size(); ++i) {
            EXPECT_EQ(swatches[i].theme, Theme::all()[i]); // every theme but System
            EXPECT_FALSE(swatches[i].ring);
        }
        EXPECT_EQ(selectedIndex(swatches), c.selected);
        EXPECT_EQ(AppearanceRules::backgroundCaption(c.background, c.highlight),
                  QString::fromLatin1(c.caption));
        EXPECT_EQ(AppearanceRules::customWellChosen(c.background),
                  c.background.kind == GlobalBackgroundColor::Kind::custom);
    }
}

TEST_F(AppearanceSettingsTest, OtherRunsShowOnlyTheHighlightRow)
{
    AppearanceSettings pane(themes(), settings());
    EXPECT_EQ(pane.highlightSwatches().size(), 11);
    EXPECT_EQ(pane.highlightCaption().text(), QStringLiteral("System"));
    EXPECT_EQ(pane.tintSlider(), nullptr);
    EXPECT_EQ(pane.customWell(), nullptr);
    EXPECT_EQ(pane.floatingSection(), nullptr);
    EXPECT_TRUE(pane.backgroundSwatches().isEmpty());
}

TEST_F(AppearanceSettingsTest, ChoicesWriteThroughTheStoresAndTheRowsFollow)
{
    setIdentity(shipping);
    AppearanceSettings pane(themes(), settings());
    ASSERT_NE(pane.tintSlider(), nullptr);
    ASSERT_NE(pane.floatingSection(), nullptr);
    EXPECT_EQ(pane.tintLabel()->text(), QStringLiteral("50%"));
    EXPECT_EQ(pane.backgroundCaption()->text(), QStringLiteral("Same as Highlight (System)"));

    // A highlight swatch sets the theme; the same-as-highlight swatch takes its colours.
    const int yellow = themeIndex(QStringLiteral("yellow"));
    pane.highlightSwatches()[yellow]->click();
    EXPECT_EQ(themes().themeID(), QStringLiteral("yellow"));
    EXPECT_EQ(Platform::userDefaults().string(QStringLiteral("appearance.accent")),
              QStringLiteral("yellow"));
    EXPECT_EQ(pane.highlightCaption().text(), QStringLiteral("Yellow"));
    EXPECT_TRUE(pane.highlightSwatches()[yellow]->isSelected());
    EXPECT_FALSE(pane.highlightSwatches()[0]->isSelected());
    EXPECT_EQ(pane.backgroundSwatches()[0]->fill(), Color::hex(0xF5B800));
    EXPECT_EQ(pane.backgroundCaption()->text(), QStringLiteral("Same as Highlight (Yellow)"));

    // A palette swatch, then a colour from the well: the well becomes the choice.
    pane.backgroundSwatches()[1]->click();
    EXPECT_EQ(settings().globalBackground(), GlobalBackgroundColor::palette("blue"));
    EXPECT_EQ(pane.backgroundCaption()->text(), QStringLiteral("Blue"));
    EXPECT_TRUE(pane.backgroundSwatches()[1]->isSelected());
    EXPECT_FALSE(pane.customWell()->isMarked());

    pane.customWell()->click();
    ASSERT_EQ(sim.colorPicker->requests.size(), 1);
    EXPECT_EQ(sim.colorPicker->requests[0].initial,
              FloatingToolSettings::defaultCustomBackground());
    sim.colorPicker->choose(QColor(10, 20, 30, 128));
    EXPECT_EQ(settings().globalCustomBackground(), QColor(10, 20, 30));
    EXPECT_EQ(settings().globalBackground(), GlobalBackgroundColor::custom());
    EXPECT_TRUE(pane.customWell()->isMarked());
    EXPECT_EQ(pane.customWell()->color(), QColor(10, 20, 30));
    EXPECT_EQ(pane.backgroundCaption()->text(), QStringLiteral("Custom"));
    for (const AccentSwatch* swatch : pane.backgroundSwatches())
        EXPECT_FALSE(swatch->isSelected());

    // The slider writes the tint; a change of the model moves the slider and its text.
    pane.tintSlider()->setValue(AppearanceSettings::tintSteps / 4);
    EXPECT_DOUBLE_EQ(settings().backgroundTint(), 0.25);
    settings().setBackgroundTint(0.125);
    EXPECT_EQ(pane.tintLabel()->text(), QStringLiteral("13%"));
    EXPECT_EQ(pane.tintSlider()->value(), 125);
    EXPECT_EQ(pane.tintSlider()->accessibleDescription(), QStringLiteral("13 percent"));
    EXPECT_EQ(pane.tintSlider()->accessibleName(), QStringLiteral("Background tint"));
}

TEST_F(AppearanceSettingsTest, SwatchesDrawTheDotInTheThemesInk)
{
    const Theme& yellow = *Theme::find(QStringLiteral("yellow"));
    const Theme& blue = *Theme::find(QStringLiteral("blue"));
    struct Case {
        const Theme& theme;
        bool selected;
        QColor centre;
    };
    const Case cases[] = {
        {yellow, true, Color::hex(Color::darkInk)},
        {yellow, false, Color::hex(0xF5B800)},
        {blue, true, QColor(Qt::white)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme.id.toStdString() + (c.selected ? " selected" : ""));
        AccentSwatch swatch(c.theme, c.selected, true, nullptr);
        swatch.resize(swatch.sizeHint());
        EXPECT_EQ(swatch.sizeHint(), QSize(22, 22)); // 16 points and the ring's 3 around
        EXPECT_EQ(swatch.toolTip(), c.theme.name);
        EXPECT_EQ(swatch.accessibleName(), c.theme.name);
        EXPECT_EQ(swatch.isChecked(), c.selected);
        QImage face(swatch.size(), QImage::Format_ARGB32_Premultiplied);
        face.fill(Qt::transparent);
        swatch.render(&face, {}, {}, QWidget::DrawChildren);
        EXPECT_EQ(QColor(face.pixel(11, 11)), c.centre);
        EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0);
    }
}
