#pragma once

// Answers about the operating system that the app's own logic branches on. On Linux they
// are fixed; tests may change them to reach the other branch.
namespace Platform::System {

// The newer-generation behaviour (allow list, newer layouts) applies here.
bool isGeneration27OrLater();
void setGeneration27OrLaterForTesting(bool value);

// X11 lets any client synthesize input and watch other windows, so these are granted.
bool isAccessibilityTrusted();
bool screenCapturePreflight();
void setPermissionsForTesting(bool accessibility, bool screenCapture);

} // namespace Platform::System
