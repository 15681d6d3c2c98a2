#include "KavoDock/KavoDockInput.h"

#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/Screens.h"

#include <QGuiApplication>

namespace {
// A drag text longer than this is no Shelf tile and is not parsed.
constexpr qsizetype maxShelfTextBytes = 4096;
} // namespace

bool KavoDockInput::leftButtonDown() const
{
    return Platform::installed().pointer &&
           Platform::pointer().pressedButtons().testFlag(Qt::LeftButton);
}

Platform::ScreenPoint KavoDockInput::pointer() const
{
    return Platform::screens().pointerLocation();
}

bool KavoDockInput::altHeld() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

Qt::DropAction KavoDockInput::exec(QDrag& drag)
{
    // Qt cannot offer Move to our own windows alone: every drag offers Copy, and our own drop
    // targets treat a tile's drag as a move between zones.
    return Platform::execDrag(drag, Qt::CopyAction);
}

KavoDockDragOffer KavoDockInput::dragOffer() const
{
    KavoDockDragOffer offer;
    if (Platform::installed().dragPasteboard)
        offer.types = Platform::dragPasteboard().types();
    offer.supported = KavoDockDropReading::supportsDrag(offer.types);
    return offer;
}

std::optional<QString> KavoDockInput::dragText() const
{
    if (!Platform::installed().dragPasteboard)
        return std::nullopt;
    const auto text = Platform::dragPasteboard().plainString(maxShelfTextBytes);
    if (!text || text->truncated)
        return std::nullopt;
    return text->string;
}

bool ScriptedKavoDockInput::leftButtonDown() const
{
    return buttonDown ? buttonDown() : KavoDockInput::leftButtonDown();
}

Platform::ScreenPoint ScriptedKavoDockInput::pointer() const
{
    return pointerAt ? pointerAt() : KavoDockInput::pointer();
}

bool ScriptedKavoDockInput::altHeld() const
{
    return altDown ? altDown() : KavoDockInput::altHeld();
}

Qt::DropAction ScriptedKavoDockInput::exec(QDrag& drag)
{
    return runDrag ? runDrag(drag) : KavoDockInput::exec(drag);
}

KavoDockDragOffer ScriptedKavoDockInput::dragOffer() const
{
    KavoDockDragOffer offer = KavoDockInput::dragOffer();
    if (buttonDown)
        offer.supported = true;
    return offer;
}

std::optional<QString> ScriptedKavoDockInput::dragText() const
{
    if (buttonDown)
        return std::nullopt;
    return KavoDockInput::dragText();
}
