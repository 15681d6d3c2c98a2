#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// The window system's Space calls, as the hosts use them: the main connection, the active
// Space and its type. They come from `Platform::Spaces`; when it cannot tell the active Space,
// there are no calls and the active Space never counts as full-screen.
namespace FloatingSpaces {

// The type of a full-screen Space.
inline constexpr qint32 fullScreenSpaceType = 4;

struct Calls {
    std::function<qint32()> mainConnectionID;
    std::function<quint64(qint32)> getActiveSpace;
    std::function<qint32(qint32, quint64)> spaceGetType;
};

std::optional<Calls> calls();
// The active Space is a full-screen one.
bool activeSpaceIsFullScreen();

} // namespace FloatingSpaces
