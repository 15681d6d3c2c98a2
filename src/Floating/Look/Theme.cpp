#include "Floating/Look/Theme.h"

#include "Floating/Look/Color.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPalette>

#include <memory>

namespace {
const QString accentKey = QStringLiteral("appearance.accent");

Theme make(const char* id, const char* name, quint32 light, quint32 base, quint32 deep,
           bool darkText)
{
    return Theme{QString::fromLatin1(id), QString::fromLatin1(name),
                 Theme::Shades{light, base, deep}, darkText};
}

std::unique_ptr<ThemeStore>& sharedStore()
{
    static std::unique_ptr<ThemeStore> store;
    return store;
}

// The desktop's accent; the toolkit's highlight where no appearance service is installed.
QColor desktopAccent()
{
    if (const auto& appearance = Platform::installed().appearance)
        return appearance->accentColor();
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

bool desktopIsMulticolor()
{
    const auto& appearance = Platform::installed().appearance;
    return !appearance || !appearance->hasDesktopAccent();
}
} // namespace

QColor Theme::accent() const
{
    if (!shades)
        return desktopAccent();
    return Color::hex(shades->base);
}

Color::Dynamic Theme::accentText() const
{
    if (!shades)
        return Color::Dynamic::constant(desktopAccent());
    return Color::dynamic(shades->deep, shades->light);
}

std::optional<QColor> Theme::tint() const
{
    if (!shades)
        return std::nullopt;
    return Color::hex(shades->base);
}

QColor Theme::onAccent() const
{
    return darkText ? Color::hex(Color::darkInk) : QColor(Qt::white);
}

const QList<Theme>& Theme::all()
{
    static const QList<Theme> themes{
        system(),
        make("blue", "Blue", 0x7CC0FF, 0x0A84FF, 0x0064D2, false),
        make("indigo", "Indigo", 0xA5ADFF, 0x5E6AD2, 0x4650B8, false),
        make("violet", "Violet", 0xB9A6FF, 0x7B5CFF, 0x6342E6, false),
        make("pink", "Pink", 0xFF9CCB, 0xE84A93, 0xC0306F, false),
        make("red", "Red", 0xFF8A9A, 0xE11D48, 0xBE123C, false),
        make("orange", "Orange", 0xFFB87A, 0xF97316, 0xC2410C, false),
        make("yellow", "Yellow", 0xFFE17A, 0xF5B800, 0x946800, true),
        make("mint", "Mint", 0x8EEBC4, 0x2BC48A, 0x0F7A55, true),
        make("teal", "Teal", 0x8BE9F5, 0x06B6D4, 0x0E7490, true),
        make("graphite", "Graphite", 0xC7C7CC, 0x7C7C84, 0x55555C, false),
    };
    return themes;
}

const Theme& Theme::system()
{
    static const Theme theme{QStringLiteral("system"), QStringLiteral("System"), std::nullopt,
                             false};
    return theme;
}

const Theme* Theme::find(const QString& id)
{
    for (const auto& theme : all()) {
        if (theme.id == id)
            return &theme;
    }
    return nullptr;
}

const Theme& Theme::resolve(const QString& id)
{
    const Theme* theme = find(id);
    return theme ? *theme : system();
}

ThemeStore& ThemeStore::shared()
{
    auto& store = sharedStore();
    if (!store)
        store.reset(new ThemeStore);
    return *store;
}

void ThemeStore::resetSharedForTesting()
{
    sharedStore().reset();
}

ThemeStore::ThemeStore()
{
    macIsMulticolor_ = desktopIsMulticolor();
    // The store lives as long as the app (or until a test resets it); the connection ends
    // with whichever of the two goes first.
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this,
                &ThemeStore::systemColorsChanged);
    // An injected accent lasts for the run only: nothing is written at start.
    if (auto injected = Platform::process().rawEnvironmentValue(QStringLiteral("APP_ACCENT")))
        themeID_ = *injected;
    else
        themeID_ = Platform::userDefaults().string(accentKey).value_or(QStringLiteral("system"));
}

void ThemeStore::setThemeID(const QString& id)
{
    const bool differs = id != themeID_;
    themeID_ = id;
    Platform::userDefaults().setString(accentKey, id);
    if (differs)
        emit changed();
}

void ThemeStore::systemColorsChanged()
{
    setMacIsMulticolor(desktopIsMulticolor());
}

void ThemeStore::setMacIsMulticolor(bool multicolor)
{
    if (multicolor == macIsMulticolor_)
        return;
    macIsMulticolor_ = multicolor;
    emit macIsMulticolorChanged();
}
