#include "Onboarding/OnboardingFlow.h"

void OnboardingFlow::setMode(Mode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    emit modeChanged();
}

void OnboardingFlow::setStep(WelcomeStep step, bool animated)
{
    if (step == step_)
        return;
    step_ = step;
    emit stepChanged(animated);
}

void OnboardingFlow::setChapter(TourChapter chapter, bool animated)
{
    if (chapter == chapter_)
        return;
    chapter_ = chapter;
    emit chapterChanged(animated);
}
