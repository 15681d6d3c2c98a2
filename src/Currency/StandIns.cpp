#include "Currency/StandIns.h"
