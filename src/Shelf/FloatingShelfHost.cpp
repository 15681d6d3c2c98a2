#include "Shelf/FloatingShelfHost.h"

void FloatingShelfHost::dismissNavigation() {}
