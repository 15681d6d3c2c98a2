#include "Weather/StandIns.h"
