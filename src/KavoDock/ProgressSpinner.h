#pragma once

#include <QSize>
#include <QWidget>

class QVariantAnimation;

// A mini indeterminate progress indicator: spokes that turn round while it is on screen. It
// turns only while shown, so a card that leaves the screen, or a dock that closes, costs nothing.
class ProgressSpinner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 10;
    static constexpr int spokes = 8;
    // One turn of the spokes.
    static constexpr int turnMilliseconds = 800;
    explicit ProgressSpinner(QWidget* parent = nullptr);
    bool isSpinning() const;
    // The spoke drawn brightest, 0 to `spokes` − 1.
    int step() const { return step_; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_ = nullptr;
    int step_ = 0;
};
