#include "Calculator/KeypadSwitch.h"

#include "Calculator/FloatingKey.h"
#include "Floating/Look/Motion.h"

#include <QGridLayout>
#include <QWidget>

namespace {
constexpr double springResponse = 0.28;
constexpr double springDamping = 0.85;
} // namespace

KeypadSwitch::KeypadSwitch(QWidget* area, QWidget* basic, QWidget* scientific)
    : QObject(area), area_(area), basic_(basic), scientificKeypad_(scientific)
{
    motion_ = new MotionValue(
        0, [this](double shown) { apply(shown); }, this);
    connect(motion_, &MotionValue::settled, this, [this] { apply(motion_->value()); });
    apply(0);
}

bool KeypadSwitch::isMoving() const
{
    return motion_->isMoving();
}

void KeypadSwitch::setScientific(bool scientific, bool animated)
{
    const bool changed = scientific != scientific_;
    scientific_ = scientific;
    // The keypad on its way out takes no clicks from the first frame on.
    basic_->setAttribute(Qt::WA_TransparentForMouseEvents, scientific);
    scientificKeypad_->setAttribute(Qt::WA_TransparentForMouseEvents, !scientific);
    if (!animated || !area_->isVisible()) {
        motion_->jumpTo(scientific ? 1 : 0);
        return;
    }
    if (changed) {
        motion_->springTo(scientific ? 1 : 0, springResponse, springDamping);
        // Both keypads take part from the first frame.
        apply(motion_->value());
    }
}

void KeypadSwitch::apply(double shown)
{
    const bool resting = !motion_ || !motion_->isMoving();
    const double opacity = std::clamp(shown, 0.0, 1.0);
    // At rest the keypad out of use is hidden (keeping its size), so it draws nothing and
    // costs nothing; only while moving are both shown, fading.
    basic_->setVisible(!(resting && opacity >= 1));
    scientificKeypad_->setVisible(!(resting && opacity <= 0));
    setOpacity(basic_, resting ? 1 : 1 - opacity);
    setOpacity(scientificKeypad_, resting ? 1 : opacity);
    if (scientificKeypad_->isVisible())
        scientificKeypad_->raise();

    auto* grid = qobject_cast<QGridLayout*>(area_->layout());
    if (!grid)
        return;
    if (resting) {
        // The layout places both again as it always does.
        grid->invalidate();
        return;
    }
    const QRect cell = grid->cellRect(0, 0);
    if (!cell.isValid())
        return;
    const QSize size = scientificKeypad_->size();
    const int x = cell.x() + (cell.width() - size.width()) / 2;
    const int y = cell.y() + (cell.height() - size.height()) / 2;
    const int offset = qRound((1 - shown) * area_->width());
    scientificKeypad_->move(x + offset, y);
}

void KeypadSwitch::setOpacity(QWidget* keypad, double opacity)
{
    // The keys fade as they paint: an opacity effect here would nest inside the floating
    // surface's shadow effect, which Qt cannot paint.
    if (keypad->property(fadeProperty).toDouble() == opacity &&
        keypad->property(fadeProperty).isValid())
        return;
    keypad->setProperty(fadeProperty, opacity);
    for (FloatingKey* key : keypad->findChildren<FloatingKey*>())
        key->setFade(opacity);
    keypad->update();
}
