#include "Floating/Look/FadingOverlay.h"

#include "Floating/Look/Motion.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

#include <algorithm>

namespace {

// A frame of the animation timer.
constexpr double frameSeconds = 0.016;

} // namespace

FadingOverlay::FadingOverlay(QWidget* parent, const QString& name, Paint paint, double response,
                             double damping, Ending ending)
    : QWidget(parent), paint_(std::move(paint)), ending_(ending)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    // The value is what the spring has still to cover; the old look's opacity follows it.
    spring_ = new MotionValue(
        1,
        [this](double left) {
            const double shown = opacityFor(ending_, left);
            if (shown == shown_)
                return;
            shown_ = shown;
            update();
        },
        this);
    connect(spring_, &MotionValue::settled, this, [this] {
        hide();
        deleteLater();
    });
    raise();
    show();
    // Its time counts from the change: the new look is often built in the same turn of the
    // event loop, after this, and the fade would otherwise begin only once it is, and end later.
    spring_->countFromRequest();
    spring_->springOnto(0, response, damping,
                        ending == Ending::tailTakenOff ? tailShare : unseenShare);
    if (ending == Ending::tailTakenOff)
        endOnTime(response, damping);
}

void FadingOverlay::endOnTime(double response, double damping)
{
    // The animation's frames fall where its timer puts them, so the one that finds the spring
    // past its end may come most of a frame late, and the screen keeps moving that long. What
    // the last frame before the end left is less than a frame's step, so it goes at the end's
    // moment. A frame held up (a busy machine, a clock a test steps) may have left more: that
    // one ends on its next frame as it would anyway.
    const int due = qCeil(Motion::springSecondsWithin(tailShare, response, damping) * 1000);
    const double unseen = lastFrameOpacity(response, damping);
    QTimer::singleShot(due, Qt::PreciseTimer, this, [this, unseen] {
        if (spring_->isMoving() && shown_ <= unseen)
            spring_->jumpTo(0);
    });
}

double FadingOverlay::lastFrameOpacity(double response, double damping)
{
    const double end = Motion::springSecondsWithin(tailShare, response, damping);
    return opacityFor(Ending::tailTakenOff,
                      1 - Motion::springProgress(end - frameSeconds, response, damping));
}

double FadingOverlay::opacityFor(Ending ending, double left)
{
    if (ending == Ending::whenUnseen)
        return std::clamp(left, 0.0, 1.0);
    return std::clamp((left - tailShare) / (1 - tailShare), 0.0, 1.0);
}

bool FadingOverlay::isMoving() const
{
    return spring_->isMoving();
}

bool FadingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == parent() && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    return false;
}

void FadingOverlay::paintEvent(QPaintEvent*)
{
    if (shown_ <= 0)
        return;
    QPainter p(this);
    p.setOpacity(shown_);
    paint_(p, *this);
}
