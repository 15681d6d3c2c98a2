#pragma once

#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingToolChoices.h"
#include "Floating/Panels/FloatingToolID.h"

#include <QList>

#include <functional>

class FloatingToolSettings;
class QMenu;

// The round header control that chooses where a tool opens (utility tools) or along which
// screen edge it sits (edge collections). The menu is built from the stored choices each time
// it opens, so its check marks always show what is stored; choosing an item stores it at once
// and then asks the panel's host to apply it to the open panel. Outside a tool panel the
// choice is still stored.
class FloatingPositionControl final : public FloatingRoundControl {
    Q_OBJECT
public:
    static inline const QString glyph = QStringLiteral("rectangle.portrait.and.arrow.forward");
    static inline const QString help = QStringLiteral("Position");
    static inline const QString checkmark = QStringLiteral("checkmark");

    // One entry of the menu; a divider has no title.
    struct Item {
        QString title;
        bool checked = false;
        bool divider = false;
        std::function<void(FloatingToolSettings&)> choose;
    };
    static QList<Item> menuItems(FloatingToolID tool, const FloatingToolSettings& settings);
    // The opening positions a utility tool offers, in menu order.
    static QList<FloatingOpeningPosition> positionOptions(FloatingToolID tool);

    explicit FloatingPositionControl(FloatingToolID tool, QWidget* parent = nullptr);

    FloatingToolID tool() const { return tool_; }
    // The menu as it would open now (rebuilt on every call).
    QMenu* menu();

private:
    void rebuild();
    FloatingToolID tool_;
    QMenu* menu_ = nullptr;
};
