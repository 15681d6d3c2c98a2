#include "Navigation/NavCapsule.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Pieces/HoverHints.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QCursor>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

NavCapsule::Measures NavCapsule::measures(NavCapsuleSize size)
{
    switch (size) {
    case NavCapsuleSize::small:
        return {28, 11, 5, 12, 12, 7.44, 10, 7, 14, 28};
    case NavCapsuleSize::medium:
        return {34, 14, 7, 14, 13.5, 8.37, 11.5, 9, 17, 31};
    case NavCapsuleSize::large:
        return {42, 18, 9, 17, 16, 9.92, 14, 11, 21, 35};
    }
    return measures(NavCapsuleSize::medium);
}

std::pair<double, double> NavCapsule::fillOpacities(bool selected, bool hovering,
                                                    bool increasedContrast)
{
    const double b = selected ? 0.34 : hovering ? 0.24 : 0.15;
    if (increasedContrast)
        return {b * 1.4 + 0.05, b * 1.2};
    return {b + 0.05, b * 0.7};
}

NavCapsule::NavCapsule(Config config, QWidget* parent)
    : QAbstractButton(parent), config_(std::move(config))
{
    const auto m = measures(config_.size);
    setObjectName(QStringLiteral("nav.capsule.") + config_.title);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    madeUnder_ = QCursor::pos();
    setSizePolicy(config_.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    floatingSurface(this, m.cornerRadius, 0.3);
    connect(this, &QAbstractButton::clicked, this, [this] {
        HoverHints::shared().leave(hintID_);
        if (config_.action)
            config_.action();
    });
    refresh();
}

NavCapsule::~NavCapsule()
{
    HoverHints::shared().leave(hintID_);
    delete badge_;
}

bool NavCapsule::increasedContrast() const
{
    return Platform::installed().appearance && Platform::appearance().increasedContrast();
}

void NavCapsule::setSelected(bool selected)
{
    if (config_.selected == selected)
        return;
    config_.selected = selected;
    refresh();
}

void NavCapsule::setFocused(bool focused)
{
    if (config_.focused == focused)
        return;
    config_.focused = focused;
    refresh();
}

void NavCapsule::setShortcut(std::optional<KeyCombo> shortcut)
{
    if (config_.shortcut == shortcut)
        return;
    config_.shortcut = shortcut;
    refresh();
}

bool NavCapsule::showsShortcut() const
{
    return config_.shortcut && (showsHint_ || config_.focused);
}

QString NavCapsule::chevronSymbol() const
{
    if (!config_.opens)
        return {};
    if (config_.fillsWidth)
        return QStringLiteral("chevron.right");
    return config_.selected ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

QString NavCapsule::accessibleLabel() const
{
    if (!config_.shortcut)
        return config_.title;
    return config_.title + QStringLiteral(", ") + config_.shortcut->linuxText();
}

QString NavCapsule::accessibleHint() const
{
    QString text = config_.hint;
    if (config_.opens)
        text += QStringLiteral(". Shows more");
    if (config_.shortcut)
        text += QStringLiteral(". Shortcut: ") + config_.shortcut->linuxText();
    return text;
}

QWidget* NavCapsule::badge() const
{
    return badge_.data();
}

void NavCapsule::refresh()
{
    setAccessibleName(accessibleLabel());
    setAccessibleDescription(accessibleHint());
    // Drawn over the neighbours while hovered or focused.
    if (hovering_ || config_.focused)
        raise();
    const bool badgeWanted = !config_.fillsWidth && showsShortcut() && parentWidget();
    if (badgeWanted && !badge_) {
        badge_ = new QLabel(parentWidget());
        badge_->setObjectName(QStringLiteral("nav.hint.") + config_.title);
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge_->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(250,250,252,235); border-radius: 9px; padding: 3px 8px;"
            " font-weight: 600; font-size: 11pt; color: #16161c; }"));
        floatingTestFrame(badge_, QStringLiteral("nav.hint.") + config_.title);
    }
    if (badge_) {
        badge_->setVisible(badgeWanted);
        if (badgeWanted) {
            badge_->setText(config_.shortcut->linuxText());
            badge_->adjustSize();
            placeBadge();
            badge_->raise();
        }
    }
    updateGeometry();
    update();
}

void NavCapsule::placeBadge()
{
    if (!badge_)
        return;
    const auto m = measures(config_.size);
    const QRect g = geometry();
    badge_->move(g.center().x() - badge_->width() / 2,
                 g.bottom() + 1 - badge_->height() + int(m.badgeOffset));
}

QSize NavCapsule::sizeHint() const
{
    const auto m = measures(config_.size);
    QFont titleFont = font();
    titleFont.setPointSizeF(m.title);
    titleFont.setWeight(QFont::Medium);
    double width = m.padding * 2 + m.icon + m.spacing +
                   QFontMetricsF(titleFont).horizontalAdvance(config_.title);
    if (config_.fillsWidth) {
        width += m.minimumGap;
        if (config_.shortcut && showsShortcut()) {
            QFont f = font();
            f.setPointSizeF(m.inlineShortcut);
            f.setWeight(QFont::DemiBold);
            width += QFontMetricsF(f).horizontalAdvance(config_.shortcut->linuxText()) + m.spacing;
        }
    }
    if (config_.opens)
        width += m.spacing + m.chevron;
    return QSize(int(std::ceil(width)), int(m.height));
}

