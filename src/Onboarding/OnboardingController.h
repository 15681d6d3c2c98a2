#pragma once

#include "AppSupport/Installed.h"
#include "Onboarding/OnboardingContent.h"
#include "Onboarding/OnboardingFlow.h"
#include "Platform/Geometry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class OnboardingController;
class OnboardingRoot;

// The frame the onboarding window centres on: the visible frame of the screen with the pointer
// by default (none when no screen is known); the self-check and tests install a
// `FixedOnboardingScreen` to try small screens. Main thread only.
class OnboardingScreen : public Installed<OnboardingScreen> {
public:
    virtual ~OnboardingScreen() = default;
    virtual std::optional<Platform::ScreenRect> frame();
};

class FixedOnboardingScreen final : public OnboardingScreen {
public:
    explicit FixedOnboardingScreen(const Platform::ScreenRect& frame) : frame_(frame) {}
    std::optional<Platform::ScreenRect> frame() override { return frame_; }

private:
    Platform::ScreenRect frame_;
};

// What a tour chapter's try-it button does: opens the tool beside the tour, the settings page or
// the Shelf, by default; the self-check and tests install a `ScriptedOnboardingTryIt` that only
// notes each one. Main thread only.
class OnboardingTryIt : public Installed<OnboardingTryIt> {
public:
    virtual ~OnboardingTryIt() = default;
    virtual void perform(const TourTryIt& tryIt);
};

// Try-its handed to `performs` instead of opening anything.
class ScriptedOnboardingTryIt final : public OnboardingTryIt {
public:
    explicit ScriptedOnboardingTryIt(std::function<void(const TourTryIt& tryIt)> performs)
        : performs_(std::move(performs))
    {}
    void perform(const TourTryIt& tryIt) override { performs_(tryIt); }

private:
    std::function<void(const TourTryIt&)> performs_;
};

// The onboarding window: a key-taking panel at the key panels' level, titled "Tolvane
// Onboarding", moved by dragging its background, whose whole content is the root view. It
// steps through pages with the arrow keys and leaves with Escape. Made once by the controller
// and kept for the run; closing only orders it out.
class OnboardingPanel final : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPanel(OnboardingController* controller);

    OnboardingController* controller() const { return controller_; }
    OnboardingRoot* root() const { return root_; }
    void setRoot(OnboardingRoot* root);

    // The key codes of the arrows and Escape, as the window system of the original names them.
    static constexpr int rightArrowKeyCode = 124;
    static constexpr int leftArrowKeyCode = 123;
    static constexpr int escapeKeyCode = 53;
    // Runs the controller's step for one of those key codes; false for any other.
    bool handleKeyCode(int keyCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<OnboardingController> controller_;
    OnboardingRoot* root_ = nullptr;
};

// Opens, drives and closes the onboarding window in its two modes, the welcome setup and the
// guided tour, and carries out a tour chapter's try-it button. Entry points: the launch's
// welcome check, the General settings pane's two buttons and the panel's keys. Main thread only.
class OnboardingController final : public QObject {
    Q_OBJECT
public:
    static OnboardingController& shared();

    OnboardingFlow& flow() { return flow_; }
    // None until the first presentation.
    OnboardingPanel* panel() const { return panel_; }

    void showWelcomeIfNeeded();
    void showWelcome(WelcomeStep step);
    // With no chapter, resumes at the chapter the user saw last.
    void showTour(std::optional<TourChapter> chapter);
    void choose(TourChapter chapter);
    void next();
    void back();
    void skipWelcome();
    // Escape and the close control: the tour just hides, the welcome counts as skipped.
    void close();
    // Hides the window and records nothing.
    void orderOut();
    static void tryIt(const TourTryIt& tryIt);

    // The window's content size for a frame to centre on: 880 × 660 at most, 16 points clear
    // on each side of a smaller frame.
    static QSize fitted(const Platform::ScreenRect& frame);

    // Drops the panel, the flow's place and both hooks (tests only).
    static void resetForTesting();

private:
    OnboardingController();
    void present();
    OnboardingFlow flow_;
    QPointer<OnboardingPanel> panel_;
};
