#pragma once

#include "Platform/Symbols.h"

namespace Platform::linux_backend {

// Symbols from the freedesktop icon theme the desktop uses. Where the toolkit has no theme
// of its own (a bare X session, the offscreen platform) it is set to Adwaita, which the setup
// installs.
class ThemeSymbols final : public Symbols {
public:
    QIcon themeIcon(const QString& symbol) const override;

private:
    void prepare() const;
    mutable bool prepared_ = false;
};

} // namespace Platform::linux_backend
