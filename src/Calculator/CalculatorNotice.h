#pragma once

// The short notice over a calculator's display ("Copied", "Tape Copied", "Not a number") in
// its capsule. It comes and goes with a fade, in the floating skin also growing from 0.9 of
// its size about its centre; the text stays while it fades out. Both calculator skins use it.

#include <QLabel>

class MotionValue;

class CalculatorNotice final : public QLabel {
    Q_OBJECT
public:
    enum class Entrance { fade, fadeAndScale };
    CalculatorNotice(Entrance entrance, QWidget* parent);

    // Shows `message` with its top centre at `topCentre` (in the parent's coordinates), or
    // takes the notice down when there is none.
    void present(const std::optional<QString>& message, QPoint topCentre);
    // How far the notice has come in, 0 gone to 1 fully shown.
    double presence() const;
    bool isMoving() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int fadeMilliseconds = 250;
    Entrance entrance_;
    MotionValue* presence_ = nullptr;
};
