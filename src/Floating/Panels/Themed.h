#pragma once

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"

#include <QPalette>
#include <QPointer>

// Sets the tint of the standard controls in a widget tree (the palette's highlight and link
// colours) to a theme's tint; a theme without one (System) leaves the palette the widget had,
// so its controls keep the desktop's accent.
void applyThemeTint(QWidget* widget, const std::optional<QColor>& tint, const QPalette& original);

// `Themed`: keeps a widget tree in the tint of the store's chosen theme. The list panels of the
// status items and the settings window wrap their root view in it.
class Themed final : public FloatingDecoration {
    Q_OBJECT
public:
    Themed(QWidget* widget, ThemeStore& store);
    void environmentChanged() override {}

private:
    void apply();
    ThemeStore& store_;
    QPalette original_;
};

// `FloatingPanelTint`: a faint wash of the chosen theme's accent behind a panel's content
// (8 %) and a one-point inner border in it (35 %), in a continuous rounded rectangle.
class FloatingPanelTint final : public FloatingDecoration {
    Q_OBJECT
public:
    static constexpr double washOpacity = 0.08;
    static constexpr double borderOpacity = 0.35;
    static constexpr double borderWidth = 1;

    FloatingPanelTint(QWidget* widget, double cornerRadius);
    double cornerRadius() const { return cornerRadius_; }
    static QColor accent() { return ThemeStore::shared().theme().accent(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    double cornerRadius_;
    QPointer<FloatingOverlay> overlay_;
};

Themed* themed(QWidget* widget, ThemeStore& store);
FloatingPanelTint* floatingPanelTint(QWidget* widget, double cornerRadius);
