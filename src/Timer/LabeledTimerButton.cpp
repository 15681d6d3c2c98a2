#include "Timer/LabeledTimerButton.h"

#include "Floating/Look/Color.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

LabeledTimerButton::LabeledTimerButton(bool prominent, std::function<void()> action,
                                       QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    floatingHitRegion(this, prominent ? 24 : 20);
    applyFloatingShadow(this, 10, 4);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void LabeledTimerButton::setContent(const QString& systemImage, const QString& title,
                                    const QString& help, bool enabled)
{
    if (title == text() && systemImage == systemImage_ && help == toolTip() &&
        enabled == isEnabled())
        return;
    const bool resize = title != text() || systemImage != systemImage_;
    systemImage_ = systemImage;
    setText(title);
    setAccessibleName(title);
    setToolTip(help);
    setEnabled(enabled);
    if (resize)
        updateGeometry();
    update();
}

QFont LabeledTimerButton::titleFont() const
{
    QFont f = font();
    f.setPixelSize(prominent_ ? 16 : 14);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize LabeledTimerButton::sizeHint() const
{
    const int padding = prominent_ ? 24 : 18;
    const int width = glyphSize() + 8 + QFontMetrics(titleFont()).horizontalAdvance(text());
    return {width + 2 * padding, prominent_ ? 48 : 40};
}

namespace {

// `top` laid over the opaque `under`.
QColor over(const QColor& top, const QColor& under)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
}

QColor mixed(const QColor& from, const QColor& to, double fraction)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * fraction),
                            float(from.greenF() + (to.greenF() - from.greenF()) * fraction),
                            float(from.blueF() + (to.blueF() - from.blueF()) * fraction),
                            from.alphaF());
}

// How `ink` reads on `fill` over the frosted layer, over a black or a white window behind,
// whichever is worse: under a compositor the panel around the button is clear.
double worstContrast(const QColor& ink, const QColor& fill, bool dark)
{
    const QColor glass = FloatingStyle::glass(dark);
    double worst = 21;
    for (const QColor behind : {QColor(Qt::black), QColor(Qt::white)}) {
        const QColor ground = over(fill, over(glass, behind));
        worst = std::min(worst, Color::contrast(over(ink, ground), ground));
    }
    return worst;
}

// A little above 4.5:1, for the soft edges of the drawn glyphs.
constexpr double readable = 4.8;

} // namespace

LabeledTimerButton::Look LabeledTimerButton::look() const
{
    const bool dark = FloatingEnvironment::appearance(this).dark;
    const QColor primary =
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    Look look;
    if (prominent_) {
        look.fill = FloatingEnvironment::toolTheme(this).accent();
        look.fill.setAlphaF(0.92);
    } else {
        look.fill = primary;
        look.fill.setAlphaF(0.06);
    }
    look.fill.setAlphaF(look.fill.alphaF() * opacity());
    if (!prominent_ && isEnabled()) {
        look.ink = primary;
    } else {
        // Chosen against the fill as it shows, not by the theme: the default pink carries white
        // at 3.4:1.
        const QColor behind = dark ? QColor(Qt::black) : QColor(Qt::white);
        look.ink = Color::inkOn(over(look.fill, over(FloatingStyle::glass(dark), behind)));
    }
    if (isEnabled()) {
        // An accent that neither ink reads on well enough is deepened (or lightened) until one
        // does.
        const QColor away = look.ink.lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white);
        for (int step = 0; step < 20 && worstContrast(look.ink, look.fill, dark) < readable; ++step)
            look.fill = mixed(look.fill, away, 0.05);
    } else {
        // Dimmer words while disabled, as faint as secondary text and no fainter than reads.
        double alpha = FloatingStyle::secondaryLabelAlpha(dark);
        look.ink.setAlphaF(float(alpha));
        while (alpha < 1 && worstContrast(look.ink, look.fill, dark) < readable) {
            alpha = std::min(1.0, alpha + 0.04);
            look.ink.setAlphaF(float(alpha));
        }
    }
    if (isDown())
        look.fill = look.fill.darker(115);
    return look;
}

QColor LabeledTimerButton::foreground() const
{
    return look().ink;
}

bool LabeledTimerButton::hitButton(const QPoint& pos) const
{
    QPainterPath capsule;
    const QRectF r(rect());
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return capsule.contains(pos);
}

void LabeledTimerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // The frosted layer at full strength even while disabled: a dimmed layer lets the window
    // behind read through the words.
    paintFloatingGlass(painter, r, FloatingShape::capsule(),
                       FloatingEnvironment::appearance(this).dark);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    const Look shown = look();
    painter.fillPath(capsule, shown.fill);

    const QColor ink = shown.ink;
    const QFont f = titleFont();
    const int titleWidth = QFontMetrics(f).horizontalAdvance(text());
    const int content = glyphSize() + 8 + titleWidth;
    double x = (r.width() - content) / 2;
    const QPixmap glyph = Platform::symbolPixmap(systemImage_, QSize(glyphSize(), glyphSize()), ink,
                                                 devicePixelRatioF());
    painter.drawPixmap(QPointF(x, (r.height() - glyphSize()) / 2), glyph);
    x += glyphSize() + 8;
    painter.setFont(f);
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, titleWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}
