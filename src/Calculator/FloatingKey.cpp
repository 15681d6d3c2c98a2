#include "Calculator/FloatingKey.h"

#include "Floating/Look/FloatingTextPictures.h"
#include "Floating/Look/Motion.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingRest.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include <QApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QColor primary(bool dark)
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

// The rules both skins share for digit and function keys.
std::optional<QColor> neutralFill(const FloatingKeyInputs& in)
{
    const bool tinted = in.tint > 0;
    switch (in.role) {
    case FloatingKeyRole::digit:
        return tinted ? withAlpha(in.background, in.tint * (in.dark ? 0.4 : 0.14))
                      : withAlpha(primary(in.dark), in.dark ? 0.16 : 0.06);
    case FloatingKeyRole::function:
        if (in.highlighted)
            return withAlpha(in.accent, 1);
        return tinted ? withAlpha(in.background, in.tint * (in.dark ? 0.6 : 0.32))
                      : withAlpha(primary(in.dark), 0.1);
    case FloatingKeyRole::operatorKey:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

namespace FloatingKeyColors {

QColor fill(const FloatingKeyInputs& in)
{
    if (const auto neutral = neutralFill(in))
        return *neutral;
    return withAlpha(in.accent, in.highlighted ? 0.55 : 0.92);
}

QColor listFill(const FloatingKeyInputs& in)
{
    if (const auto neutral = neutralFill(in))
        return *neutral;
    return withAlpha(in.accent, in.highlighted ? 0.6 : 1);
}

QColor foreground(const FloatingKeyInputs& in)
{
    const bool onAccent = in.role == FloatingKeyRole::operatorKey ||
                          (in.role == FloatingKeyRole::function && in.highlighted);
    if (!onAccent)
        return primary(in.dark);
    return in.darkText ? QColor(22, 22, 28) : QColor(Qt::white);
}

} // namespace FloatingKeyColors

FloatingKeyLook FloatingKeyLook::listPanel()
{
    FloatingKeyLook look;
    look.fontSize = 18;
    look.compactFontSize = 12;
    look.cornerRadius = 12;
    look.compactCornerRadius = 8;
    look.minimumHeight = 42;
    look.compactMinimumHeight = 32;
    look.pressedOverlay = QColor();
    look.listColors = true;
    look.pressMilliseconds = 20;
    look.releaseMilliseconds = 180;
    return look;
}

FloatingKey::FloatingKey(CalculatorButton button, FloatingKeyRole role, bool compact,
                         std::function<void(CalculatorButton)> onPress, FloatingKeyLook look,
                         QWidget* parent)
    : QAbstractButton(parent), button_(button), role_(role), compact_(compact), look_(look)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(shownText());
    setAccessibleName(button.kind() == CalculatorButton::Kind::decimal && !look.listColors
                          ? QStringLiteral("Decimal separator")
                          : shownText());
    press_ = new MotionValue(
        0, [this](double) { update(); }, this);
    connect(this, &QAbstractButton::pressed, this,
            [this] { press_->easeTo(1, look_.pressMilliseconds); });
    connect(this, &QAbstractButton::released, this,
            [this] { press_->easeTo(0, look_.releaseMilliseconds); });
    connect(this, &QAbstractButton::clicked, this, [this, onPress = std::move(onPress)] {
        if (onPress)
            onPress(button_);
    });
    connect(&FloatingToolSettings::shared(), &FloatingToolSettings::changed, this,
            qOverload<>(&QWidget::update));
}

void FloatingKey::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    update();
}

void FloatingKey::setLabelOverride(std::optional<QString> label)
{
    labelOverride_ = std::move(label);
    setText(shownText());
    if (button_.kind() != CalculatorButton::Kind::decimal || look_.listColors)
        setAccessibleName(shownText());
}

QString FloatingKey::shownText() const
{
    if (labelOverride_)
        return *labelOverride_;
    if (button_.kind() == CalculatorButton::Kind::clearEntry)
        return QStringLiteral("C");
    return button_.label();
}

FloatingKeyInputs FloatingKey::colorInputs() const
{
    const auto& settings = FloatingToolSettings::shared();
    const Theme theme =
        look_.listColors ? ThemeStore::shared().theme() : FloatingEnvironment::toolTheme(this);
    FloatingKeyInputs in;
    in.role = role_;
    in.highlighted = highlighted_;
    in.tint = settings.backgroundTint();
    in.background =
        FloatingEnvironment::backgroundColor(this).value_or(settings.globalBackgroundColor());
    in.accent = theme.accent();
    in.darkText = theme.darkText;
    in.dark = FloatingEnvironment::appearance(this).dark;
    return in;
}

double FloatingKey::pressAmount() const
{
    return press_->value();
}

void FloatingKey::setFade(double fade)
{
    fade = std::clamp(fade, 0.0, 1.0);
    if (fade == fade_)
        return;
    fade_ = fade;
    update();
}

QSize FloatingKey::sizeHint() const
{
    return {compact_ ? 40 : 60, compact_ ? look_.compactMinimumHeight : look_.minimumHeight};
}

