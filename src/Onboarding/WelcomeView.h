#pragma once

#include "Onboarding/OnboardingFlow.h"

#include <QScrollArea>

class OnboardingController;
class PermissionWalkthrough;

// The welcome setup's middle area: one step at a time, its picture when it has one, its text
// and points and, on the permissions step, the permission walk. It has no buttons of its own.
// A new step replaces the whole column (so the picture and the walk start afresh) and fades in.
class WelcomeView final : public QScrollArea {
    Q_OBJECT
public:
    WelcomeView(OnboardingFlow& flow, OnboardingController& controller, bool compact,
                QWidget* parent = nullptr);

    // The picture's height for a step with `points` points.
    static int stageHeight(bool compact, int points);
    PermissionWalkthrough* walkthrough() const { return walkthrough_; }

private:
    void build(bool animated);
    OnboardingFlow& flow_;
    bool compact_;
    PermissionWalkthrough* walkthrough_ = nullptr;
    QString frameName_;
};
