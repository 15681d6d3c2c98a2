#pragma once

class QWidget;

// The onboarding pages' change of content: the outgoing page's last look lies over the new page
// and fades out with the window's one easing (0.5 s, no overshoot), so the old page dissolves
// into the new one; under reduced motion (the desktop's, or the self-checks' override) the new
// page simply appears. The live page itself is never faded: an opacity effect over the moving
// pictures leaves the page blank while it runs on a window without a compositor.
namespace OnboardingFade {
// The picture of `page`, laid over `area`; the caller raises it once the new page is in place.
// It takes no clicks and goes when the fade ends. None under reduced motion.
QWidget* out(QWidget* page, QWidget* area);
bool reducesMotion();
} // namespace OnboardingFade
