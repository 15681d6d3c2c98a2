#include "Floating/Panels/FloatingSpaces.h"

#include "Platform/Platform.h"
#include "Platform/Spaces.h"

namespace FloatingSpaces {

std::optional<Calls> calls()
{
    if (!Platform::spaces().isAvailable())
        return std::nullopt;
    Calls c;
    c.mainConnectionID = [] { return qint32(0); };
    c.getActiveSpace = [](qint32) { return Platform::spaces().activeSpace().value_or(0); };
    c.spaceGetType = [](qint32, quint64 space) {
        auto& spaces = Platform::spaces();
        // Each answer is a question to the window server; most Spaces are not full screen.
        return spaces.isFullScreenSpace() && spaces.activeSpace() == space ? fullScreenSpaceType
                                                                           : qint32(0);
    };
    return c;
}

bool activeSpaceIsFullScreen()
{
    const auto c = calls();
    if (!c)
        return false;
    const qint32 connection = c->mainConnectionID();
    return c->spaceGetType(connection, c->getActiveSpace(connection)) == fullScreenSpaceType;
}

} // namespace FloatingSpaces