QSize FloatingKey::minimumSizeHint() const
{
    return {10, compact_ ? look_.compactMinimumHeight : look_.minimumHeight};
}

namespace {

// The key's plate: a soft shadow a little below, the fill, a sheen from the top and a rim.
void paintPlate(QPainter& painter, const QRectF& face, double radius, const QColor& fill, bool dark,
                double pressed)
{
    QPainterPath shape;
    shape.addRoundedRect(face, radius, radius);
    QPainterPath shadow;
    shadow.addRoundedRect(face.translated(0, 2 - 1.5 * pressed), radius, radius);
    painter.fillPath(shadow, QColor::fromRgbF(0, 0, 0, static_cast<float>(0.14 - 0.09 * pressed)));

    painter.fillPath(shape, fill);
    QLinearGradient sheen(face.topLeft(), face.bottomLeft());
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, dark ? 0.16f : 0.45f));
    sheen.setColorAt(0.5, Qt::transparent);
    sheen.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.06f));
    painter.fillPath(shape, sheen);
    QLinearGradient rim(face.topLeft(), face.bottomLeft());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, dark ? 0.28f : 0.7f));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.05f));
    painter.setPen(QPen(QBrush(rim), 0.8));
    painter.drawRoundedRect(face.adjusted(0.4, 0.4, -0.4, -0.4), radius, radius);
}

// Keys at rest that share a size and colours share one picture of their plate: a keypad's
// first paint draws a plate for each look instead of one for each of its keys. The pictures
// last while the panels are in use (FloatingRest), so a later opening draws none.
struct PlateKey {
    QSize size;
    qreal ratio;
    double radius;
    QRgb fill;
    bool dark;
    bool operator==(const PlateKey&) const = default;
    friend size_t qHash(const PlateKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.size.width(), key.size.height(), key.ratio, key.radius,
                          key.fill, key.dark);
    }
};

const QImage& restingPlate(const PlateKey& key, const QRectF& face)
{
    // Never destroyed: a picture must not outlive the application object at exit.
    static auto* plates = [] {
        auto* kept = new QHash<PlateKey, QImage>;
        FloatingRest::shared().onRelease([kept] { kept->clear(); });
        return kept;
    }();
    if (const auto found = plates->constFind(key); found != plates->cend())
        return *found;
    QImage plate(key.size * key.ratio, QImage::Format_ARGB32_Premultiplied);
    plate.setDevicePixelRatio(key.ratio);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPlate(painter, face, key.radius, QColor::fromRgba(key.fill), key.dark, 0);
    painter.end();
    return *plates->insert(key, plate);
}

} // namespace

void FloatingKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fade_);
    const FloatingKeyInputs in = colorInputs();
    // The press eases in and out, so a quick click still shows as a short darkening.
    const double pressed = std::clamp(press_->value(), 0.0, 1.0);
    const double radius = compact_ ? look_.compactCornerRadius : look_.cornerRadius;
    const QColor fill =
        look_.listColors ? FloatingKeyColors::listFill(in) : FloatingKeyColors::fill(in);

    QRectF face = QRectF(rect()).adjusted(1, 1, -1, -3);
    if (pressed == 0 && fade_ == 1) {
        painter.drawImage(
            QPointF(0, 0),
            restingPlate({size(), devicePixelRatioF(), radius, fill.rgba(), in.dark}, face));
    } else {
        if (pressed > 0 && !look_.listColors) {
            const QPointF centre = face.center();
            const double scale = 1 - 0.035 * pressed;
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.translate(-centre);
        }
        paintPlate(painter, face, radius, fill, in.dark, pressed);
    }
    if (pressed > 0) {
        QPainterPath shape;
        shape.addRoundedRect(face, radius, radius);
        QColor overlay =
            look_.pressedOverlay.isValid()
                ? look_.pressedOverlay
                : QColor::fromRgbF(in.dark ? 1 : 0, in.dark ? 1 : 0, in.dark ? 1 : 0, 0.22f);
        overlay.setAlphaF(static_cast<float>(overlay.alphaF() * pressed));
        painter.fillPath(shape, overlay);
    }

    QFont font = this->font();
    font.setWeight(QFont::Medium);
    // One line that shrinks to 60 % before it is cut.
    const QString text = shownText();
    if (fitted_.text != text || fitted_.width != face.width() || text.isEmpty()) {
        const double base = compact_ ? look_.compactFontSize : look_.fontSize;
        font.setPixelSize(qRound(base));
        for (double scale = 1.0; scale >= 0.6; scale -= 0.05) {
            font.setPixelSize(std::max(1, qRound(base * scale)));
            if (QFontMetricsF(font).horizontalAdvance(text) <= face.width() - 8)
                break;
        }
        fitted_ = {
            text, face.width(), font.pixelSize(),
            QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(1.0, face.width() - 6))};
    }
    font.setPixelSize(fitted_.pixelSize);
    painter.setFont(font);
    painter.setPen(FloatingKeyColors::foreground(in));
    FloatingTextPictures::shared().drawText(painter, face, Qt::AlignCenter, fitted_.shown);
}
