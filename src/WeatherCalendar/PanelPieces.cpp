#include "WeatherCalendar/PanelPieces.h"

#include "CalendarKit/CalendarColor.h"
#include "Floating/Look/AlphaBlur.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Look/Theme.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

bool PanelContext::top() const
{
    return !layout || layout->edge() != FloatingCollectionEdge::bottom;
}

double PanelContext::maxLength() const
{
    return layout ? layout->maxLength() : 1200;
}

namespace PanelStyle {

QFont font(double points, QFont::Weight weight, bool monospacedDigits)
{
    QFont f;
    f.setPixelSize(std::max(1, int(std::lround(points))));
    f.setWeight(weight);
    // Qt 6.4 sets no OpenType features: the digits keep the font's own widths.
    Q_UNUSED(monospacedDigits);
    return f;
}

QColor primary(const QWidget* widget)
{
    return FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(widget));
}

QColor secondary(const QWidget* widget)
{
    return FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(widget));
}

QColor tertiary(const QWidget* widget)
{
    QColor c = secondary(widget);
    c.setAlphaF(c.alphaF() * 0.6);
    return c;
}

QColor accent(const QWidget* widget)
{
    return FloatingEnvironment::toolTheme(widget).accent();
}

QColor accentText(const QWidget* widget)
{
    return FloatingEnvironment::toolTheme(widget).accentText().resolve(
        FloatingEnvironment::colorAppearance(widget));
}

QColor onAccent(const QWidget* widget)
{
    return FloatingEnvironment::toolTheme(widget).darkText ? QColor(22, 22, 28) : QColor(Qt::white);
}

QColor calendarColor(const std::optional<QString>& hex, const QWidget* widget)
{
    if (const auto rgb = CalendarKit::CalendarColor::color(hex))
        return QColor(rgb->red, rgb->green, rgb->blue);
    return accent(widget);
}

QLabel* label(const QString& text, const QFont& font, QWidget* parent, bool secondaryStyle)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, secondaryStyle ? secondary(parent) : primary(parent));
    l->setPalette(p);
    return l;
}

void paintDayMarks(QPainter& painter, const QRectF& rect, double radius, bool selected, bool today,
                   const QWidget* widget)
{
    const QPainterPath shape = continuousRoundedRect(rect, radius);
    if (selected) {
        QColor fill = accent(widget);
        fill.setAlphaF(0.9);
        painter.fillPath(shape, fill);
    } else if (today) {
        painter.setPen(QPen(accent(widget), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(rect.adjusted(1, 1, -1, -1), radius - 1));
    }
}

} // namespace PanelStyle

Coalesced::Coalesced(QObject* owner, std::function<void()> work)
    : QObject(owner), work_(std::move(work))
{}

void Coalesced::request()
{
    if (pending_)
        return;
    pending_ = true;
    if (!waitingForRelease_)
        QTimer::singleShot(0, this, [this] { runUnlessPressed(); });
}

void Coalesced::runUnlessPressed()
{
    if (!pending_)
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!waitingForRelease_) {
            waitingForRelease_ = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    flush();
}

bool Coalesced::eventFilter(QObject* watched, QEvent* event)
{
    bool released = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        released = true;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        // A release that went elsewhere (a grab taken away) still ends the wait.
        released = static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
        break;
    default:
        break;
    }
    if (released && waitingForRelease_) {
        waitingForRelease_ = false;
        qApp->removeEventFilter(this);
        // After the release has reached its button, so its click is taken first.
        QTimer::singleShot(0, this, [this] { runUnlessPressed(); });
    }
    return QObject::eventFilter(watched, event);
}

void Coalesced::flush()
{
    if (!pending_)
        return;
    pending_ = false;
    work_();
}

PaintedButton::PaintedButton(QSize size, FloatingShape shape, Painter paint, QWidget* parent)
    : QAbstractButton(parent), size_(size), shape_(shape), paint_(std::move(paint))
{
    setFixedSize(size);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_)
            action_();
    });
}

void PaintedButton::setHelp(const QString& help)
{
    setToolTip(help);
    setAccessibleName(help);
}

void PaintedButton::setPainter(Painter paint)
{
    paint_ = std::move(paint);
    update();
}

void PaintedButton::setAction(std::function<void()> action)
{
    action_ = std::move(action);
}

void PaintedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardBackground(this, painter);
    if (!cardPaintsContent(this))
        return;
    if (!isEnabled())
        painter.setOpacity(0.45);
    if (paint_)
        paint_(painter, QRectF(rect()), hovering_ && isEnabled());
}

void PaintedButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool PaintedButton::hitButton(const QPoint& pos) const
{
    return shape_.path(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

namespace {
void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& box, double size,
                const QColor& color)
{
    const int side = int(std::ceil(size));
    const QPixmap glyph = Platform::symbolPixmap(symbol, QSize(side, side), color,
                                                 painter.device()->devicePixelRatioF());
    painter.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0),
                       glyph);
}
} // namespace

Pill::Pill(const QString& help, bool selected, const QString& testName, QSize size,
           std::function<void()> action, const QString& text, QWidget* parent)
    : PaintedButton(size, FloatingShape::capsule(), {}, parent), selected_(selected), text_(text)
{
    setHelp(help);
    setAction(std::move(action));
    setPainter([this](QPainter& p, const QRectF& r, bool hovering) {
        if (selected_) {
            QColor fill = PanelStyle::accent(this);
            fill.setAlphaF(0.9);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        QFont f = PanelStyle::font(11, QFont::DemiBold, true);
        const QRectF box = r.adjusted(4, 0, -4, 0);
        QFontMetricsF metrics(f);
        if (metrics.horizontalAdvance(text_) > box.width())
            f.setPixelSize(
                std::max(1, int(f.pixelSize() *
                                std::max(0.8, box.width() / metrics.horizontalAdvance(text_)))));
        p.setFont(f);
        p.setPen(selected_ ? PanelStyle::onAccent(this)
                           : (hovering ? PanelStyle::primary(this) : PanelStyle::secondary(this)));
        p.drawText(box, Qt::AlignCenter, text_);
    });
    floatingSurface(this, size.height() * 0.5, 0.3);
    floatingTestFrame(this, testName);
}

void Pill::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void Pill::setText(const QString& text)
{
    text_ = text;
    update();
}

QString NextPill::labelText(qint64 next, const QString& unit)
{
    return QString::number(next) + QLatin1Char(' ') + unit +
           (next == 1 ? QString() : QStringLiteral("s"));
}

QString NextPill::helpText(qint64 value, const QList<qint64>& steps, const QString& unit)
{
    return QStringLiteral("Show ") + labelText(WeatherCalendarState::next(value, steps), unit) +
           QStringLiteral(" (now ") + QString::number(value) + QLatin1Char(')');
}

NextPill::NextPill(qint64 value, const QList<qint64>& steps, const QString& unit,
                   const QString& testName, QSize size, std::function<void()> action,
                   QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size);
    const QString text = labelText(WeatherCalendarState::next(value, steps), unit);
    // Behind the pill, a clear layer that names what the pill now says.
    auto* says = new QWidget(this);
    says->setGeometry(rect());
    says->setAttribute(Qt::WA_TransparentForMouseEvents);
    floatingTestFrame(says, testName + QStringLiteral(".says.") + text);
    pill_ = new Pill(helpText(value, steps, unit), false, testName, size, std::move(action), text,
                     this);
    pill_->setAccessibleDescription(QStringLiteral("showing ") + QString::number(value));
}

QString SectionChevron::symbol(bool shown, bool towardTop)
{
    return shown != towardTop ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up");
}

