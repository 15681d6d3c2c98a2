#include "KavoDock/FloatingDockFrames.h"

void FloatingDockFrames::clear()
{
    cards_.clear();
    strip_ = {};
    surface_ = {};
    shareColumn_.reset();
}
