#include "LookTestSupport.h"

#include "Floating/Look/Color.h"
#include "Floating/Panels/FloatingToolThemed.h"

#include <QSignalSpy>

namespace {
const QString accentKey = QStringLiteral("appearance.accent");
} // namespace

TEST(Color, ResolvesPerAppearanceWithHighContrastFallbacks)
{
    const auto withBoth = Color::dynamic(0x111111, 0x222222, 0x333333, 0x444444);
    const auto plain = Color::dynamic(0x111111, 0x222222);
    const struct Case {
        Color::Appearance appearance;
        quint32 withBoth;
        quint32 plain;
    } cases[] = {
        {Color::Appearance::light, 0x111111, 0x111111},
        {Color::Appearance::dark, 0x222222, 0x222222},
        {Color::Appearance::highContrastLight, 0x333333, 0x111111},
        {Color::Appearance::highContrastDark, 0x444444, 0x222222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.appearance));
        EXPECT_EQ(withBoth.resolve(c.appearance), Color::hex(c.withBoth));
        EXPECT_EQ(plain.resolve(c.appearance), Color::hex(c.plain));
    }
    EXPECT_EQ(Color::appearance(true, true), Color::Appearance::highContrastDark);
    EXPECT_EQ(Color::appearance(false, false), Color::Appearance::light);
}

TEST_F(LookTest, ThemeColoursDeriveFromTheShades)
{
    const Theme& blue = Theme::resolve(QStringLiteral("blue"));
    EXPECT_EQ(blue.accent(), Color::hex(0x0A84FF));
    EXPECT_EQ(blue.tint(), Color::hex(0x0A84FF));
    const auto text = blue.accentText();
    EXPECT_EQ(text.resolve(Color::Appearance::light), Color::hex(0x0064D2));
    EXPECT_EQ(text.resolve(Color::Appearance::highContrastLight), Color::hex(0x0064D2));
    EXPECT_EQ(text.resolve(Color::Appearance::dark), Color::hex(0x7CC0FF));
    EXPECT_EQ(text.resolve(Color::Appearance::highContrastDark), Color::hex(0x7CC0FF));

    // System has no colours of its own: the desktop's accent, and no tint.
    sim.appearance->setAccent(QColor(0x33, 0x99, 0x66));
    EXPECT_EQ(Theme::system().accent(), QColor(0x33, 0x99, 0x66));
    EXPECT_EQ(Theme::system().accentText().resolve(Color::Appearance::dark),
              QColor(0x33, 0x99, 0x66));
    EXPECT_FALSE(Theme::system().tint());

    for (const Theme& theme : Theme::all()) {
        SCOPED_TRACE(theme.id.toStdString());
        const bool dark = theme.id == QLatin1String("yellow") ||
                          theme.id == QLatin1String("mint") || theme.id == QLatin1String("teal");
        EXPECT_EQ(theme.darkText, dark);
        EXPECT_EQ(theme.onAccent(), dark ? QColor(22, 22, 28) : QColor(Qt::white));
    }
}

