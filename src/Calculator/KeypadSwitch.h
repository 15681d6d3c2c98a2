#pragma once

// The change between a calculator's basic and scientific keypads. Both lie in one cell of the
// area's grid, so the area keeps the basic keypad's size and nothing else in the panel moves;
// the basic keypad fades out (and takes no clicks from the start) while the scientific one
// slides in from the trailing edge with a fade, on a spring, and leaves the same way. Both
// calculator skins use it.

#include <QObject>

class MotionValue;
class QGridLayout;
class QWidget;

class KeypadSwitch final : public QObject {
    Q_OBJECT
public:
    // `basic` and `scientific` are in `area`'s grid layout, in the same cell.
    KeypadSwitch(QWidget* area, QWidget* basic, QWidget* scientific);

    // Moves to the scientific keypad or back; `animated` false lands at once (first show).
    void setScientific(bool scientific, bool animated);
    bool isScientific() const { return scientific_; }
    bool isMoving() const;
    // The property on a keypad that holds the share it is drawn with while the switch moves;
    // a keypad that paints something of its own besides its keys reads it.
    static constexpr const char* fadeProperty = "tolvane.keypadFade";

private:
    void apply(double shown);
    static void setOpacity(QWidget* widget, double opacity);

    QWidget* area_;
    QWidget* basic_;
    QWidget* scientificKeypad_;
    bool scientific_ = false;
    MotionValue* motion_ = nullptr;
};
