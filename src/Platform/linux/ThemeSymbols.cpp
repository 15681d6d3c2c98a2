#include "Platform/linux/ThemeSymbols.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>

namespace Platform::linux_backend {

void ThemeSymbols::prepare() const
{
    if (prepared_)
        return;
    prepared_ = true;
    // Without a desktop theme of its own the toolkit only knows "hicolor", which has no
    // symbol icons; the installed Adwaita theme stands in then.
    // The search path also lacks the system's icon folders then.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

void ThemeSymbols::preferColourEmoji()
{
    const QString emoji = QString::fromLatin1(colourEmojiFamily);
    if (!QFontDatabase::families().contains(emoji))
        return;
    // Left to itself the toolkit takes the first font fontconfig lists for a missing glyph,
    // often a small monochrome symbol font. A substitute is asked before that list.
    QStringList families{QGuiApplication::font().family()};
    for (const auto type : {QFontDatabase::GeneralFont, QFontDatabase::FixedFont,
                            QFontDatabase::TitleFont, QFontDatabase::SmallestReadableFont})
        families << QFontDatabase::systemFont(type).family();
    families << QStringLiteral("Sans Serif") << QStringLiteral("sans-serif")
             << QStringLiteral("Monospace");
    families.removeDuplicates();
    for (const QString& family : families) {
        if (!QFont::substitutes(family).contains(emoji))
            QFont::insertSubstitution(family, emoji);
    }
}

QIcon ThemeSymbols::themeIcon(const QString& symbol) const
{
    prepare();
    for (const QString& name : freedesktopNames(symbol)) {
        QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}

} // namespace Platform::linux_backend