TEST_F(LookTest, ThemeStoreStartsFromTheInjectedAccentForOneRun)
{
    const struct Case {
        const char* label;
        std::optional<QString> injected;
        std::optional<QString> stored;
        const char* theme;
    } cases[] = {
        {"nothing anywhere", std::nullopt, std::nullopt, "system"},
        {"stored", std::nullopt, QStringLiteral("violet"), "violet"},
        {"injected wins", QStringLiteral("teal"), QStringLiteral("violet"), "teal"},
        {"injected but empty", QStringLiteral(""), QStringLiteral("violet"), "system"},
        {"wrong letter case", std::nullopt, QStringLiteral("Blue"), "system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ThemeStore::resetSharedForTesting();
        sim.process->environment.remove(QStringLiteral("APP_ACCENT"));
        sim.defaults->standardSuite.values.remove(accentKey);
        if (c.injected)
            setEnv(QStringLiteral("APP_ACCENT"), *c.injected);
        if (c.stored)
            Platform::userDefaults().setString(accentKey, *c.stored);
        EXPECT_EQ(ThemeStore::shared().theme().id, QLatin1String(c.theme));
        // The start writes nothing: an injected accent lasts for the run only.
        EXPECT_EQ(Platform::userDefaults().string(accentKey), c.stored);
    }
    ThemeStore::shared().setThemeID(QStringLiteral("red"));
    EXPECT_EQ(Platform::userDefaults().string(accentKey), QStringLiteral("red"));
}

TEST_F(LookTest, MulticolourFollowsWhetherTheDesktopSetsAnAccent)
{
    auto& store = ThemeStore::shared();
    EXPECT_TRUE(store.macIsMulticolor());
    QSignalSpy flips(&store, &ThemeStore::macIsMulticolorChanged);
    QSignalSpy themeChanges(&store, &ThemeStore::changed);

    sim.appearance->setAccent(QColor(Qt::red));
    EXPECT_FALSE(store.macIsMulticolor());
    sim.appearance->setAccent(QColor(Qt::green)); // one single colour to another
    sim.appearance->setDark(true);                // not about the accent at all
    EXPECT_EQ(flips.count(), 1);
    sim.appearance->setAccent(std::nullopt);
    EXPECT_TRUE(store.macIsMulticolor());
    EXPECT_EQ(flips.count(), 2);
    EXPECT_EQ(themeChanges.count(), 0);

    // The store is made with what the desktop says at that moment.
    sim.appearance->setAccent(QColor(Qt::blue));
    ThemeStore::resetSharedForTesting();
    EXPECT_FALSE(ThemeStore::shared().macIsMulticolor());
}

TEST_F(LookTest, RechoosingTheSameThemeRewritesButNotifiesNoOne)
{
    auto& store = ThemeStore::shared();
    QSignalSpy changes(&store, &ThemeStore::changed);
    store.setThemeID(QStringLiteral("mint"));
    const int writes = sim.defaults->standardSuite.writes;
    store.setThemeID(QStringLiteral("mint"));
    EXPECT_EQ(sim.defaults->standardSuite.writes, writes + 1);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(LookTest, ToolThemedHandsTheToolsColoursToItsViews)
{
    QWidget content;
    auto* inner = new QWidget(&content);
    QWidget outside;
    EXPECT_EQ(FloatingEnvironment::toolTheme(&outside), Theme::system());
    EXPECT_FALSE(FloatingEnvironment::backgroundColor(&outside));

    ThemeStore::shared().setThemeID(QStringLiteral("orange"));
    floatingToolThemed(&content, FloatingToolID::currency, settings(), ThemeStore::shared());
    EXPECT_EQ(FloatingEnvironment::toolTheme(inner).id, QStringLiteral("orange"));
    // The global background follows the app-wide highlight by default.
    EXPECT_EQ(FloatingEnvironment::backgroundColor(inner), Color::hex(0xF97316));
    EXPECT_EQ(inner->palette().color(QPalette::Highlight), Color::hex(0xF97316));

    // The tool's own highlight and "same as highlight" follow each other, at once.
    settings().setBackgroundChoice(ToolBackgroundChoice::sameAsHighlight, FloatingToolID::currency);
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("mint")),
                               FloatingToolID::currency);
    EXPECT_EQ(FloatingEnvironment::toolTheme(inner).id, QStringLiteral("mint"));
    EXPECT_EQ(FloatingEnvironment::backgroundColor(inner), Color::hex(0x2BC48A));

    // Back on the app-wide highlight, now System: the tool draws with the desktop's accent and
    // sets no tint of its own.
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(),
                               FloatingToolID::currency);
    ThemeStore::shared().setThemeID(QStringLiteral("system"));
    EXPECT_EQ(FloatingEnvironment::toolTheme(inner), Theme::system());
    EXPECT_EQ(FloatingEnvironment::backgroundColor(inner), sim.appearance->accentColor());
    EXPECT_EQ(inner->palette().color(QPalette::Highlight),
              outside.palette().color(QPalette::Highlight));

    // A desktop accent change reaches the background of a System-themed tool.
    sim.appearance->setAccent(QColor(0x80, 0x40, 0xC0));
    EXPECT_EQ(FloatingEnvironment::backgroundColor(inner), QColor(0x80, 0x40, 0xC0));
}
