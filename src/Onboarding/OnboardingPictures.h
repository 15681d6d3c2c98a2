#pragma once

#include "Onboarding/CueMoment.h"
#include "Onboarding/OnboardingPermissions.h"

#include <QList>
#include <QSize>
#include <QWidget>

// Where the onboarding pages get their animated pictures: the welcome steps' and tour
// chapters' scenes on their grey stage, and the settings-pane picture beside a permission.
// A picture that cannot be had shows a quiet placeholder, never an empty hole.
namespace OnboardingPictures {
// Every welcome and tour picture steps on to its next cue after this many seconds.
inline constexpr double sceneInterval = 2.2;
// A stage `height` points tall, as wide as its holder, playing `cues` one per `interval` s.
QWidget* scene(const QList<FrameCue>& cues, double interval, int height, QWidget* parent);
// The miniature settings window where `permission` is turned on, `size` points.
QWidget* settingsPane(OnboardingPermission permission, bool granted, QSize size, QWidget* parent);
} // namespace OnboardingPictures

// The placeholder: a rounded grey tile saying "Preview unavailable".
class OnboardingPicturePlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPicturePlaceholder(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
