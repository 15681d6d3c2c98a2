#pragma once

// A miniature settings window of this desktop at the place where a permission is turned on,
// its switch turned on by the demo pointer in a three-step loop of 1.3 s each; still and on when
// the permission is already granted. Shown beside each permission of the walkthrough. A step
// repaints only the switch and the pointer.

#include "Onboarding/OnboardingPermissions.h"

#include <QPainter>
#include <QStringList>
#include <QWidget>

class DemoPlayer;

class SettingsPaneDemo final : public QWidget {
    Q_OBJECT
public:
    static constexpr int phaseMilliseconds = 1300;
    static const QStringList& sidebar();

    SettingsPaneDemo(OnboardingPermission permission, bool granted, QWidget* parent = nullptr);
    // What the phase shows: whether the switch is on and whether the pointer is there.
    struct Look {
        bool on;
        bool pointer;
    };
    Look look() const;
    DemoPlayer* player() const { return player_; }
    static void paint(QPainter& p, const QRectF& area, OnboardingPermission permission, Look look,
                      bool dark);
    // The sidebar's width: room for its longest entry, never less than 96 pt.
    static double sidebarWidth();
    // What a step changes in a window drawn in `area`: the switch (or access level) and the
    // pointer beside it.
    static QRectF changingArea(const QRectF& area, OnboardingPermission permission);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnboardingPermission permission_;
    bool granted_;
    DemoPlayer* player_ = nullptr;
};
