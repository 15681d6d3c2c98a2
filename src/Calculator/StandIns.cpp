#include "Calculator/StandIns.h"
