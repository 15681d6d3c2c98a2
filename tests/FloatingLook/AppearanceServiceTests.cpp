#include "Platform/Symbols.h"
#include "Platform/linux/dbus/PortalAppearance.h"
#include "Platform/linux/xdg/ThemeSymbols.h"
#include "Platform/sim/SimAppearance.h"

#include <QDBusVariant>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using Platform::linux_backend::PortalAppearance;

namespace {

QVariant accentTriple(double r, double g, double b)
{
    return QVariantList{r, g, b};
}

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString gnome = QStringLiteral("org.gnome.desktop.interface");

int opaquePixels(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

TEST(PortalAppearance, ReadsThePublishedSettings)
{
    const struct Case {
        const char* label;
        QString nameSpace;
        QString key;
        QVariant value;
        bool taken;
        bool dark;
        bool increasedContrast;
        bool reduceMotion;
    } cases[] = {
        {"prefer dark", appearance, "color-scheme", QVariant::fromValue(1u), true, true, false,
         false},
        {"prefer light", appearance, "color-scheme", QVariant::fromValue(2u), true, false, false,
         false},
        {"no preference", appearance, "color-scheme", QVariant::fromValue(0u), true, false, false,
         false},
        {"wrapped twice", appearance, "color-scheme",
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))), true, true,
         false, false},
        {"higher contrast", appearance, "contrast", QVariant::fromValue(1u), true, false, true,
         false},
        {"reduced motion", appearance, "reduced-motion", QVariant::fromValue(1u), true, false,
         false, true},
        {"animations off", gnome, "enable-animations", QVariant(false), true, false, false, true},
        {"animations on", gnome, "enable-animations", QVariant(true), true, false, false, false},
        {"a text where a number belongs", appearance, "color-scheme", QVariant(QStringLiteral("1")),
         false, false, false, false},
        {"another namespace", QStringLiteral("org.kde.kdeglobals"), "color-scheme",
         QVariant::fromValue(1u), false, false, false, false},
        {"an unknown key", appearance, "wallpaper", QVariant::fromValue(1u), false, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PortalAppearance::Settings settings;
        EXPECT_EQ(PortalAppearance::apply(settings, c.nameSpace, c.key, c.value), c.taken);
        const auto state = PortalAppearance::toState(settings);
        EXPECT_EQ(state.dark, c.dark);
        EXPECT_EQ(state.increasedContrast, c.increasedContrast);
        EXPECT_EQ(state.reduceMotion, c.reduceMotion);
        EXPECT_FALSE(state.reduceTransparency); // nothing publishes it
        EXPECT_FALSE(state.accent);
    }
}

TEST(PortalAppearance, AnAccentOutsideTheColourRangeMeansNoAccent)
{
    PortalAppearance::Settings settings;
    ASSERT_TRUE(PortalAppearance::apply(settings, appearance, QStringLiteral("accent-color"),
                                        accentTriple(1.0, 0.5, 0.0)));
    ASSERT_TRUE(PortalAppearance::toState(settings).accent);
    EXPECT_EQ(PortalAppearance::toState(settings).accent->rgb(), qRgb(255, 128, 0));

    // The portal's way of saying "not set" clears an earlier accent.
    ASSERT_TRUE(PortalAppearance::apply(settings, appearance, QStringLiteral("accent-color"),
                                        accentTriple(-1, -1, -1)));
    EXPECT_FALSE(PortalAppearance::toState(settings).accent);

    // A value of another shape is refused and changes nothing.
    settings.accent = QColor(Qt::red);
    EXPECT_FALSE(PortalAppearance::apply(settings, appearance, QStringLiteral("accent-color"),
                                         QVariant::fromValue(1u)));
    EXPECT_FALSE(PortalAppearance::apply(settings, appearance, QStringLiteral("accent-color"),
                                         QVariantList{1.0, 0.5}));
    EXPECT_EQ(settings.accent, QColor(Qt::red));
}

TEST(SimAppearance, AnnouncesOnlyRealChanges)
{
    Platform::sim::SimAppearance sim;
    int changes = 0;
    QObject::connect(&sim, &Platform::Appearance::changed, [&] { ++changes; });
    sim.setDark(false); // already light
    EXPECT_EQ(changes, 0);
    sim.setDark(true);
    sim.setAccent(QColor(Qt::green));
    sim.setAccent(QColor(Qt::green));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sim.accentColor(), QColor(Qt::green));
    sim.setAccent(std::nullopt);
    EXPECT_EQ(sim.accentColor(), sim.fallbackAccent);
}

