#pragma once

// What the launch sequence needs of this area.

#include "WorldClock/WorldClockPanelController.h"
