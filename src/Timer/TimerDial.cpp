#include "Timer/TimerDial.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "TimerKit/TimerDisplay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <tuple>

using TimerKit::TimerSession;
using TimerKit::TimerDisplay::text;

bool TimerDial::isFinished(const std::optional<TimerSession>& session, double now)
{
    return session && session->isCountdown() && !session->isPaused() &&
           session->countdownKind()->target - now <= 0;
}

TimerDial::Shown TimerDial::values(const std::optional<TimerSession>& session, double now,
                                   const Setup& setup)
{
    if (!session) {
        if (setup.mode == FloatingTimerState::Mode::stopwatch)
            return {QStringLiteral("0:00"),  0,     QStringLiteral("Stopwatch"),
                    QStringLiteral("Ready"), false, true};
        return {text(setup.duration), 0, QStringLiteral("Ready"), setup.name, false, true};
    }
    const bool paused = session->isPaused();
    if (session->isStopwatch()) {
        const double elapsed = session->elapsed(now);
        // The arc fills once a minute; fmod keeps the sign as the clock's modulo does.
        const double fraction = std::clamp(std::fmod(elapsed, 60.0) / 60.0, 0.0, 1.0);
        return {text(elapsed),
                fraction,
                paused ? QStringLiteral("Paused · Elapsed") : QStringLiteral("Time Elapsed"),
                session->name(),
                false,
                false};
    }
    const double duration = session->countdownKind()->duration;
    const double remaining = std::max(session->remaining(now), 0.0);
    const double elapsed = std::min(duration - remaining, duration);
    const QString time = text(setup.showsElapsed ? elapsed : remaining);
    if (isFinished(session, now))
        return {time, 1, QStringLiteral("Time's Up"), session->name(), false, false};
    const double fraction = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 0.0;
    QString caption;
    if (paused)
        caption = setup.showsElapsed ? QStringLiteral("Paused · Elapsed")
                                     : QStringLiteral("Paused · Remaining");
    else
        caption =
            setup.showsElapsed ? QStringLiteral("Time Elapsed") : QStringLiteral("Time Remaining");
    return {time, fraction, caption, session->name(), true, false};
}

int TimerDial::timeFontPixelSize(const QString& time)
{
    return time.size() <= 5 ? 54 : 44;
}

double TimerDial::finishedTimeOpacity(double now)
{
    return static_cast<long long>(std::floor(2 * now)) % 2 != 0 ? 1.0 : 0.35;
}

QString TimerDial::help(bool canToggle)
{
    return canToggle
               ? QStringLiteral("Click to switch Time Remaining / Time Elapsed · Drag to move")
               : QStringLiteral("Drag to move");
}

QString TimerDial::hint(bool showsElapsed)
{
    return showsElapsed ? QStringLiteral("Click for Time Remaining")
                        : QStringLiteral("Click for Time Elapsed");
}

QString TimerDial::accessibleLabel(const Shown& shown)
{
    return shown.name + QStringLiteral(", ") + shown.caption + QStringLiteral(", ") + shown.time;
}

TimerDial::TimerDial(FloatingTimerState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setFixedSize(side, side);
    floatingTint(this, FloatingShape::circle(), 0.5);
    floatingHitRegion(this, side / 2.0);
    applyFloatingShadow(this, FloatingShape::circle(), 16, 7);
    floatingTestFrame(this, QStringLiteral("timer.dial"));
    show(std::nullopt, 0);
}

void TimerDial::show(const std::optional<TimerSession>& session, double now)
{
    const auto painted = [this] {
        return std::tuple(shown_, finished_ ? finishedTimeOpacity(now_) : 1.0,
                          state_.showsElapsed());
    };
    const auto before = painted();
    session_ = session;
    now_ = now;
    refreshTexts();
    // Repainting what is already on screen costs the idle panel for nothing.
    if (isVisible() && painted() != before)
        update();
}

void TimerDial::refreshTexts()
{
    const Setup setup{state_.mode(), state_.setupDuration(), state_.countdownName(),
                      state_.showsElapsed()};
    finished_ = isFinished(session_, now_);
    const Shown next = values(session_, now_, setup);
    if (next.canToggle != shown_.canToggle || toolTip().isEmpty())
        setToolTip(help(next.canToggle));
    if (next != shown_ || accessibleName().isEmpty())
        setAccessibleName(accessibleLabel(next));
    shown_ = next;
}

