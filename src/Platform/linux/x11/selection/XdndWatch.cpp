#include "Platform/linux/x11/selection/XdndWatch.h"

#include "Platform/linux/x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

namespace Platform::linux_backend::x11 {

namespace {

class XdndFilter final : public QAbstractNativeEventFilter {
public:
    explicit XdndFilter(xcb_connection_t* c)
        : enter_(atom(c, "XdndEnter")), position_(atom(c, "XdndPosition")),
          drop_(atom(c, "XdndDrop"))
    {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->format != 32)
            return false;
        if (client->type == enter_) {
            drag.source = client->data.data32[0];
            drag.enterTypes.clear();
            for (int i = 2; i < 5; ++i) {
                if (client->data.data32[i] != XCB_ATOM_NONE)
                    drag.enterTypes << client->data.data32[i];
            }
        } else if (client->type == position_) {
            drag.source = client->data.data32[0];
        } else if (client->type == drop_) {
            drag.source = client->data.data32[0];
            drag.dropTime = client->data.data32[2];
        }
        return false;
    }
    XdndDrag drag;

private:
    xcb_atom_t enter_;
    xcb_atom_t position_;
    xcb_atom_t drop_;
};

} // namespace

const XdndDrag* watchXdnd()
{
    // Lives as long as the process; the toolkit keeps a plain pointer to it. Installed again
    // on an application made after the first is gone (a test's).
    static XdndFilter* filter = nullptr;
    static QPointer<QCoreApplication> installedOn;
    xcb_connection_t* c = connection();
    if (!c)
        return nullptr;
    if (!filter)
        filter = new XdndFilter(c);
    if (installedOn != QCoreApplication::instance()) {
        installedOn = QCoreApplication::instance();
        installedOn->installNativeEventFilter(filter);
    }
    return &filter->drag;
}

} // namespace Platform::linux_backend::x11
