#pragma once

// One key of a calculator keypad and its look. The floating calculator and the list panel
// draw the same kind of key with different measures and colours; `FloatingKeyLook` holds what
// differs, and the colour rules are plain functions so that tests reach them without a window.

#include "CalculatorKit/CalculatorButton.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

class MotionValue;

// The role of a key, which decides its colours.
enum class FloatingKeyRole { digit, function, operatorKey };

// What the key style reads to colour a key.
struct FloatingKeyInputs {
    FloatingKeyRole role = FloatingKeyRole::digit;
    bool highlighted = false;
    double tint = 0.5; // the background tint, 0 to 1
    QColor background; // the tool's background colour, else the global one
    QColor accent;     // the theme's accent
    bool darkText = false;
    bool dark = false;
};

namespace FloatingKeyColors {
// The floating calculator's key fill and label colour.
QColor fill(const FloatingKeyInputs& in);
QColor foreground(const FloatingKeyInputs& in);
// The list panel's twin: the same rules but an opaque operator fill (0.6 when pending).
QColor listFill(const FloatingKeyInputs& in);
} // namespace FloatingKeyColors

// The measures of a key in one skin.
struct FloatingKeyLook {
    double fontSize = 19;
    double compactFontSize = 12;
    double cornerRadius = 14;
    double compactCornerRadius = 9;
    int minimumHeight = 46;
    int compactMinimumHeight = 32;
    QColor pressedOverlay = QColor::fromRgbF(0, 0, 0, 0.12f);
    bool listColors = false;
    // How long a press takes to darken the key and to fade back after the release.
    int pressMilliseconds = 30;
    int releaseMilliseconds = 200;

    static FloatingKeyLook floating() { return {}; }
    static FloatingKeyLook listPanel();
};

// `FloatingKey`: a key button that calls `onPress` with its button. It never takes the keyboard
// focus, so typed keys always reach the panel's calculator key handler.
class FloatingKey final : public QAbstractButton {
    Q_OBJECT
public:
    FloatingKey(CalculatorButton button, FloatingKeyRole role, bool compact,
                std::function<void(CalculatorButton)> onPress,
                FloatingKeyLook look = FloatingKeyLook::floating(), QWidget* parent = nullptr);

    CalculatorButton button() const { return button_; }
    FloatingKeyRole role() const { return role_; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // The text shown instead of the button's own label ("," for the decimal key).
    void setLabelOverride(std::optional<QString> label);
    // "C" for clear-entry, else the button's label, unless overridden.
    QString shownText() const;
    // The colours this key paints with now.
    FloatingKeyInputs colorInputs() const;
    // How far the key is drawn pressed, 0 at rest to 1 held; between while it eases.
    double pressAmount() const;
    // The share of its colour the key is drawn with, below 1 while its keypad fades.
    void setFade(double fade);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalculatorButton button_;
    FloatingKeyRole role_;
    bool compact_;
    bool highlighted_ = false;
    std::optional<QString> labelOverride_;
    FloatingKeyLook look_;
    MotionValue* press_ = nullptr;
    double fade_ = 1;
    // The label's fitted size for a text and a width: measured once, not at every paint.
    struct Fitted {
        QString text;
        double width = -1;
        int pixelSize = 0;
        QString shown;
    };
    Fitted fitted_;
};
