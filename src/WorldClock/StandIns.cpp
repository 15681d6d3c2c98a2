#include "WorldClock/StandIns.h"
