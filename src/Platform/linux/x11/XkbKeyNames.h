#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;

namespace Platform::linux_backend {

// Names keys with an XKB keymap: the text a key types with no modifier held, in the first
// layout group, upper-cased. The keymap comes from the X server (the layout in use) or, for
// tests and for sessions without a server keymap, from layout names ("de", "us").
class XkbKeyNames {
public:
    ~XkbKeyNames();
    XkbKeyNames(XkbKeyNames&&) noexcept;
    XkbKeyNames& operator=(XkbKeyNames&&) noexcept;

    // The keymap of the server's core keyboard; none without the XKB extension.
    static std::optional<XkbKeyNames> fromServer(xcb_connection_t* connection);
    // A keymap compiled from the system's keyboard descriptions; none when they are missing.
    static std::optional<XkbKeyNames> fromLayout(const QString& layout,
                                                 const QString& variant = QString());

    // The name of an X11 key code; none when the key types nothing printable.
    std::optional<QString> name(quint32 x11KeyCode) const;

private:
    XkbKeyNames(xkb_context* context, xkb_keymap* keymap);
    struct Deleter {
        void operator()(xkb_context* c) const;
        void operator()(xkb_keymap* k) const;
    };
    std::unique_ptr<xkb_context, Deleter> context_;
    std::unique_ptr<xkb_keymap, Deleter> keymap_;
};

} // namespace Platform::linux_backend
