#include "Onboarding/WelcomeView.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Onboarding/OnboardingFade.h"
#include "Onboarding/OnboardingPictures.h"
#include "Onboarding/OnboardingText.h"
#include "Onboarding/PermissionWalkthrough.h"

#include <QVBoxLayout>

WelcomeView::WelcomeView(OnboardingFlow& flow, OnboardingController&, bool compact, QWidget* parent)
    : QScrollArea(parent), flow_(flow), compact_(compact)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    connect(&flow_, &OnboardingFlow::stepChanged, this, &WelcomeView::build);
    build(false);
}

int WelcomeView::stageHeight(bool compact, int points)
{
    if (compact)
        return 220;
    return points < 3 ? 360 : 250;
}

void WelcomeView::build(bool animated)
{
    const WelcomeStep step = flow_.step();
    // The scrolling area carries the step's name; a new one replaces the old registration.
    if (auto* old = findChild<FloatingTestFrame*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    frameName_ = QStringLiteral("onboarding.step.%1").arg(int(step));
    setObjectName(frameName_);
    floatingTestFrame(this, frameName_);

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("onboarding.page"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(16);
    const auto points = WelcomeSteps::points(step);
    const auto cues = WelcomeSteps::cues(step);
    if (!cues.isEmpty()) {
        auto* stage = OnboardingPictures::scene(cues, OnboardingPictures::sceneInterval,
                                                stageHeight(compact_, int(points.size())), column);
        stage->setObjectName(QStringLiteral("onboarding.stage"));
        floatingTestFrame(stage, QStringLiteral("onboarding.stage"));
        layout->addWidget(stage);
    }
    layout->addWidget(new OnboardingText(WelcomeSteps::title(step), WelcomeSteps::text(step),
                                         points, OnboardingLook::accent(this), this));
    walkthrough_ = nullptr;
    if (step == WelcomeStep::permissions) {
        walkthrough_ = new PermissionWalkthrough(compact_, OnboardingPermissions::shared(), column);
        layout->addWidget(walkthrough_);
    }
    layout->addStretch(1);
    QWidget* fading = animated ? OnboardingFade::out(widget(), viewport()) : nullptr;
    if (auto* old = takeWidget())
        old->deleteLater(); // a picker in it may still be delivering its choice
    setClearScrollContent(this, column);
    if (fading)
        fading->raise();
}
