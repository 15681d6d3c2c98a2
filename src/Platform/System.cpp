#include "Platform/System.h"

#include <atomic>

namespace Platform::System {

namespace {
std::atomic<bool> generation27{true};
std::atomic<bool> accessibility{true};
std::atomic<bool> screenCapture{true};
} // namespace

bool isGeneration27OrLater()
{
    return generation27;
}
void setGeneration27OrLaterForTesting(bool value)
{
    generation27 = value;
}
bool isAccessibilityTrusted()
{
    return accessibility;
}
bool screenCapturePreflight()
{
    return screenCapture;
}
void setPermissionsForTesting(bool a, bool s)
{
    accessibility = a;
    screenCapture = s;
}

} // namespace Platform::System
