#pragma once

#include "Onboarding/OnboardingContent.h"

#include <QObject>

// The navigation state of the onboarding window: its mode and the welcome step and tour chapter
// it shows. The controller is the only writer; every onboarding view reads it and redraws on
// its signals. A setter that changes nothing tells nobody. Main thread only.
class OnboardingFlow final : public QObject {
    Q_OBJECT
public:
    enum class Mode { welcome, tour };

    Mode mode() const { return mode_; }
    WelcomeStep step() const { return step_; }
    TourChapter chapter() const { return chapter_; }

    void setMode(Mode mode);
    // `animated` asks the views to cross-fade to the new page.
    void setStep(WelcomeStep step, bool animated = false);
    void setChapter(TourChapter chapter, bool animated = false);

signals:
    void modeChanged();
    void stepChanged(bool animated);
    void chapterChanged(bool animated);

private:
    Mode mode_ = Mode::welcome;
    WelcomeStep step_ = WelcomeStep::welcome;
    TourChapter chapter_ = TourChapter::clipboard;
};
