#pragma once

#include "Platform/AppIcons.h"
#include "Platform/Symbols.h"

#include <QHash>

#include <memory>

namespace Platform::linux_backend {

// Symbols from the freedesktop icon theme the desktop uses. Where the toolkit has no theme
// of its own (a bare X session, the offscreen platform) it is Adwaita, which the setup
// installs. The theme's folders are listed and its files read by our own lookup over FileKit,
// never by the toolkit's: any program of the user's can leave a named pipe or a device where a
// theme file belongs, and the toolkit would wait on it for good on the main thread.
class ThemeSymbols final : public Symbols {
public:
    QIcon themeIcon(const QString& symbol) const override;
    // The icon of one freedesktop name ("go-up", "list-remove"), null when no theme has it.
    QIcon freedesktopIcon(const QString& name) const override;
    // Makes emoji draw in colour wherever text is drawn: the installed colour emoji font
    // becomes the first fallback of the application's fonts. Without one nothing changes.
    // Call once the application object exists.
    static void preferColourEmoji();
    static constexpr const char* colourEmojiFamily = "Noto Color Emoji";

private:
    const AppIcons::Index& lookupIndex() const;
    mutable std::shared_ptr<const AppIcons::Index> index_;
    mutable QHash<QString, QIcon> icons_;
};

} // namespace Platform::linux_backend
