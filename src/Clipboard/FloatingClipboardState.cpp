#include "Clipboard/FloatingClipboardState.h"

FloatingClipboardState& FloatingClipboardState::shared()
{
    static FloatingClipboardState* instance = new FloatingClipboardState;
    return *instance;
}
