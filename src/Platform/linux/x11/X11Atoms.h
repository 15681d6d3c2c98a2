#pragma once

// The atoms of the X11 backends, on any connection (Qt's, or one of our own on a worker
// thread): each name is interned once per connection, at its first use, and cached until the
// connection closes through `closeConnection` (X11PrivateConnection.h). The names are the rows
// of X11Atoms.def; a name missing there fails the build where it is asked for.

#include <QByteArray>

#include <iterator>
#include <string_view>

#include <xcb/xcb.h>

namespace Platform::linux_backend::x11 {

namespace atoms {
inline constexpr std::string_view names[] = {
#define TOLVANE_X11_ATOM(name) name,
#include "Platform/linux/x11/X11Atoms.def"
#undef TOLVANE_X11_ATOM
};
inline constexpr int count = int(std::size(names));
// Not constant: reaching it while a name is checked at compile time fails the build.
int nameMissingFromX11AtomsDef();
} // namespace atoms

// A name of X11Atoms.def, found in the table when the code is compiled.
class AtomName {
public:
    consteval AtomName(const char* name) : index_(indexOf(name)) {}
    constexpr int index() const { return index_; }
    constexpr std::string_view text() const { return atoms::names[index_]; }

private:
    static consteval int indexOf(std::string_view name)
    {
        for (int i = 0; i < atoms::count; ++i) {
            if (atoms::names[i] == name)
                return i;
        }
        return atoms::nameMissingFromX11AtomsDef();
    }
    int index_;
};

// The atom of `name` on `c`; XCB_ATOM_NONE without a connection or when the server does not
// answer. Any thread.
xcb_atom_t atom(xcb_connection_t* c, AtomName name);
// The same for a name that comes from data, not from the table: the formats our own drag
// carries, the selection a reader was made for.
xcb_atom_t atomNamed(xcb_connection_t* c, const QByteArray& name);
// An atom's name as the server knows it (empty when it knows none); cached like the atoms.
QByteArray atomText(xcb_connection_t* c, xcb_atom_t atom);
// Drops what was cached for `c`, which is about to close: a later connection may get its
// address.
void forgetAtoms(xcb_connection_t* c);

} // namespace Platform::linux_backend::x11
