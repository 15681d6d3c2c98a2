#include "Floating/Panels/ControlStyle.h"

#include "Floating/Look/FloatingTextPictures.h"
#include "Floating/Look/FloatingTintMath.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace FloatingStyle {

namespace {

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return FloatingTintMath::luminance(rgb.redF(), rgb.greenF(), rgb.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A control's boundary must stand at 3:1 from the page and from the control's own fill.
constexpr double boundaryContrast = 3;

QColor opaqueOver(const QColor& colour, const QColor& ground)
{
    const QColor c = colour.toRgb();
    const QColor g = ground.toRgb();
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + g.redF() * (1 - a)),
                            float(c.greenF() * a + g.greenF() * (1 - a)),
                            float(c.blueF() * a + g.blueF() * (1 - a)));
}

QColor faded(QColor colour, const QStyleOption* option)
{
    // A disabled control needs no contrast of its own; it shows it is out of use.
    if (!(option->state & QStyle::State_Enabled))
        colour.setAlphaF(colour.alphaF() * 0.45f);
    return colour;
}

} // namespace

ControlColours controlColours(const QPalette& palette)
{
    ControlColours c;
    c.page = opaqueOver(palette.color(QPalette::Window), Qt::white);
    const bool dark = luminance(c.page) < 0.18;
    // Mid greys that hold 3:1 or more against the page, the field colour and the buttons of
    // their appearance (the settings window, a panel's surfaces, the welcome).
    c.boundary = dark ? QColor(0x9C, 0x9C, 0xA4) : QColor(0x6E, 0x6E, 0x76);
    // The theme's highlight, darkened (light) or lightened (dark) until it stands out from
    // the page, a field and a button: yellow on white, graphite on slate would not.
    const QColor base = opaqueOver(palette.color(QPalette::Base), c.page);
    const QColor button = opaqueOver(palette.color(QPalette::Button), c.page);
    c.onFill = palette.color(QPalette::Active, QPalette::Highlight).toRgb();
    c.onFill.setAlpha(255);
    const auto faint = [&](const QColor& fill) {
        return std::min({contrast(fill, c.page), contrast(fill, base), contrast(fill, button)}) <
               boundaryContrast;
    };
    for (int i = 0; i < 24 && faint(c.onFill); ++i)
        c.onFill = dark ? c.onFill.lighter(108) : c.onFill.darker(110);
    c.onEdge = c.onFill;
    const QColor white(Qt::white);
    const QColor ink(0x16, 0x16, 0x1C);
    c.onMark = contrast(white, c.onFill) >= contrast(ink, c.onFill) ? white : ink;
    c.focus = c.onFill;
    return c;
}

ControlStyle::ControlStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ControlStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                const QPalette& palette, bool enabled, const QString& text,
                                QPalette::ColorRole textRole) const
{
    // A disabled text may be etched or dithered by the style beneath: drawn as it draws it.
    if (!enabled || text.isEmpty()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    FloatingTextPictures::shared().drawText(*painter, rect, flags, text);
    if (textRole != QPalette::NoRole)
        painter->setPen(saved);
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: {
        const ControlColours c = controlColours(option->palette);
        const bool on = option->state & State_On;
        const bool partly = option->state & State_NoChange;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75);
        painter->setPen(QPen(faded(on || partly ? c.onEdge : c.boundary, option), 1.5));
        painter->setBrush(
            faded(on || partly ? c.onFill : option->palette.color(QPalette::Base), option));
        painter->drawRoundedRect(box, 3, 3);
        painter->setPen(
            QPen(faded(c.onMark, option), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        if (on) {
            QPainterPath tick;
            tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
            tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.30);
            painter->drawPath(tick);
        } else if (partly) {
            const double y = box.center().y();
            painter->drawLine(QPointF(box.left() + box.width() * 0.25, y),
                              QPointF(box.right() - box.width() * 0.25, y));
        }
        painter->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        const ControlColours c = controlColours(option->palette);
        const bool on = option->state & State_On;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75);
        painter->setPen(QPen(faded(on ? c.onEdge : c.boundary, option), 1.5));
        painter->setBrush(faded(on ? c.onFill : option->palette.color(QPalette::Base), option));
        painter->drawEllipse(ring);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(faded(c.onMark, option));
            const double r = ring.width() * 0.2;
            painter->drawEllipse(ring.center(), r, r);
        }
        painter->restore();
        return;
    }
    case PE_PanelButtonCommand: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button || (button->features & QStyleOptionButton::Flat))
            break;
        const ControlColours c = controlColours(option->palette);
        const bool on = option->state & State_On;
        QColor fill = on ? c.onFill : option->palette.color(QPalette::Button);
        if (option->state & State_Sunken)
            fill = fill.darker(112);
        else if ((option->state & State_MouseOver) && (option->state & State_Enabled))
            fill = fill.lighter(106);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        painter->setPen(QPen(faded(on ? c.onEdge : c.boundary, option), 1));
        painter->setBrush(faded(fill, option));
        painter->drawRoundedRect(face, 4, 4);
        if (option->state & State_HasFocus) {
            painter->setPen(QPen(c.focus, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 5, 5);
        }
        painter->restore();
        return;
    }
    case PE_PanelLineEdit: {
        // A text field's frame: the toolkit's own stood at 1.1:1 on a dark page. A field set
        // without a frame (a search on a panel's surface) keeps the toolkit's drawing.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (!frame || frame->lineWidth <= 0)
            break;
        const ControlColours c = controlColours(option->palette);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool focused = option->state & State_HasFocus;
        // On whole pixels, so the line keeps its colour instead of two half-strong ones.
        painter->setPen(QPen(faded(focused ? c.focus : c.boundary, option), focused ? 2 : 1));
        painter->setBrush(option->palette.brush(QPalette::Base));
        const double inset = focused ? 1 : 0.5;
        painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), 3, 3);
        painter->restore();
        return;
    }
    case PE_FrameFocusRect: {
        const ControlColours c = controlColours(option->palette);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(c.focus, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 3, 3);
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    if (element == CE_PushButtonLabel && (option->state & State_On)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && !(button->features & QStyleOptionButton::Flat)) {
            // A selected segment's words stand on the highlight.
            QStyleOptionButton chosen(*button);
            const QColor mark = controlColours(option->palette).onMark;
            chosen.palette.setColor(QPalette::ButtonText, mark);
            chosen.palette.setColor(QPalette::WindowText, mark);
            QProxyStyle::drawControl(element, &chosen, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void installControlStyle()
{
    QApplication::setStyle(new ControlStyle);
    const auto follow = [] {
        const auto& appearance = Platform::installed().appearance;
        QApplication::setPalette(palette(appearance && appearance->isDark()));
    };
    follow();
    if (const auto& appearance = Platform::installed().appearance)
        QObject::connect(appearance.get(), &Platform::Appearance::changed, qApp, follow);
}

} // namespace FloatingStyle