void NavCapsule::paintEvent(QPaintEvent*)
{
    const auto m = measures(config_.size);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool reduceMotion =
        Platform::installed().appearance && Platform::appearance().reduceMotion();
    const double scale = hovering_ && !reduceMotion ? 1.03 : 1.0;
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (scale != 1.0) {
        p.translate(r.center());
        p.scale(scale, scale);
        p.translate(-r.center());
    }
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    const bool contrast = increasedContrast();
    const auto [top, bottom] = fillOpacities(config_.selected, hovering_, contrast);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor c = config_.tint;
    c.setAlphaF(float(top));
    fill.setColorAt(0, c);
    c.setAlphaF(float(bottom));
    fill.setColorAt(1, c);
    p.fillPath(capsule, fill);
    const bool dark = Platform::installed().appearance && Platform::appearance().isDark();
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, int((dark ? 0.22 : 0.5) * 255)));
    rim.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(rim), 0.8));
    p.drawPath(capsule);
    const double border = config_.focused ? 2 : contrast ? 1 : 0;
    if (border > 0) {
        QPainterPath inner;
        const QRectF in = r.adjusted(border / 2, border / 2, -border / 2, -border / 2);
        inner.addRoundedRect(in, in.height() / 2, in.height() / 2);
        p.setPen(QPen(config_.tint, border));
        p.drawPath(inner);
    }

    const QColor primary = dark ? QColor(245, 245, 247) : QColor(22, 22, 28);
    const QColor secondary = dark ? QColor(200, 200, 206) : QColor(90, 90, 98);
    double x = m.padding;
    const double mid = r.center().y();
    const QPixmap icon = Platform::symbolPixmap(config_.symbol, QSize(int(m.icon), int(m.icon)),
                                                config_.tint, devicePixelRatioF());
    p.drawPixmap(QPointF(x, mid - m.icon / 2), icon);
    x += m.icon + m.spacing;
    QFont titleFont = font();
    titleFont.setPointSizeF(m.title);
    titleFont.setWeight(QFont::Medium);
    p.setFont(titleFont);
    p.setPen(primary);
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(config_.title);
    p.drawText(QRectF(x, 0, titleWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
               config_.title);
    double right = width() - m.padding;
    if (config_.opens) {
        const QPixmap chevron =
            Platform::symbolPixmap(chevronSymbol(), QSize(int(m.chevron + 2), int(m.chevron + 2)),
                                   secondary, devicePixelRatioF());
        right -= m.chevron;
        p.drawPixmap(QPointF(right, mid - m.chevron / 2), chevron);
        right -= m.spacing;
    }
    if (config_.fillsWidth && showsShortcut()) {
        QFont f = font();
        f.setPointSizeF(m.inlineShortcut);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(secondary);
        p.drawText(QRectF(x + titleWidth, 0, right - x - titleWidth, height()),
                   Qt::AlignVCenter | Qt::AlignRight, config_.shortcut->linuxText());
    }
}

void NavCapsule::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (QCursor::pos() == madeUnder_) {
        enteredResting_ = true;
        return;
    }
    setHovering(true);
}

void NavCapsule::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    if (enteredResting_ && QCursor::pos() != madeUnder_) {
        enteredResting_ = false;
        setHovering(true);
    }
}

void NavCapsule::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    enteredResting_ = false;
    if (hovering_)
        setHovering(false);
}

void NavCapsule::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    HoverHints::shared().leave(hintID_);
    if (badge_)
        badge_->hide();
}

void NavCapsule::moveEvent(QMoveEvent* event)
{
    QAbstractButton::moveEvent(event);
    placeBadge();
}

void NavCapsule::mousePressEvent(QMouseEvent* event)
{
    HoverHints::shared().leave(hintID_);
    QAbstractButton::mousePressEvent(event);
}

void NavCapsule::setHovering(bool inside)
{
    hovering_ = inside;
    if (config_.onHoverChange)
        config_.onHoverChange(inside);
    hintDue_.reset();
    showsHint_ = false;
    if (!inside) {
        HoverHints::shared().leave(hintID_);
        refresh();
        return;
    }
    auto& hints = HoverHints::shared();
    if (hints.usageHintsOn()) {
        hints.hover(hintID_, config_.hint,
                    config_.shortcut ? std::optional<QString>(config_.shortcut->linuxText())
                                     : std::nullopt,
                    hintAnchor(this));
    } else {
        hintDue_ = Platform::clock().now().addMSecs(qint64(hintDelay * 1000));
        if (!hintTimer_) {
            hintTimer_ = new QTimer(this);
            hintTimer_->setSingleShot(true);
            connect(hintTimer_, &QTimer::timeout, this, &NavCapsule::tick);
        }
        hintTimer_->start(int(hintDelay * 1000));
    }
    refresh();
}

void NavCapsule::tick()
{
    if (!hintDue_)
        return;
    const QDateTime now = Platform::clock().now();
    if (now < *hintDue_) {
        if (hintTimer_)
            hintTimer_->start(int(std::max<qint64>(1, now.msecsTo(*hintDue_))));
        return;
    }
    hintDue_.reset();
    showsHint_ = true;
    refresh();
}
