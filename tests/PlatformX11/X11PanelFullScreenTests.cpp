#include "Platform/linux/x11/X11PanelWindows.h"
#include "Support/WaitFor.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "Support/X11Client.h"

#include <X11/Xatom.h>

using Platform::linux_backend::X11PanelWindows;

namespace {

// A small reparenting window manager on a connection of its own, as slow as a busy one: it
// takes each event in order but only `delay` milliseconds after it came. It lets go of a
// client's window that was unmapped as openbox does, by unmapping it again, taking it back to
// the root and clearing WM_STATE and its place in _NET_CLIENT_LIST. It works only while
// `pump()` is called. Errors (about windows gone meanwhile) are let pass.
class SlowWindowManager {
public:
    explicit SlowWindowManager(int delay) : delay_(delay)
    {
        Display* d = client_.display();
        if (!d)
            return;
        previousHandler_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        wmState_ = XInternAtom(d, "WM_STATE", False);
        clientList_ = XInternAtom(d, "_NET_CLIENT_LIST", False);
        XSelectInput(d, client_.root(), SubstructureRedirectMask | SubstructureNotifyMask);
        client_.sync();
        publishList();
    }
    ~SlowWindowManager()
    {
        if (Display* d = client_.display()) {
            XSelectInput(d, client_.root(), NoEventMask);
            XDeleteProperty(d, client_.root(), clientList_);
            client_.sync();
            XSetErrorHandler(previousHandler_);
        }
    }
    X11Client& client() { return client_; }

    void pump()
    {
        Display* d = client_.display();
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            queue_.append({e, QDeadlineTimer(delay_)});
        }
        while (!queue_.isEmpty() && queue_.first().due.hasExpired())
            handle(queue_.takeFirst().event);
        client_.sync();
    }
    bool manages(Window w) const { return frames_.contains(w); }
    int releases() const { return released_; }

private:
    void handle(const XEvent& e)
    {
        Display* d = client_.display();
        switch (e.type) {
        case MapRequest:
            manage(e.xmaprequest.window);
            break;
        case ConfigureRequest: {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            const auto frame = frames_.constFind(r.window);
            if (frame == frames_.constEnd()) {
                XConfigureWindow(d, r.window, r.value_mask, &changes);
                break;
            }
            // Framed: the frame moves and stacks, the window takes the size.
            XConfigureWindow(d, *frame, r.value_mask & (CWX | CWY | CWWidth | CWHeight), &changes);
            changes.x = 0;
            changes.y = 0;
            XConfigureWindow(d, r.window, r.value_mask & (CWWidth | CWHeight), &changes);
            break;
        }
        case UnmapNotify: {
            const Window w = e.xunmap.window;
            if (frames_.contains(w) && !ownUnmaps_.remove(w))
                release(w);
            break;
        }
        case DestroyNotify:
            if (frames_.contains(e.xdestroywindow.window))
                release(e.xdestroywindow.window);
            break;
        default:
            break;
        }
    }

    void manage(Window w)
    {
        Display* d = client_.display();
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a) || a.override_redirect)
            return;
        if (!frames_.contains(w)) {
            const Window frame =
                XCreateSimpleWindow(d, client_.root(), a.x, a.y, a.width, a.height, 0, 0, 0);
            XSelectInput(d, frame, SubstructureRedirectMask | SubstructureNotifyMask);
            XAddToSaveSet(d, w);
            XReparentWindow(d, w, frame, 0, 0);
            frames_.insert(w, frame);
            XMapWindow(d, frame);
        }
        XMapWindow(d, w);
        const long normal[2] = {1, 0};
        XChangeProperty(d, w, wmState_, wmState_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(normal), 2);
        publishList();
    }

    void release(Window w)
    {
        Display* d = client_.display();
        const Window frame = frames_.take(w);
        // As openbox withdraws a window: unmapped again, whatever its client did since.
        ownUnmaps_.insert(w);
        XUnmapWindow(d, w);
        XReparentWindow(d, w, client_.root(), 0, 0);
        XRemoveFromSaveSet(d, w);
        XDestroyWindow(d, frame);
        XDeleteProperty(d, w, wmState_);
        publishList();
        ++released_;
    }

    void publishList()
    {
        QList<long> list;
        for (auto it = frames_.constBegin(); it != frames_.constEnd(); ++it)
            list.append(long(it.key()));
        XChangeProperty(client_.display(), client_.root(), clientList_, XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                        int(list.size()));
    }

    X11Client client_;
    int delay_;
    Atom wmState_ = None;
    Atom clientList_ = None;
    QHash<Window, Window> frames_; // client window -> its frame
    struct Queued {
        XEvent event;
        QDeadlineTimer due;
    };
    QList<Queued> queue_;
    XErrorHandler previousHandler_ = nullptr;
    QSet<Window> ownUnmaps_;
    int released_ = 0;
};

