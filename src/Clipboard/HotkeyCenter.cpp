#include "Clipboard/HotkeyCenter.h"

#include "AppSupport/RunKinds.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QTimer>

HotkeyCenter& HotkeyCenter::shared()
{
    static HotkeyCenter center;
    return center;
}

bool HotkeyCenter::registerChoice(HotkeyChoice choice)
{
    release();
    if (RunKinds::hasFloatingTools())
        return true;
    auto& keys = Platform::hotKeys();
    // The handler leaves the panel work to the next turn of the main loop.
    keys.setHandler(signature, [](quint32, bool pressed) {
        if (pressed)
            QTimer::singleShot(0, qApp,
                               [] { ClipboardPanelController::shared().toggleCentered(); });
    });
    ref_ = keys.registerHotKey(signature, hotKeyID, HotkeyChoices::keyCode(choice),
                               HotkeyChoices::modifiers(choice));
    return ref_.has_value();
}

void HotkeyCenter::release()
{
    if (ref_)
        Platform::hotKeys().unregisterHotKey(*ref_);
    ref_.reset();
}
