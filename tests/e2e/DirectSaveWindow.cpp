// A drop window that speaks X11's direct save as file managers do: on a drop whose source
// promises a file, it reads the name the source offers, writes back a file URI in its folder,
// asks the source to save through the drag's selection and prints the answer; then it tells
// the source the drop is finished. Prints READY once mapped, ENTERED when a drag comes in,
// ANSWER S, F, E or NONE after a promise, NO PROMISE for any other drop.
// Usage: E2EDirectSaveWindow FOLDER TITLE

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A path as a URI's path: every byte but the unreserved ones and "/" percent-encoded.
std::string encoded(const std::string& path)
{
    std::string out;
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("-._~/", c)) {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string property(Display* d, Window w, Atom name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(d, w, name, 0, 65536, False, AnyPropertyType, &type, &format, &count,
                           &after, &value) != Success ||
        !value)
        return {};
    std::string text(reinterpret_cast<char*>(value), count * (format / 8));
    XFree(value);
    return text;
}

std::vector<Atom> atoms(Display* d, Window w, Atom name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = nullptr;
    std::vector<Atom> list;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                           &value) == Success &&
        value) {
        const auto* a = reinterpret_cast<const Atom*>(value);
        list.assign(a, a + count);
        XFree(value);
    }
    return list;
}

void send(Display* d, Window to, Atom type, long l1, long l2, long l3, long l4, Window from)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(from);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER TITLE\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    const Window root = DefaultRootWindow(d);
    const Window w = XCreateSimpleWindow(d, root, 100, 100, 320, 240, 0, 0, 0xe0e0e0);
    XStoreName(d, w, argv[2]);
    const Atom aware = XInternAtom(d, "XdndAware", False);
    const long version = 5;
    XChangeProperty(d, w, aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    const Atom enter = XInternAtom(d, "XdndEnter", False);
    const Atom position = XInternAtom(d, "XdndPosition", False);
    const Atom status = XInternAtom(d, "XdndStatus", False);
    const Atom drop = XInternAtom(d, "XdndDrop", False);
    const Atom finished = XInternAtom(d, "XdndFinished", False);
    const Atom leave = XInternAtom(d, "XdndLeave", False);
    const Atom typeList = XInternAtom(d, "XdndTypeList", False);
    const Atom copy = XInternAtom(d, "XdndActionCopy", False);
    const Atom selection = XInternAtom(d, "XdndSelection", False);
    const Atom directSave = XInternAtom(d, "XdndDirectSave0", False);
    const Atom textPlain = XInternAtom(d, "text/plain", False);
    const Atom answer = XInternAtom(d, "E2E_DIRECT_SAVE", False);
    XSelectInput(d, w, StructureNotifyMask | PropertyChangeMask);
    XMapWindow(d, w);
    char host[256] = {};
    gethostname(host, sizeof host - 1);

    Window source = 0;
    std::vector<Atom> offered;
    while (true) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify) {
            std::printf("READY\n");
            std::fflush(stdout);
            continue;
        }
        if (e.type != ClientMessage)
            continue;
        const auto& m = e.xclient;
        if (m.message_type == enter) {
            source = Window(m.data.l[0]);
            offered.clear();
            if (m.data.l[1] & 1)
                offered = atoms(d, source, typeList);
            else
                for (int i = 2; i < 5; ++i)
                    if (m.data.l[i])
                        offered.push_back(Atom(m.data.l[i]));
            std::printf("ENTERED\n");
            std::fflush(stdout);
        } else if (m.message_type == position) {
            send(d, Window(m.data.l[0]), status, 1, 0, 0, long(copy), w);
        } else if (m.message_type == leave) {
            source = 0;
        } else if (m.message_type == drop) {
            const Time time = Time(m.data.l[2]);
            const bool promise =
                std::find(offered.begin(), offered.end(), directSave) != offered.end();
            if (!promise) {
                std::printf("NO PROMISE\n");
                std::fflush(stdout);
                send(d, source, finished, 0, 0, 0, 0, w);
                continue;
            }
            std::string name = property(d, source, directSave);
            if (name.empty() || name.find('/') != std::string::npos)
                name = "unnamed";
            const std::string uri = "file://" + std::string(host) + encoded(folder + "/" + name);
            XChangeProperty(d, source, directSave, textPlain, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uri.data()), int(uri.size()));
            XConvertSelection(d, selection, directSave, answer, w, time);
            XFlush(d);
            std::string said = "NONE";
            const std::time_t until = std::time(nullptr) + 15;
            while (std::time(nullptr) < until) {
                XEvent reply;
                if (XCheckTypedWindowEvent(d, w, SelectionNotify, &reply)) {
                    if (reply.xselection.property != None)
                        said = property(d, w, answer).substr(0, 1);
                    break;
                }
                usleep(20000);
            }
            std::printf("ANSWER %s %s\n", said.c_str(), name.c_str());
            std::fflush(stdout);
            send(d, source, finished, said == "S" ? 1 : 0, said == "S" ? long(copy) : 0, 0, 0, w);
        }
    }
}