struct Facts {
    bool viewable = false;
    bool overrideRedirect = false;
    bool onRoot = false;
};

Facts factsOf(Display* d, Window w)
{
    Facts facts;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return facts;
    facts.viewable = a.map_state == IsViewable;
    facts.overrideRedirect = a.override_redirect;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        facts.onRoot = parent == root;
        XFree(children);
    }
    return facts;
}

// What the panel goes through while the window manager is still letting go of it.
enum class Meanwhile { nothing, hidden, hiddenAndShown, backToManager };

struct Case {
    const char* name;
    Meanwhile meanwhile;
    // How the panel's window ends once the manager is done.
    bool viewable;
    bool ours; // override-redirect, on the root
};

} // namespace

TEST(X11PanelFullScreen, APanelLeavesASlowWindowManagerMappedAndViewableWhateverHappensMeanwhile)
{
    const Case cases[] = {
        {"nothing", Meanwhile::nothing, true, true},
        {"hidden", Meanwhile::hidden, false, true},
        {"hidden and shown again", Meanwhile::hiddenAndShown, true, true},
        {"back to the window manager", Meanwhile::backToManager, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlowWindowManager wm(400);
        ASSERT_X11_CLIENT(wm.client());
        Display* d = wm.client().display();
        X11PanelWindows panels;
        QWidget panel;
        panel.resize(160, 90);
        panels.prepare(&panel, 3);
        panel.move(200, 200);
        panel.show();
        const auto native = Window(panel.internalWinId());
        ASSERT_TRUE(waitFor([&] {
            wm.pump();
            return wm.manages(native) && factsOf(d, native).viewable;
        }));

        panels.setAboveFullScreen(&panel, true);
        switch (c.meanwhile) {
        case Meanwhile::nothing:
            break;
        case Meanwhile::hidden:
            panel.hide();
            break;
        case Meanwhile::hiddenAndShown:
            panel.hide();
            waitFor(
                [&] {
                    wm.pump();
                    return false;
                },
                100);
            panel.show();
            break;
        case Meanwhile::backToManager:
            waitFor(
                [&] {
                    wm.pump();
                    return false;
                },
                100);
            panels.setAboveFullScreen(&panel, false);
            break;
        }
        // Past the manager's letting go and a while after it: the window's state holds.
        ASSERT_TRUE(waitFor([&] {
            wm.pump();
            return wm.releases() >= 1;
        }));
        waitFor(
            [&] {
                wm.pump();
                return false;
            },
            600);
        const Facts facts = factsOf(d, native);
        EXPECT_EQ(facts.viewable, c.viewable);
        EXPECT_EQ(facts.overrideRedirect && facts.onRoot, c.ours);
        if (!c.ours) {
            EXPECT_TRUE(wm.manages(native));
        }
        if (c.meanwhile == Meanwhile::hidden) {
            // Shown later, it shows at once as ours.
            panel.show();
            EXPECT_TRUE(waitFor([&] {
                wm.pump();
                const Facts now = factsOf(d, native);
                return now.viewable && now.overrideRedirect && now.onRoot;
            }));
        }
    }
}

TEST(X11PanelFullScreen, APanelDestroyedWhileTheWindowManagerLetsGoLeavesNothingBehind)
{
    SlowWindowManager wm(300);
    ASSERT_X11_CLIENT(wm.client());
    X11PanelWindows panels;
    auto panel = std::make_unique<QWidget>();
    panel->resize(160, 90);
    panels.prepare(panel.get(), 3);
    panel->show();
    const auto native = Window(panel->internalWinId());
    ASSERT_TRUE(waitFor([&] {
        wm.pump();
        return wm.manages(native);
    }));
    panels.setAboveFullScreen(panel.get(), true);
    // As at a quit: the window goes while the manager still holds it.
    panel.reset();
    EXPECT_FALSE(waitFor(
        [&] {
            wm.pump();
            return false;
        },
        2000));
    // Still answering, with no window of its own left.
    QWidget other;
    panels.prepare(&other, 3);
    other.show();
    EXPECT_TRUE(waitFor([&] {
        wm.pump();
        return wm.manages(Window(other.internalWinId()));
    }));
}
