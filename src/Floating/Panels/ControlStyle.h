#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

// The toolkit's own controls as the settings pages, the welcome and the panels show them:
// check boxes and radio buttons, push buttons (a checkable one is a segment of a choice, such
// as °F and °C), text fields' frames, and focus rings. The toolkit's stock look draws an
// unticked box's frame, a field's frame and a chosen segment from the window colour, which in
// the dark appearance all but vanish (1.1:1); here every boundary and every state stands at
// 3:1 or more against what lies next to it, in the light appearance and the dark, whatever
// highlight colour the theme brings.
namespace FloatingStyle {

// The colours of a control in one palette (its appearance and its theme's highlight).
struct ControlColours {
    QColor page;     // what the control stands on
    QColor boundary; // an unticked box's frame, a radio's ring, a button's edge
    QColor onFill;   // a ticked box, a chosen radio, a selected segment
    QColor onEdge;   // the frame around `onFill`
    QColor onMark;   // the tick, the dot, the selected segment's words
    QColor focus;    // the focus ring
};
ControlColours controlColours(const QPalette& palette);

// The style that draws them, over the toolkit's own.
class ControlStyle final : public QProxyStyle {
    Q_OBJECT
public:
    ControlStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // Labels' and buttons' text, from a picture of it kept while the panels are in use
    // (FloatingTextPictures): a panel's later opening does not shape its words again.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Installs `ControlStyle` for the application, and an application palette that follows the
// desktop's appearance: pop-ups, menus and lists are windows of their own and take the
// application's palette, not the dark one of the window that opened them. Call once, after
// the application object and the platform exist.
void installControlStyle();

} // namespace FloatingStyle
