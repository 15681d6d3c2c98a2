#pragma once

#include "Platform/DragPasteboard.h"
#include "Platform/linux/x11/X11PrivateConnection.h"

#include <memory>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace Platform::linux_backend {

class X11SelectionReader;
namespace x11 {
struct XdndDrag;
}

// The X11 drag pasteboard: the owner of "XdndSelection", watched through XFixes on a
// connection of our own, so every drag that starts on the display moves the change count
// without any polling. The text is asked of the drag's source as UTF-8 and waited for at most
// a fifth of a second. Without an X display (or without XFixes) the count never moves.
class XFixesDragPasteboard final : public DragPasteboard {
public:
    XFixesDragPasteboard();
    ~XFixesDragPasteboard() override;

    int changeCount() const override
    {
        start();
        return count_;
    }
    std::optional<Text> plainString(qsizetype maxBytes) const override;
    // The owner's "XdndTypeList", else what it answers to a TARGETS conversion.
    std::optional<QStringList> types() const override;
    // On a connection of its own, on a worker thread: the main loop never waits for it.
    void askSource(std::chrono::milliseconds bound, QObject* context,
                   std::function<void(bool)> done) override;
    // Through a selection reader of its own on "XdndSelection".
    void readDrop(const DropLimits& limits, QObject* context,
                  std::function<void(DropContents)> done) override;
    void ownDragStarting(const QMimeData* data) override;

protected:
    // The display is opened at the first use, once the application exists.
    void connectNotify(const QMetaMethod& signal) override;

private:
    void start() const;
    // Handles what the connection has queued; true when a conversion answer came.
    bool drain(xcb_atom_t* convertedProperty = nullptr) const;
    // Counts a drag's notice; true for a conversion's answer, whose property it notes.
    bool handle(const xcb_generic_event_t& event, xcb_atom_t* convertedProperty) const;
    // Asks the drag's source for `target` into our property and waits for the answer at most
    // a fifth of a second; the property that came, or none.
    std::optional<xcb_atom_t> convert(xcb_atom_t target) const;
    QStringList atomNames(const xcb_atom_t* atoms, int count) const;

    mutable bool started_ = false;
    mutable x11::PrivateConnection connection_;
    mutable xcb_window_t window_ = 0;
    mutable xcb_atom_t selection_ = 0;
    mutable xcb_atom_t property_ = 0;
    mutable quint8 fixesFirstEvent_ = 0;
    mutable QSocketNotifier* notifier_ = nullptr;
    mutable int count_ = 0;
    mutable bool pendingChange_ = false;
    std::unique_ptr<X11SelectionReader> dropReader_;
    // The latest drag over our windows (its drop's time, its types), from the toolkit's events.
    mutable const x11::XdndDrag* drag_ = nullptr;
};

} // namespace Platform::linux_backend
