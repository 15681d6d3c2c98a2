#include "Platform/linux/x11/X11Atoms.h"

#include <QHash>

#include <array>
#include <cstdlib>
#include <mutex>

namespace Platform::linux_backend::x11 {

namespace {

struct Cache {
    std::array<xcb_atom_t, atoms::count> listed{};
    QHash<QByteArray, xcb_atom_t> named;
    QHash<xcb_atom_t, QByteArray> texts;
};

// Guards the caches: the readers of our own connections intern on their worker threads.
std::mutex cacheMutex;

QHash<xcb_connection_t*, Cache>& caches()
{
    // Never destroyed: a connection may close while the process ends, after static objects go.
    static auto* all = new QHash<xcb_connection_t*, Cache>;
    return *all;
}

// One round trip, made without the lock held.
xcb_atom_t intern(xcb_connection_t* c, const char* name, qsizetype length)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(length), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

} // namespace

int atoms::nameMissingFromX11AtomsDef()
{
    return -1;
}

xcb_atom_t atom(xcb_connection_t* c, AtomName name)
{
    if (!c)
        return XCB_ATOM_NONE;
    {
        std::lock_guard lock(cacheMutex);
        const xcb_atom_t known = caches()[c].listed[size_t(name.index())];
        if (known != XCB_ATOM_NONE)
            return known;
    }
    const std::string_view text = name.text();
    const xcb_atom_t value = intern(c, text.data(), qsizetype(text.size()));
    if (value != XCB_ATOM_NONE) {
        std::lock_guard lock(cacheMutex);
        caches()[c].listed[size_t(name.index())] = value;
    }
    return value;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const QByteArray& name)
{
    if (!c || name.isEmpty())
        return XCB_ATOM_NONE;
    {
        std::lock_guard lock(cacheMutex);
        const Cache& cache = caches()[c];
        const auto it = cache.named.constFind(name);
        if (it != cache.named.constEnd())
            return *it;
    }
    const xcb_atom_t value = intern(c, name.constData(), name.size());
    if (value != XCB_ATOM_NONE) {
        std::lock_guard lock(cacheMutex);
        caches()[c].named.insert(name, value);
    }
    return value;
}

QByteArray atomText(xcb_connection_t* c, xcb_atom_t atom)
{
    if (!c || atom == XCB_ATOM_NONE)
        return {};
    {
        std::lock_guard lock(cacheMutex);
        const Cache& cache = caches()[c];
        const auto it = cache.texts.constFind(atom);
        if (it != cache.texts.constEnd())
            return *it;
    }
    auto* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    QByteArray text;
    if (reply)
        text = QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    std::lock_guard lock(cacheMutex);
    caches()[c].texts.insert(atom, text);
    return text;
}

void forgetAtoms(xcb_connection_t* c)
{
    std::lock_guard lock(cacheMutex);
    caches().remove(c);
}

} // namespace Platform::linux_backend::x11
