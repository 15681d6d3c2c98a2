#pragma once

#include "Platform/Symbols.h"

namespace Platform::linux_backend {

// Symbols from the freedesktop icon theme the desktop uses. Where the toolkit has no theme
// of its own (a bare X session, the offscreen platform) it is set to Adwaita, which the setup
// installs.
class ThemeSymbols final : public Symbols {
public:
    QIcon themeIcon(const QString& symbol) const override;
    // Makes emoji draw in colour wherever text is drawn: the installed colour emoji font
    // becomes the first fallback of the application's fonts. Without one nothing changes.
    // Call once the application object exists.
    static void preferColourEmoji();
    static constexpr const char* colourEmojiFamily = "Noto Color Emoji";

private:
    void prepare() const;
    mutable bool prepared_ = false;
};

} // namespace Platform::linux_backend
