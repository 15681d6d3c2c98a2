#include "Platform/linux/x11/X11PropertyChanges.h"

#include "Platform/linux/x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace Platform::linux_backend::x11 {

class PropertyNoticeFilter final : public QAbstractNativeEventFilter {
public:
    static PropertyNoticeFilter& shared()
    {
        // Lives as long as the process; the toolkit keeps a plain pointer to it.
        static auto* filter = new PropertyNoticeFilter;
        return *filter;
    }

    void subscribe(PropertyChanges* subscriber)
    {
        // Installed on the application that runs now (a test may make another after the
        // first is gone).
        if (installedOn_ != QCoreApplication::instance()) {
            installedOn_ = QCoreApplication::instance();
            if (installedOn_)
                installedOn_->installNativeEventFilter(this);
        }
        subscribers_.append(subscriber);
    }
    void unsubscribe(PropertyChanges* subscriber) { subscribers_.removeAll(subscriber); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY || subscribers_.isEmpty())
            return false;
        const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // A handler may end a subscription, its own or another's, while the notice goes round.
        const QList<PropertyChanges*> now = subscribers_;
        for (PropertyChanges* subscriber : now) {
            if (subscribers_.contains(subscriber))
                subscriber->handler_(notify);
        }
        return false;
    }

private:
    QList<PropertyChanges*> subscribers_;
    QPointer<QCoreApplication> installedOn_;
};

PropertyChanges::PropertyChanges(xcb_window_t window, Handler handler)
    : handler_(std::move(handler))
{
    PropertyNoticeFilter::shared().subscribe(this);
    add(window);
}

PropertyChanges::~PropertyChanges()
{
    PropertyNoticeFilter::shared().unsubscribe(this);
}

void PropertyChanges::add(xcb_window_t window)
{
    addPropertyChanges(window);
}

} // namespace Platform::linux_backend::x11
