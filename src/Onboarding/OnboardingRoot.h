#pragma once

#include "Onboarding/OnboardingFlow.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

class OnboardingController;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The whole content of the onboarding window on one rounded floating surface: a header with the
// mode's title, the position and the close control; the welcome or tour view; and a footer of
// the buttons that apply to the current step or chapter (none is ever shown disabled). Built
// anew by each presentation for the window's size then; in between it follows the flow, the
// theme and the shortcuts. Every action goes to the controller. Main thread only.
class OnboardingRoot final : public QWidget {
    Q_OBJECT
public:
    OnboardingRoot(OnboardingFlow& flow, OnboardingController& controller, QSize size,
                   QWidget* parent = nullptr);

    // The tour lists its chapters from 760 points wide; either view is compact below 600 high.
    static bool isWide(QSize size) { return size.width() >= 760; }
    static bool isCompact(QSize size) { return size.height() < 600; }

    QWidget* middle() const { return middle_; }
    // Clicks the footer's prominent button (Return); false when there is none.
    bool pressProminent();

private:
    void applyTheme();
    void rebuildHeader();
    void rebuildMiddle();
    void rebuildFooter();
    // The shortcut the footer shows for the tour's chapter; none in the welcome.
    std::optional<QString> footerShortcut() const;
    QPushButton* button(const QString& title, const QString& id, bool prominent, bool plain);

    OnboardingFlow& flow_;
    OnboardingController& controller_;
    QSize size_;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* middle_ = nullptr;
    QWidget* footer_ = nullptr;
    QPointer<QPushButton> prominent_;
    std::optional<QString> shownShortcut_;
};
