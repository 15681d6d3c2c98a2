#include "Onboarding/OnboardingText.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

bool OnboardingLook::isDark(const QWidget* widget)
{
    const auto look = FloatingEnvironment::colorAppearance(widget);
    return look == Color::Appearance::dark || look == Color::Appearance::highContrastDark;
}

QColor OnboardingLook::primary(const QWidget* widget)
{
    return FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(widget));
}

QColor OnboardingLook::secondary(const QWidget* widget)
{
    // The panels' secondary grey is too faint on the window's tinted glass: the welcome's
    // secondary texts are its primary ink, a little lighter, and still read at 4.5:1.
    QColor ink = primary(widget);
    ink.setAlphaF(0.76f);
    return ink;
}

QColor OnboardingLook::onAccent(const QColor& accent)
{
    // Darkened until white reads on it.
    QColor fill = accent;
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    for (int i = 0; i < 12 && 1.05 / (luminance(fill) + 0.05) < 4.6; ++i)
        fill = fill.darker(112);
    return fill;
}

QColor OnboardingLook::accent(const QWidget* widget)
{
    return FloatingEnvironment::toolTheme(widget).accent();
}

QColor OnboardingLook::green(const QWidget* widget)
{
    return isDark(widget) ? QColor(64, 214, 104) : QColor(22, 112, 46);
}

QColor OnboardingLook::color(Role role, const QWidget* widget)
{
    switch (role) {
    case Role::primary:
        return primary(widget);
    case Role::secondary:
        return secondary(widget);
    case Role::green:
        return green(widget);
    }
    return primary(widget);
}

namespace {
// A picture that is a mask (the Shelf's template glyph, drawn in the bar's own ink) takes the
// primary ink of the appearance it is drawn in, as a symbol does: in its own black it vanished
// on the dark welcome.
class MaskGlyph final : public QLabel {
public:
    MaskGlyph(QIcon icon, QWidget* parent) : QLabel(parent), icon_(std::move(icon))
    {
        connect(&Platform::appearance(), &Platform::Appearance::changed, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        QImage glyph = icon_.pixmap(QSize(13, 13), ratio)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter tint(&glyph);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(glyph.rect(), OnboardingLook::primary(this));
        }
        glyph.setDevicePixelRatio(ratio);
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawImage(QPointF(area.left() + (area.width() - 13) / 2.0, area.top()), glyph);
    }
    QSize sizeHint() const override { return QSize(13, 13).grownBy(contentsMargins()); }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QIcon icon_;
};
} // namespace

namespace {
// A label whose colour is that of its role in the appearance it is drawn in: built before it
// knows its window, or kept while the desktop switches between light and dark, it still reads.
class AppearanceLabel final : public QLabel {
public:
    AppearanceLabel(const QString& text, OnboardingLook::Role role, QWidget* parent)
        : QLabel(text, parent), role_(role)
    {
        connect(&Platform::appearance(), &Platform::Appearance::changed, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor wanted = OnboardingLook::color(role_, this);
        if (palette().color(QPalette::WindowText) != wanted) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, wanted);
            p.setColor(QPalette::Text, wanted);
            setPalette(p);
        }
        QLabel::paintEvent(event);
    }

private:
    OnboardingLook::Role role_;
};
} // namespace

QLabel* OnboardingLook::label(const QString& text, const QFont& font, Role role, QWidget* parent)
{
    auto* l = new AppearanceLabel(text, role, parent);
    l->setFont(font);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QFont OnboardingLook::font(double scale, QFont::Weight weight)
{
    QFont f = QApplication::font();
    const double base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    f.setPointSizeF(base * scale);
    f.setWeight(weight);
    return f;
}

QFont OnboardingLook::title2()
{
    return font(1.7, QFont::DemiBold);
}

QFont OnboardingLook::title3()
{
    return font(1.3);
}

QFont OnboardingLook::callout()
{
    return font(1.0);
}

QFont OnboardingLook::caption()
{
    return font(0.85);
}

QLabel* OnboardingLook::label(const QString& text, const QFont& font, const QColor& color,
                              QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

OnboardingText::OnboardingText(const QString& title, const QString& text,
                               const QList<OnboardingPoint>& points, const QColor& tint,
                               QWidget* parent)
    : QWidget(parent)
{
    using namespace OnboardingLook;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = label(title, title2(), Role::primary, this);
    heading->setObjectName(QStringLiteral("onboarding.text.title"));
    column->addWidget(heading);
    auto* body = label(text, title3(), Role::secondary, this);
    body->setObjectName(QStringLiteral("onboarding.text.body"));
    column->addWidget(body);
    for (const auto& point : points) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        const bool mask = point.image && point.image->isMask();
        QLabel* slot = mask ? new MaskGlyph(*point.image, this) : new QLabel(this);
        slot->setFixedWidth(18);
        slot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const qreal ratio = devicePixelRatioF();
        if (mask) {
            // Drawn by the glyph itself, in the appearance's ink.
        } else if (point.image) {
            slot->setPixmap(point.image->pixmap(QSize(13, 13), ratio));
        } else if (point.symbol) {
            slot->setPixmap(Platform::symbolPixmap(*point.symbol, QSize(13, 13), tint, ratio));
        }
        slot->setContentsMargins(0, 3, 0, 0);
        row->addWidget(slot, 0, Qt::AlignTop);
        auto* words = label(point.raw, callout(), Role::primary, this);
        words->setTextFormat(Qt::MarkdownText);
        row->addWidget(words, 1);
        column->addLayout(row);
        pointLabels_ << words;
    }
}
