#pragma once

// The row above the keypad: the keypad switch, the angle unit (scientific keypad only), the
// convert switch and backspace (`FloatingToolbar`, and the list panel's `Toolbar`). It acts
// on the calculator model and follows its flags.

#include <QAbstractButton>
#include <QWidget>

class CalculatorModel;

// A small button with a symbol and an optional title, drawn as a glass capsule (the floating
// calculator) or a bordered or borderless one (the list panel). It never takes the focus.
class CalculatorToolButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { glass, bordered, borderless };
    CalculatorToolButton(Look look, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return symbol_; }
    // Shown beside the symbol when set; otherwise the title is only the accessible name.
    void setShowsTitle(bool shows);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QString symbol_;
    bool showsTitle_ = false;
};

class CalculatorToolbar final : public QWidget {
    Q_OBJECT
public:
    enum class Skin { floating, listPanel };
    CalculatorToolbar(CalculatorModel& model, Skin skin, QWidget* parent = nullptr);

    CalculatorToolButton* keypadSwitch() const { return keypadSwitch_; }
    CalculatorToolButton* convertSwitch() const { return convertSwitch_; }
    CalculatorToolButton* backspace() const { return backspace_; }
    QWidget* anglePicker() const { return anglePicker_; }
    QAbstractButton* degrees() const { return degrees_; }
    QAbstractButton* radians() const { return radians_; }

private:
    void refresh();
    CalculatorModel& model_;
    Skin skin_;
    CalculatorToolButton* keypadSwitch_ = nullptr;
    CalculatorToolButton* convertSwitch_ = nullptr;
    CalculatorToolButton* backspace_ = nullptr;
    QWidget* anglePicker_ = nullptr;
    QAbstractButton* degrees_ = nullptr;
    QAbstractButton* radians_ = nullptr;
};