void TimerDial::click()
{
    refreshTexts();
    if (shown_.canToggle)
        state_.setShowsElapsed(!state_.showsElapsed());
}

void TimerDial::paintEvent(QPaintEvent*)
{
    refreshTexts();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    const bool dark = FloatingEnvironment::appearance(this).dark;
    paintFloatingGlass(painter, face, FloatingShape::circle(), dark);

    const Theme theme = FloatingEnvironment::toolTheme(this);
    const Color::Appearance appearance = FloatingEnvironment::colorAppearance(this);
    const QColor accent = theme.accent();
    const QRectF ring = face.adjusted(ringInset, ringInset, -ringInset, -ringInset);

    QColor track = accent;
    track.setAlphaF(shown_.isReady ? 1.0 : 0.2);
    painter.setPen(QPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);

    if (shown_.fraction > 0) {
        // A soft glow under the arc, wider once the time is up.
        const double glow = finished_ ? 10 : 3;
        QColor halo = accent;
        for (int i = 3; i >= 1; --i) {
            halo.setAlphaF(0.35 / 3);
            painter.setPen(QPen(halo, lineWidth + glow * i / 1.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(ring, 90 * 16, -qRound(shown_.fraction * 360 * 16));
        }
        painter.setPen(QPen(accent, lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -qRound(shown_.fraction * 360 * 16));
    }

    const QColor secondary = FloatingStyle::secondaryLabel().resolve(appearance);
    const QColor primary = FloatingStyle::primaryLabel().resolve(appearance);
    QColor tertiary = secondary;
    tertiary.setAlphaF(secondary.alphaF() * 0.6);

    QFont captionFont = font();
    captionFont.setPixelSize(11);
    captionFont.setWeight(QFont::DemiBold);
    QFont timeFont = font();
    timeFont.setPixelSize(timeFontPixelSize(shown_.time));
    timeFont.setWeight(QFont::Light);
    timeFont.setStyleHint(QFont::SansSerif);
    QFont nameFont = font();
    nameFont.setPixelSize(13);
    QFont hintFont = font();
    hintFont.setPixelSize(10);

    struct Line {
        QString text;
        QFont font;
        QColor color;
        double opacity = 1;
    };
    QList<Line> lines;
    lines.append({shown_.caption.toUpper(), captionFont,
                  finished_ ? theme.accentText().resolve(appearance) : secondary});
    lines.append({shown_.time, timeFont, primary, finished_ ? finishedTimeOpacity(now_) : 1.0});
    const QFontMetricsF nameMetrics(nameFont);
    lines.append({nameMetrics.elidedText(shown_.name, Qt::ElideRight, 158), nameFont, secondary});
    if (shown_.canToggle)
        lines.append({hint(state_.showsElapsed()), hintFont, tertiary});

    constexpr double spacing = 4;
    double total = -spacing;
    for (const Line& line : lines)
        total += QFontMetricsF(line.font).height() + spacing;
    double y = face.center().y() - total / 2;
    for (const Line& line : lines) {
        const double height = QFontMetricsF(line.font).height();
        painter.setFont(line.font);
        painter.setOpacity(line.opacity);
        painter.setPen(line.color);
        painter.drawText(QRectF(0, y, face.width(), height), Qt::AlignCenter, line.text);
        y += height + spacing;
    }
    painter.setOpacity(1);
}

// A press without motion is a click; once the pointer moves past the drag distance the panel
// follows it, through the window manager's own move where it offers one.
void TimerDial::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressGlobal_ = event->globalPosition().toPoint();
    windowStart_ = window()->pos();
    dragging_ = false;
    following_ = false;
    event->accept();
}

void TimerDial::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressGlobal_)
        return;
    const QPoint delta = event->globalPosition().toPoint() - *pressGlobal_;
    if (!dragging_ && delta.manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        QWindow* handle = window()->windowHandle();
        following_ = !(handle && handle->startSystemMove());
    }
    if (following_)
        window()->move(windowStart_ + delta);
    event->accept();
}

void TimerDial::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressGlobal_)
        return;
    const bool wasDrag = dragging_;
    pressGlobal_.reset();
    dragging_ = false;
    following_ = false;
    if (!wasDrag && rect().contains(event->position().toPoint()))
        click();
    event->accept();
}
