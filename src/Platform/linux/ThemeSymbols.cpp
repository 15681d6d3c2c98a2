#include "Platform/linux/ThemeSymbols.h"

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
