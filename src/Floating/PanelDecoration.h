#pragma once

#include "Floating/FloatingSurfaceStyles.h"
#include "Floating/Theme.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <functional>

class QAbstractButton;
class QWidget;

// What the shared panel widgets (header, capsules, cards, search field) ask of the floating
// look: the shared surface, test frames, the tool's theme and the privacy-settings opener.
// The widgets call these instead of the look's helpers directly so that they stay usable while
// the look is still being assembled; the app installs the look's implementations once at
// launch, before any panel is made. Main thread only.
namespace PanelDecoration {

struct Hooks {
    // Draws `widget` on the shared floating surface.
    std::function<void(QWidget*, const FloatingSurfaces::Style&)> surface;
    // Records `widget`'s frame under a test identifier for the self-check runner.
    std::function<void(QWidget*, const QString&)> testFrame;
    // The highlight theme of the tool that `widget` belongs to.
    std::function<Theme(const QWidget*)> theme;
    // Steps the floating panels aside and opens a pane of the system settings.
    std::function<void(const QUrl&)> openSettings;
    // A 30-point round icon button of the floating tools with a tooltip.
    std::function<QAbstractButton*(const QString& symbol, const QString& help, QWidget* parent)>
        roundControl;
};

// Replaces the hooks that are set in `hooks`; unset ones keep their current implementation.
void install(const Hooks& hooks);
// Back to the built-in implementations: no drawn surface, the app-wide theme, no settings,
// plain tool buttons for the round controls.
void resetForTesting();

// Every call also records what was asked on the widget, so a test reads it back without the
// look: the surface style and the test identifier.
void surface(QWidget* widget, const FloatingSurfaces::Style& style);
void testFrame(QWidget* widget, const QString& name);
Theme theme(const QWidget* widget);
void openSettings(const QUrl& url);
QAbstractButton* roundControl(const QString& symbol, const QString& help, QWidget* parent);

QString testFrameName(const QWidget* widget);
FloatingSurfaces::Style surfaceStyle(const QWidget* widget);

// The text styles the widgets use, from the application font.
QFont headlineFont();
QFont captionFont();
QFont calloutFont();
QFont title2Font();
// Label colours of the widget's palette.
QColor primaryLabel(const QWidget* widget);
QColor secondaryLabel(const QWidget* widget);

} // namespace PanelDecoration
