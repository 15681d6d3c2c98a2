#include "Platform/linux/ThemeSymbols.h"

namespace Platform::linux_backend {

void ThemeSymbols::prepare() const
{
    if (prepared_)
        return;
    prepared_ = true;
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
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
