#include "Floating/Panels/FloatingToolThemed.h"

#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/Themed.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"

FloatingToolThemed::FloatingToolThemed(QWidget* content, FloatingToolID tool,
                                       FloatingToolSettings& settings, ThemeStore& themeStore)
    : FloatingDecoration(content), tool_(tool), settings_(settings), themeStore_(themeStore),
      original_(content->palette())
{
    original_.setResolveMask(content->palette().resolveMask());
    connect(&themeStore, &ThemeStore::changed, this, &FloatingToolThemed::apply);
    connect(&themeStore, &ThemeStore::macIsMulticolorChanged, this, &FloatingToolThemed::apply);
    connect(&settings, &FloatingToolSettings::changed, this, &FloatingToolThemed::apply);
    // The System theme's accent is the desktop's, which changes without the store: the
    // background colours derived from it must follow.
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, &FloatingToolThemed::apply);
    apply();
}

void FloatingToolThemed::apply()
{
    const Theme theme = settings_.theme(tool_);
    auto& environment = FloatingEnvironment::of(widget());
    environment.setToolTheme(theme);
    environment.setBackgroundColor(settings_.backgroundColor(tool_));
    applyThemeTint(widget(), theme.tint(), original_);
}

FloatingToolThemed* floatingToolThemed(QWidget* content, FloatingToolID tool,
                                       FloatingToolSettings& settings, ThemeStore& themeStore)
{
    return new FloatingToolThemed(content, tool, settings, themeStore);
}
