#include "Platform/linux/ThemeSymbols.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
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
    // A name that is only an alias ("Sans Serif", "Monospace") would then resolve to the
    // substitute itself, whose digits are wide emoji glyphs: such a name keeps the family it
    // resolves to now ahead of the emoji font. Every name is resolved before any substitute
    // goes in, so no answer depends on one inserted before it.
    QList<std::pair<QString, QStringList>> substitutes;
    for (const QString& family : families) {
        if (QFont::substitutes(family).contains(emoji))
            continue;
        const QString resolved = QFontInfo(QFont(family)).family();
        substitutes.append({family, resolved.compare(family, Qt::CaseInsensitive) == 0
                                        ? QStringList{emoji}
                                        : QStringList{resolved, emoji}});
    }
    for (const auto& [family, list] : substitutes)
        QFont::insertSubstitutions(family, list);
    // The application's own font names the emoji font as its second family, which the
    // toolkit asks glyph by glyph, whether its first name is a family or an alias.
    QFont font = QGuiApplication::font();
    const QString own = QFontInfo(font).family();
    if (own != emoji && !font.families().contains(emoji)) {
        font.setFamilies({own, emoji});
        QGuiApplication::setFont(font);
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
