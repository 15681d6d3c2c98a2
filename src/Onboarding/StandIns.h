#pragma once

// Stand-ins for what the launch sequence needs of onboarding until it is built.

#include <QString>

enum class WelcomeStatus { notSeen, completed, skipped, existingUser };
enum class WelcomeStep { welcome, menuBar, permissions, sync, getStarted };

class OnboardingState {
public:
    static OnboardingState& shared();
    // In the shipping app or a prototype launch (not the runner): notes the welcome status.
    static void noteLaunch();
    WelcomeStatus welcomeStatus() const { return status_; }
    void setWelcomeStatus(WelcomeStatus status) { status_ = status; }
    static QString name(WelcomeStatus status);

private:
    WelcomeStatus status_ = WelcomeStatus::notSeen;
};

class OnboardingController {
public:
    static OnboardingController& shared();
    void showWelcome(WelcomeStep step);
};
