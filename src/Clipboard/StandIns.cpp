#include "Clipboard/StandIns.h"
