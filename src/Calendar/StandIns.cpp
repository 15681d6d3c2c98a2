#include "Calendar/StandIns.h"
