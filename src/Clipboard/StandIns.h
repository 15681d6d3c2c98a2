#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"
#include "Clipboard/ClipboardPanelController.h"

#include <QString>

class ClipboardModel;
