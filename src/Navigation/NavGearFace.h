#pragma once

#include "Floating/Panels/FloatingToolChoices.h"

#include <QAbstractButton>

#include <functional>

// The round gear at the end of both navigation layouts that opens the settings, drawn like
// the floating tools' round controls, with an accent ring while it has the keyboard focus.
class NavGearFace final : public QAbstractButton {
    Q_OBJECT
public:
    static double symbolSize(NavCapsuleSize size);
    static int faceSize(NavCapsuleSize size);
    static constexpr double focusRing = 1.5;

    NavGearFace(NavCapsuleSize size, bool focused, std::function<void()> action,
                std::function<void(bool)> onHoverChange = {}, QWidget* parent = nullptr);
    void setFocused(bool focused);
    bool isFocused() const { return focused_; }
    bool isHovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    NavCapsuleSize size_;
    bool focused_;
    bool hovering_ = false;
    std::function<void(bool)> onHoverChange_;
};
