#pragma once

// The two keypads of the calculator: the basic one (five rows of four keys) and the scientific
// one that slides over it. Both skins use them, each with its own key look; the owner tells a
// keypad which operator is pending and which clear key to show.

#include "Calculator/FloatingKey.h"
#include "CalculatorKit/CalculatorButton.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CalculatorModel;

// `FloatingBasicKeypad` (and the list panel's `BasicKeypad`).
class FloatingBasicKeypad final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        FloatingKeyLook look = FloatingKeyLook::floating();
        int spacing = 9;
        // The floating calculator shows the user's separator on the decimal key.
        bool followsSeparator = true;
    };
    FloatingBasicKeypad(CalculatorModel& model, std::function<void(CalculatorButton)> onPress,
                        Options options, QWidget* parent = nullptr);

    // The pending operator and the clear key to show ("AC" or "C").
    void refresh(std::optional<CalculatorButton> pending, CalculatorButton clearButton);
    const QList<FloatingKey*>& keys() const { return keys_; }
    FloatingKey* key(CalculatorButton button) const;

private:
    void applySeparator();
    CalculatorModel& model_;
    Options options_;
    QList<FloatingKey*> keys_;
    FloatingKey* clearKey_ = nullptr;
    std::function<void(CalculatorButton)> onPress_;
};

// `FloatingScientificKeypad` (and the list panel's `ScientificKeypad`): 21 compact keys in four
// columns.
class FloatingScientificKeypad final : public QWidget {
    Q_OBJECT
public:
    // The keys row by row; the last row holds only "m−".
    static const QList<CalculatorButton>& buttons();

    FloatingScientificKeypad(std::function<void(CalculatorButton)> onPress,
                             FloatingKeyLook look = FloatingKeyLook::floating(),
                             QWidget* parent = nullptr);
    void refresh(std::optional<CalculatorButton> pending);
    const QList<FloatingKey*>& keys() const { return keys_; }
    // The gap between keys (7 in the floating calculator, 4 in the list panel).
    void setKeySpacing(int spacing);

private:
    QList<FloatingKey*> keys_;
};
