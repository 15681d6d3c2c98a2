#include "Timer/StandIns.h"
