#include "KavoList/StandIns.h"
