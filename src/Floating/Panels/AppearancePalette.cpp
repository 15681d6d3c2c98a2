#include "Floating/Panels/AppearancePalette.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace FloatingStyle {

Color::Dynamic placeholderLabel()
{
    // Opaque, so the contrast does not hang on what shows through the surface. Hints are set
    // small (the settings pages' help texts at nine tenths of the body size), where a stroke
    // is thinner than a pixel and its ink never reaches the colour itself: these are the
    // faintest whose drawn ink still reads at 4.5:1 on a surface over a black or a white
    // window, and on the settings window.
    return {QColor(0x40, 0x40, 0x46), QColor(0xC4, 0xC4, 0xCA), QColor(0x2C, 0x2C, 0x32),
            QColor(0xDC, 0xDC, 0xE2)};
}

QPalette palette(bool dark)
{
    QPalette p = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    const auto set = [&p](QPalette::ColorRole role, const QColor& active, const QColor& disabled) {
        p.setColor(QPalette::Active, role, active);
        p.setColor(QPalette::Inactive, role, active);
        p.setColor(QPalette::Disabled, role, disabled);
    };
    const QColor placeholder =
        placeholderLabel().resolve(dark ? Color::Appearance::dark : Color::Appearance::light);
    if (!dark) {
        set(QPalette::PlaceholderText, placeholder, placeholder);
        return p;
    }
    const QColor text(0xEE, 0xEE, 0xF0);
    const QColor faint(0x8E, 0x8E, 0x94);
    set(QPalette::Window, QColor(0x26, 0x26, 0x2A), QColor(0x26, 0x26, 0x2A));
    set(QPalette::WindowText, text, faint);
    set(QPalette::Base, QColor(0x1C, 0x1C, 0x1F), QColor(0x26, 0x26, 0x2A));
    set(QPalette::AlternateBase, QColor(0x2E, 0x2E, 0x33), QColor(0x2E, 0x2E, 0x33));
    set(QPalette::Text, text, faint);
    set(QPalette::PlaceholderText, placeholder, faint);
    set(QPalette::Button, QColor(0x3A, 0x3A, 0x40), QColor(0x30, 0x30, 0x35));
    set(QPalette::ButtonText, text, faint);
    set(QPalette::BrightText, Qt::white, Qt::white);
    set(QPalette::Light, QColor(0x55, 0x55, 0x5C), QColor(0x55, 0x55, 0x5C));
    set(QPalette::Midlight, QColor(0x44, 0x44, 0x4A), QColor(0x44, 0x44, 0x4A));
    set(QPalette::Mid, QColor(0x33, 0x33, 0x38), QColor(0x33, 0x33, 0x38));
    set(QPalette::Dark, QColor(0x18, 0x18, 0x1B), QColor(0x18, 0x18, 0x1B));
    set(QPalette::Shadow, Qt::black, Qt::black);
    set(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF), QColor(0x44, 0x44, 0x4A));
    set(QPalette::HighlightedText, Qt::white, faint);
    set(QPalette::ToolTipBase, QColor(0x2E, 0x2E, 0x33), QColor(0x2E, 0x2E, 0x33));
    set(QPalette::ToolTipText, text, faint);
    set(QPalette::Link, QColor(0x7C, 0xC0, 0xFF), faint);
    set(QPalette::LinkVisited, QColor(0xB9, 0xA6, 0xFF), faint);
    return p;
}

void followAppearance(QWidget* widget)
{
    const auto apply = [widget] {
        widget->setPalette(palette(FloatingEnvironment::appearance(widget).dark));
        // A widget with a style sheet of its own resolved its colours from the palette it had
        // when it was polished, and keeps them through a palette change: a search field's
        // prompt and a quick-paste badge stayed in the light ink on a dark panel. Polished
        // again, it takes the new one.
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            if (child->styleSheet().isEmpty())
                continue;
            child->style()->unpolish(child);
            child->style()->polish(child);
            child->update();
        }
    };
    apply();
    if (const auto& appearance = Platform::installed().appearance)
        QObject::connect(appearance.get(), &Platform::Appearance::changed, widget, apply);
    // The pieces that paint the frosted layer themselves (a clock face, a dial) follow it too.
    followBackdrop(widget);
}
} // namespace FloatingStyle
