#include "Platform/linux/x11/XkbKeyNames.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace Platform::linux_backend {

void XkbKeyNames::Deleter::operator()(xkb_context* c) const
{
    xkb_context_unref(c);
}
void XkbKeyNames::Deleter::operator()(xkb_keymap* k) const
{
    xkb_keymap_unref(k);
}

XkbKeyNames::XkbKeyNames(xkb_context* context, xkb_keymap* keymap)
    : context_(context), keymap_(keymap)
{}
XkbKeyNames::~XkbKeyNames() = default;
XkbKeyNames::XkbKeyNames(XkbKeyNames&&) noexcept = default;
XkbKeyNames& XkbKeyNames::operator=(XkbKeyNames&&) noexcept = default;

std::optional<XkbKeyNames> XkbKeyNames::fromServer(xcb_connection_t* connection)
{
    if (!connection)
        return std::nullopt;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return std::nullopt;
    auto* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return std::nullopt;
    auto* keymap =
        xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return std::nullopt;
    }
    return XkbKeyNames(context, keymap);
}

std::optional<XkbKeyNames> XkbKeyNames::fromLayout(const QString& layout, const QString& variant)
{
    auto* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context)
        return std::nullopt;
    const QByteArray layoutName = layout.toUtf8();
    const QByteArray variantName = variant.toUtf8();
    xkb_rule_names names{};
    names.layout = layoutName.constData();
    names.variant = variantName.isEmpty() ? nullptr : variantName.constData();
    auto* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return std::nullopt;
    }
    return XkbKeyNames(context, keymap);
}

std::optional<QString> XkbKeyNames::name(quint32 x11KeyCode) const
{
    if (!keymap_ || !xkb_keycode_is_legal_x11(x11KeyCode))
        return std::nullopt;
    // A fresh state: no modifier held, no latched or locked group.
    std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(xkb_state_new(keymap_.get()),
                                                           xkb_state_unref);
    if (!state)
        return std::nullopt;
    char buffer[64];
    const int length = xkb_state_key_get_utf8(state.get(), x11KeyCode, buffer, sizeof buffer);
    if (length <= 0 || length >= int(sizeof buffer))
        return std::nullopt;
    const QString text = QString::fromUtf8(buffer, length);
    // Control characters (Escape, Delete) would show as nothing in a label.
    for (const QChar c : text) {
        if (!c.isPrint())
            return std::nullopt;
    }
    return text.toUpper();
}

} // namespace Platform::linux_backend
