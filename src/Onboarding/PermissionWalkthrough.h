#pragma once

#include "Onboarding/OnboardingPermissions.h"

#include <QTimer>
#include <QWidget>

class QLayout;
class QPushButton;

// The permissions step's walk through what this desktop asks for, one permission at a time: its
// place in the settings, whether it is needed and already on, and the one control that fits its
// state. What the desktop grants by itself is said once above the walk instead.
// While on screen it reads every state again each 1.5 s (`tick`), so a permission turned on
// elsewhere shows as enabled; hidden, nothing runs. It never asks anything by itself and
// leaving the step is the footer's business. Main thread only.
class PermissionWalkthrough final : public QWidget {
    Q_OBJECT
public:
    static constexpr int refreshMilliseconds = 1500;

    PermissionWalkthrough(bool compact, OnboardingPermissions& permissions,
                          QWidget* parent = nullptr);

    int index() const { return index_; }
    OnboardingPermission current() const;
    void previous();
    void nextPermission();
    // One refresh of every permission's state; the timer's tick while the walk is on screen.
    void tick();
    bool isRefreshing() const { return timer_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    QWidget* permissionRow(QWidget* body, OnboardingPermission permission, bool granted);
    QLayout* details(QWidget* body, OnboardingPermission permission, bool granted);
    QLayout* titleLine(QWidget* body, OnboardingPermission permission);
    QWidget* control(QWidget* body, OnboardingPermission permission);
    QLayout* navigation(QWidget* body);
    bool compact_;
    OnboardingPermissions& permissions_;
    QList<OnboardingPermission> list_;
    int index_ = 0;
    QTimer timer_;
    QWidget* body_ = nullptr;
    // What the body shows, so a refresh that changes nothing leaves it alone.
    int shownIndex_ = -1;
    OnboardingPermissions::Statuses shownStatuses_;
};
