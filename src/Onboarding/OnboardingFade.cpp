#include "Onboarding/OnboardingFade.h"

#include "Onboarding/OnboardingMotion.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

bool OnboardingFade::reducesMotion()
{
    return OnboardingMotion::reduceMotion();
}

namespace {
// The outgoing page's picture, drawn at a falling opacity by the painter itself: a graphics
// effect over it would render nothing on a window without a compositor.
class FadingPicture final : public QWidget {
public:
    FadingPicture(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("onboarding.fadingPage"));
    }
    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
    double opacity_ = 1;
};
} // namespace

QWidget* OnboardingFade::out(QWidget* page, QWidget* area)
{
    if (!page || !area || reducesMotion() || !page->isVisible())
        return nullptr;
    // Only what the page draws, without a window background behind it.
    const qreal ratio = page->devicePixelRatioF();
    QPixmap picture(page->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    page->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    auto* ghost = new FadingPicture(picture, area);
    ghost->setGeometry(QRect(page->mapTo(area, QPoint(0, 0)), page->size()));
    ghost->show();
    ghost->raise();
    auto* fade = new QVariantAnimation(ghost);
    fade->setDuration(OnboardingMotion::springMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(fade, &QVariantAnimation::valueChanged, ghost,
                     [ghost](const QVariant& value) { ghost->setOpacity(value.toDouble()); });
    QObject::connect(fade, &QVariantAnimation::finished, ghost, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return ghost;
}
