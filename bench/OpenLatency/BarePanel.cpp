// BarePanel KEYS
// The floor under a tool's later opening for bench/open-tools.sh: a bare Qt Widgets panel (a
// frameless tool window with one label, nothing else) that a global shortcut shows and hides,
// grabbed on the toolkit's own X connection as the app grabs its shortcuts. KEYS as OpenWatch
// takes them ("super+alt+0"). Runs until killed.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Shortcut {
    xcb_keycode_t key = 0;
    uint16_t modifiers = 0;
};

Shortcut shortcutOf(const char* combo)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    Shortcut shortcut;
    std::string rest(combo);
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find('+', start);
        const std::string name = rest.substr(start, end == std::string::npos ? end : end - start);
        if (end == std::string::npos) {
            const KeySym sym = XStringToKeysym(name.c_str());
            shortcut.key = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            break;
        }
        if (name == "super")
            shortcut.modifiers |= XCB_MOD_MASK_4;
        else if (name == "alt")
            shortcut.modifiers |= XCB_MOD_MASK_1;
        else if (name == "shift")
            shortcut.modifiers |= XCB_MOD_MASK_SHIFT;
        else if (name == "ctrl")
            shortcut.modifiers |= XCB_MOD_MASK_CONTROL;
        start = end + 1;
    }
    XCloseDisplay(display);
    return shortcut;
}

class Toggle final : public QAbstractNativeEventFilter {
public:
    Toggle(QWidget& panel, Shortcut shortcut) : panel_(panel), shortcut_(shortcut) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        if (press->detail != shortcut_.key)
            return false;
        panel_.setVisible(!panel_.isVisible());
        return true;
    }

private:
    QWidget& panel_;
    Shortcut shortcut_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s KEYS\n", argv[0]);
        return 2;
    }
    const Shortcut shortcut = shortcutOf(argv[1]);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!shortcut.key || !x11) {
        std::fprintf(stderr, "BarePanel: no X display, or unknown keys %s\n", argv[1]);
        return 2;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 0, root, shortcut.modifiers, shortcut.key,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
        std::free(error);
        std::fprintf(stderr, "BarePanel: %s is taken\n", argv[1]);
        return 2;
    }

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.setWindowTitle(QStringLiteral("bare panel"));
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(new QLabel(QStringLiteral("A bare Qt panel")));
    panel.resize(360, 240);
    panel.move(540, 330);
    Toggle toggle(panel, shortcut);
    app.installNativeEventFilter(&toggle);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
