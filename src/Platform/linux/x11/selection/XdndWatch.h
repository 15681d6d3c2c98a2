#pragma once

// What the XDND messages that reach our windows tell of the latest drag over them, noted as
// the toolkit receives them by one filter on the application's native events that only looks:
// it never takes a message away from the toolkit. The drop's content and promised files are
// asked of the source these name, for the drop of the time they name.

#include <QList>

namespace Platform::linux_backend::x11 {

struct XdndDrag {
    // The source's window, from its XdndEnter, XdndPosition and XdndDrop messages (0: none yet).
    quint32 source = 0;
    // The time the source stamped its latest XdndDrop with (0: none yet). The source hands the
    // content over for the drop of that time, and a toolkit source no longer answers a request
    // for "now" once its drop was sent.
    quint32 dropTime = 0;
    // The types (up to three) its latest XdndEnter named; more lie in its "XdndTypeList".
    QList<quint32> enterTypes;
};

// The watch, started at the first call; null when the app does not run on X11. Main thread.
const XdndDrag* watchXdnd();

} // namespace Platform::linux_backend::x11