QString SectionChevron::helpText(const QString& title, bool shown)
{
    return (shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title.toLower();
}

QString SectionChevron::accessibleText(const QString& title, bool shown)
{
    return (shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title;
}

SectionChevron::SectionChevron(const QString& title, bool shown, bool towardTop,
                               const QString& testName, std::function<void()> action,
                               QWidget* parent)
    : PaintedButton(QSize(int(std::ceil(QFontMetricsF(PanelStyle::font(10.5, QFont::DemiBold))
                                            .horizontalAdvance(title))) +
                              18 + 12,
                          22),
                    FloatingShape::capsule(), {}, parent)
{
    setToolTip(helpText(title, shown));
    setAccessibleName(accessibleText(title, shown));
    setAction(std::move(action));
    const QString glyph = symbol(shown, towardTop);
    setPainter([this, title, glyph](QPainter& p, const QRectF& r, bool hovering) {
        const QColor ink = floatingSecondaryForeground(this, hovering);
        const QRectF box = r.adjusted(9, 0, -9, 0);
        drawSymbol(p, glyph, QRectF(box.left(), box.top(), 8, box.height()), 8, ink);
        p.setFont(PanelStyle::font(10.5, QFont::DemiBold));
        p.setPen(ink);
        p.drawText(box.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, testName);
}

CarouselChevron::CarouselChevron(int direction, const QString& help, std::function<void()> action,
                                 QWidget* parent)
    : QWidget(parent), direction_(direction)
{
    setFixedSize(22, 44);
    marker_ = new QWidget(this);
    marker_->setGeometry(rect());
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString base =
        direction < 0 ? QStringLiteral("wc.carousel.back") : QStringLiteral("wc.carousel.next");
    floatingTestFrame(marker_, base + QStringLiteral(".disabled"));
    marker_->hide();
    const QString glyph =
        direction < 0 ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right");
    button_ = new PaintedButton(
        size(), FloatingShape::capsule(),
        [this, glyph](QPainter& p, const QRectF& r, bool hovering) {
            if (disabled_)
                p.setOpacity(0.4);
            drawSymbol(p, glyph, r, 11,
                       hovering && !disabled_ ? PanelStyle::primary(this)
                                              : PanelStyle::secondary(this));
        },
        this);
    button_->setHelp(help);
    button_->setAction([this, action = std::move(action)] {
        if (!disabled_ && action)
            action();
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, base);
}

void CarouselChevron::setDisabled(bool disabled)
{
    if (disabled_ == disabled)
        return;
    disabled_ = disabled;
    marker_->setVisible(disabled);
    button_->update();
}

PageButton::PageButton(const QString& systemImage, const QString& help, const QString& testName,
                       bool disabled, std::function<void()> action, QWidget* parent)
    : PaintedButton(QSize(26, 22), FloatingShape::capsule(), {}, parent)
{
    setHelp(help);
    setAction(std::move(action));
    setEnabled(!disabled);
    setPainter([this, systemImage](QPainter& p, const QRectF& r, bool hovering) {
        drawSymbol(p, systemImage, r, 9,
                   hovering ? PanelStyle::primary(this) : PanelStyle::secondary(this));
    });
    floatingSurface(this, 11, 0.35);
    floatingTestFrame(this, testName);
}

void paintUnavailableCard(QPainter& painter, const QRectF& rect, double cornerRadius, bool dark)
{
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    painter.save();
    painter.setClipPath(shape);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, dark ? QColor::fromRgbF(0.24f, 0.28f, 0.34f)
                                : QColor::fromRgbF(0.84f, 0.87f, 0.91f));
    gradient.setColorAt(1, dark ? QColor::fromRgbF(0.15f, 0.17f, 0.21f)
                                : QColor::fromRgbF(0.93f, 0.94f, 0.96f));
    painter.fillRect(rect, gradient);
    QColor cloud =
        dark ? QColor(255, 255, 255, int(0.07 * 255)) : QColor(255, 255, 255, int(0.55 * 255));
    const double w = rect.width();
    const double h = rect.height();
    struct Ellipse {
        double width, height, dx, dy, opacity;
    };
    const Ellipse ellipses[] = {
        {1.1, 0.32, -0.18, 0.08, 1}, {0.9, 0.22, 0.25, 0.32, 1}, {0.7, 0.18, -0.10, -0.30, 0.7}};
    painter.setPen(Qt::NoPen);
    for (const auto& e : ellipses) {
        QColor c = cloud;
        c.setAlphaF(c.alphaF() * e.opacity);
        // A soft edge in place of a blur: the ellipse drawn in a radial fade.
        const QRectF box(rect.center().x() + e.dx * w - e.width * w / 2,
                         rect.center().y() + e.dy * h - e.height * h / 2, e.width * w,
                         e.height * h);
        QRadialGradient fade(box.center(), std::max(box.width(), box.height()) / 2);
        fade.setColorAt(0, c);
        fade.setColorAt(0.7, c);
        QColor clear = c;
        clear.setAlpha(0);
        fade.setColorAt(1, clear);
        painter.setBrush(fade);
        painter.drawEllipse(box);
    }
    painter.restore();
    painter.setPen(QPen(
        dark ? QColor(255, 255, 255, int(0.12 * 255)) : QColor(0, 0, 0, int(0.06 * 255)), 0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        continuousRoundedRect(rect.adjusted(0.375, 0.375, -0.375, -0.375), cornerRadius));
}

namespace {
// A card's background painter, kept on the card and run first by its own painting.
class CardBackground final : public QObject {
public:
    CardBackground(QWidget* card, std::function<void(QPainter&, const QRectF&)> paint)
        : QObject(card), paint_(std::move(paint))
    {
        setObjectName(QStringLiteral("cardBackground"));
    }
    void paint(QPainter& painter, const QRectF& rect) const { paint_(painter, rect); }

private:
    std::function<void(QPainter&, const QRectF&)> paint_;
};

bool isDark(const QWidget* widget)
{
    return FloatingEnvironment::appearance(widget).dark;
}
} // namespace

void unavailableCard(QWidget* card, double cornerRadius)
{
    new CardBackground(card, [card, cornerRadius](QPainter& p, const QRectF& r) {
        paintUnavailableCard(p, r, cornerRadius, isDark(card));
    });
    floatingHitRegion(card, cornerRadius);
    applyFloatingShadow(card, FloatingShape::roundedRect(cornerRadius), 14, 6);
}

namespace {
// The layer above a card's weather scene: the card's own content and the scene's thin light
// rim. The scene is a child that repaints itself while it animates, so whatever belongs over
// it has to be a child above it too. The content reads as on a dark scene: white, with a soft
// dark shadow that keeps it legible over a bright sky. Content and shadow are drawn once per
// size and scale (a card's face is fixed for its life: the panel builds new cards when what
// they show changes), so an animating sky costs only two copies per frame.
class SceneFace final : public QWidget {
public:
    SceneFace(QWidget* card, double cornerRadius,
              std::function<void(QPainter&, const QRectF&)> content)
        : QWidget(card), cornerRadius_(cornerRadius), content_(std::move(content))
    {
        setObjectName(QStringLiteral("sceneFace"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(card->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        if (content_) {
            const double ratio = devicePixelRatioF();
            const bool enabled = parentWidget()->isEnabled();
            if (face_.isNull() || faceSize_ != size() || faceRatio_ != ratio ||
                faceEnabled_ != enabled)
                drawFace(ratio, enabled);
            p.drawImage(QPointF(0, sceneTextShadowOffset), shadow_);
            p.drawImage(QPointF(0, 0), face_);
        }
        p.setPen(QPen(QColor(255, 255, 255, int(0.18 * 255)), 0.75));
        p.setBrush(Qt::NoBrush);
        p.drawPath(continuousRoundedRect(r.adjusted(0.375, 0.375, -0.375, -0.375), cornerRadius_));
    }

private:
    void drawFace(double ratio, bool enabled)
    {
        faceSize_ = size();
        faceRatio_ = ratio;
        faceEnabled_ = enabled;
        face_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        face_.setDevicePixelRatio(ratio);
        face_.fill(Qt::transparent);
        {
            QPainter p(&face_);
            p.setRenderHint(QPainter::Antialiasing);
            if (!enabled)
                p.setOpacity(0.45);
            content_(p, QRectF(rect()));
        }
        shadow_ = sceneTextShadow(face_);
    }

    double cornerRadius_;
    std::function<void(QPainter&, const QRectF&)> content_;
    QImage face_;
    QImage shadow_;
    QSize faceSize_;
    double faceRatio_ = 0;
    bool faceEnabled_ = true;
};
} // namespace

QImage sceneTextShadow(const QImage& content)
{
    const double ratio = content.devicePixelRatio();
    QImage alpha = content.convertToFormat(QImage::Format_Alpha8);
    alpha.setDevicePixelRatio(1); // composed pixel for pixel below
    boxBlurAlpha(alpha, std::max(1, qRound(sceneTextShadowBlur * ratio / 2 - 0.5)));
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(QColor(0, 0, 0, qRound(0.4 * 255)));
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

void sceneCard(QWidget* card, const SceneCardOptions& options)
{
    if (options.unavailable) {
        unavailableCard(card, options.cornerRadius);
        return;
    }
    if (options.symbolName.isEmpty()) {
        floatingSurface(card, options.cornerRadius, 0.5);
        return;
    }
    const QSizeF size = options.size.isEmpty() ? QSizeF(card->size()) : options.size;
    auto* scene =
        new WeatherSceneBackground(options.symbolName, options.unit, size, options.focus,
                                   options.cornerRadius, options.animated, options.seed, card);
    scene->setObjectName(QStringLiteral("cardScene"));
    scene->setGeometry(card->rect());
    scene->lower();
    auto* face = new SceneFace(card, options.cornerRadius, options.content);
    face->raise();
    floatingHitRegion(card, options.cornerRadius);
    applyFloatingShadow(card, FloatingShape::roundedRect(options.cornerRadius), 14, 6);
}

WeatherSceneBackground* cardScene(const QWidget* card)
{
    return card->findChild<WeatherSceneBackground*>(QStringLiteral("cardScene"),
                                                    Qt::FindDirectChildrenOnly);
}

bool cardPaintsContent(const QWidget* card)
{
    return !card->findChild<QWidget*>(QStringLiteral("sceneFace"), Qt::FindDirectChildrenOnly);
}

void setCardSceneFocus(const QWidget* card, const QRectF& focus)
{
    if (auto* scene = cardScene(card); scene && scene->focus() != focus)
        scene->setFocus(focus);
}

void paintCardBackground(QWidget* card, QPainter& painter)
{
    for (QObject* child : card->children()) {
        if (auto* background = dynamic_cast<CardBackground*>(child)) {
            background->paint(painter, QRectF(card->rect()));
            return;
        }
    }
}

void paintSlotPlaceholder(QPainter& painter, const QPointF& centre, double size,
                          const QColor& color)
{
    painter.save();
    QPen pen(color, 1.5);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, size / 2, size / 2);
    painter.restore();
}