TEST(Symbols, EveryKnownSymbolHasThemeNamesAndADrawnGlyph)
{
    const QStringList symbols = Platform::Symbols::knownSymbols();
    for (const char* used : {"checkmark", "rectangle.portrait.and.arrow.forward"})
        EXPECT_TRUE(symbols.contains(QLatin1String(used))) << used;
    const QPixmap placeholder =
        Platform::Symbols::drawn(QStringLiteral("no.such.symbol"), QSize(24, 24), Qt::black);
    for (const QString& symbol : symbols) {
        SCOPED_TRACE(symbol.toStdString());
        EXPECT_FALSE(Platform::Symbols::freedesktopNames(symbol).isEmpty());
        const QPixmap glyph = Platform::Symbols::drawn(symbol, QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(glyph), 20);
        EXPECT_NE(glyph.toImage(), placeholder.toImage());
    }
    EXPECT_TRUE(Platform::Symbols::freedesktopNames(QStringLiteral("no.such.symbol")).isEmpty());
    EXPECT_GT(opaquePixels(placeholder), 20); // a missing mapping still shows
}

TEST(Symbols, DrawnGlyphsTakeTheirColourAndPixelRatio)
{
    const QPixmap glyph = Platform::Symbols::drawn(QStringLiteral("xmark"), QSize(12, 12),
                                                   QColor(0x16, 0x16, 0x1C), 2.0);
    EXPECT_EQ(glyph.size(), QSize(24, 24));
    EXPECT_EQ(glyph.devicePixelRatio(), 2.0);
    const QImage image = glyph.toImage();
    // The centre of the cross is fully covered, in the ink colour.
    EXPECT_EQ(image.pixelColor(12, 12).rgb(), qRgb(0x16, 0x16, 0x1C));
    EXPECT_EQ(qAlpha(image.pixel(1, 12)), 0);
}

TEST(ThemeSymbols, FindsTheDesktopIconsForEverySymbol)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme")))
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    Platform::linux_backend::ThemeSymbols symbols;
    // Adwaita has no icon for money; those symbols always show our own glyphs.
    const QStringList drawnOnly{QStringLiteral("dollarsign.circle"),
                                QStringLiteral("dollarsign.arrow.circlepath")};
    for (const QString& symbol : Platform::Symbols::knownSymbols()) {
        SCOPED_TRACE(symbol.toStdString());
        if (drawnOnly.contains(symbol))
            continue;
        const QIcon icon = symbols.themeIcon(symbol);
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
    }
    EXPECT_TRUE(symbols.themeIcon(QStringLiteral("no.such.symbol")).isNull());
}

TEST(ThemeSymbols, EmojiDrawInColourAtTheTextsSize)
{
    if (!QFontDatabase::families().contains(
            QString::fromLatin1(Platform::linux_backend::ThemeSymbols::colourEmojiFamily)))
        GTEST_SKIP() << "the colour emoji font is not installed";
    Platform::linux_backend::ThemeSymbols::preferColourEmoji();
    // Text keeps its own font, aliases included: the emoji font has digit glyphs of its own,
    // twice as wide. (A size used nowhere else, so no cached font answers.)
    const QString emoji =
        QString::fromLatin1(Platform::linux_backend::ThemeSymbols::colourEmojiFamily);
    for (const QString& name : {QGuiApplication::font().family(), QStringLiteral("Sans Serif"),
                                QStringLiteral("Monospace"),
                                QFontDatabase::systemFont(QFontDatabase::FixedFont).family()}) {
        SCOPED_TRACE(name.toStdString());
        QFont asked(name);
        asked.setPixelSize(23);
        const QString family = QFontInfo(asked).family();
        EXPECT_NE(family, emoji);
        QFont own(family);
        own.setPixelSize(23);
        EXPECT_EQ(QFontMetrics(asked).horizontalAdvance(QStringLiteral("25:00 (2)")),
                  QFontMetrics(own).horizontalAdvance(QStringLiteral("25:00 (2)")));
    }
    QFont font = QGuiApplication::font();
    font.setPixelSize(24);
    QImage image(96, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // A face the text font lacks: one it has (most of the older faces) it draws itself, in
        // black, as the toolkit takes glyphs by font order.
        painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(U"\U0001F973", 1));
    }
    // Colourful pixels (a face is yellow), spread over most of the text's height.
    int colourful = 0;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturationF() > 0.4f && c.valueF() > 0.3f) {
                ++colourful;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(colourful, 100);
    EXPECT_GE(bottom - top, 16);
}
