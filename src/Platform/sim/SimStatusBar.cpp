#include "Platform/sim/SimStatusBar.h"

#include <QMenu>

namespace Platform::sim {

void SimStatusBar::popUpMenu(QMenu& menu, ScreenPoint topLeft)
{
    poppedMenus.append({menu.title(), topLeft});
}

} // namespace Platform::sim
