#include "Timer/TimerSetupCard.h"

#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Timer/FloatingTimerState.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

// TimeWheel

namespace {
// A wheel is one adjustable element: its label, its value as a plain number ("5", not "05"),
// and increment and decrement within its range.
class AccessibleTimeWheel final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleTimeWheel(TimeWheel* wheel) : QAccessibleWidget(wheel, QAccessible::Slider)
    {}
    TimeWheel* wheel() const { return static_cast<TimeWheel*>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(wheel()->value());
        if (t == QAccessible::Name)
            return wheel()->label();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return wheel()->value(); }
    void setCurrentValue(const QVariant& value) override { wheel()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return wheel()->maximum(); }
    QVariant minimumValue() const override { return wheel()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* wheelAccessibility(const QString& key, QObject* object)
{
    if (key == QLatin1String("TimeWheel"))
        if (auto* wheel = qobject_cast<TimeWheel*>(object))
            return new AccessibleTimeWheel(wheel);
    return nullptr;
}
} // namespace

TimeWheel::TimeWheel(const QString& label, int maximum, QWidget* parent)
    : QAbstractSlider(parent), label_(label)
{
    static const bool installed = [] {
        QAccessible::installFactory(wheelAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    setOrientation(Qt::Vertical);
    setRange(0, maximum);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setFixedSize(sizeHint());
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(320);
    // A soft overshoot, close to a spring of response 0.5 s and damping 0.85.
    QEasingCurve spring(QEasingCurve::OutBack);
    spring.setOvershoot(0.6);
    slide_->setEasingCurve(spring);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        position_ = v.toDouble();
        update();
    });
    position_ = value();
}

QSize TimeWheel::sizeHint() const
{
    return {columnWidth, captionHeight + 4 + columnHeight};
}

QRectF TimeWheel::column() const
{
    return QRectF(0, captionHeight + 4, columnWidth, columnHeight);
}

void TimeWheel::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
    if (change != SliderValueChange)
        return;
    if (!isVisible()) {
        slide_->stop();
        position_ = value();
        return;
    }
    slide_->stop();
    slide_->setStartValue(position_);
    slide_->setEndValue(double(value()));
    slide_->start();
}

void TimeWheel::keyPressEvent(QKeyEvent* event)
{
    // Up shows the smaller neighbour, as the column lists the lower bound at the top. Both
    // keys are used also at a bound, where nothing changes.
    if (event->key() == Qt::Key_Up) {
        setValue(value() - 1);
        event->accept();
    } else if (event->key() == Qt::Key_Down) {
        setValue(value() + 1);
        event->accept();
    } else {
        event->ignore();
    }
}

void TimeWheel::wheelEvent(QWheelEvent* event)
{
    // One row per notch; scrolling down moves the column up, to larger values.
    wheelRemainder_ += event->angleDelta().y();
    while (std::abs(wheelRemainder_) >= 120) {
        setValue(value() + (wheelRemainder_ > 0 ? -1 : 1));
        wheelRemainder_ += wheelRemainder_ > 0 ? -120 : 120;
    }
    event->accept();
}

void TimeWheel::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QRectF c = column();
    if (c.contains(event->position())) {
        const double offset = (event->position().y() - c.center().y()) / rowHeight;
        setValue(value() + int(std::lround(offset)));
    }
    event->accept();
}

void TimeWheel::focusInEvent(QFocusEvent* event)
{
    QAbstractSlider::focusInEvent(event);
    update();
}

void TimeWheel::focusOutEvent(QFocusEvent* event)
{
    QAbstractSlider::focusOutEvent(event);
    update();
}

void TimeWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Color::Appearance appearance = FloatingEnvironment::colorAppearance(this);
    const QColor primary = FloatingStyle::primaryLabel().resolve(appearance);
    const QColor secondary = FloatingStyle::secondaryLabel().resolve(appearance);

    QFont caption = font();
    caption.setPixelSize(10);
    caption.setWeight(QFont::DemiBold);
    painter.setFont(caption);
    painter.setPen(secondary);
    painter.drawText(QRectF(0, 0, width(), captionHeight), Qt::AlignCenter, label_.toUpper());

    const QRectF c = column();
    QColor band = FloatingEnvironment::toolTheme(this).accent();
    band.setAlphaF(hasFocus() ? 0.22 : 0.12);
    QPainterPath bandPath;
    bandPath.addRoundedRect(
        QRectF(c.left(), c.center().y() - rowHeight / 2.0, c.width(), rowHeight), 8, 8);
    painter.fillPath(bandPath, band);

    // The rows, drawn into a layer that the fade mask then thins towards both edges.
    QImage layer(c.size().toSize() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter rows(&layer);
        rows.setRenderHint(QPainter::Antialiasing);
        QFont digits = font();
        digits.setPixelSize(20);
        const int first = std::max(minimum(), int(std::floor(position_)) - 2);
        const int last = std::min(maximum(), int(std::ceil(position_)) + 2);
        for (int n = first; n <= last; ++n) {
            const double y = c.height() / 2 + (n - position_) * rowHeight - rowHeight / 2.0;
            const bool chosen = n == value();
            digits.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
            rows.setFont(digits);
            QColor ink = chosen ? primary : secondary;
            if (!chosen)
                ink.setAlphaF(ink.alphaF() * 0.55);
            rows.setPen(ink);
            rows.drawText(QRectF(0, y, c.width(), rowHeight), Qt::AlignCenter,
                          QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        }
        rows.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, c.height());
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(1.0 / 3, Qt::black);
        fade.setColorAt(2.0 / 3, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        rows.fillRect(QRectF(QPointF(0, 0), c.size()), fade);
    }
    painter.drawImage(c.topLeft(), layer);
}

// TimerSetupCard

namespace {
QAbstractButton* segment(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(90);
    return button;
}
} // namespace

TimerSetupCard::TimerSetupCard(TimerModel& model, FloatingTimerState& state, QWidget* parent)
    : QWidget(parent), model_(model), state_(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* segments = new QWidget(this);
    segments->setAccessibleName(QStringLiteral("Mode"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    timerSegment_ =
        segment(FloatingTimerState::modeTitle(FloatingTimerState::Mode::timer), segments);
    stopwatchSegment_ =
        segment(FloatingTimerState::modeTitle(FloatingTimerState::Mode::stopwatch), segments);
    auto* group = new QButtonGroup(segments);
    group->setExclusive(true);
    group->addButton(timerSegment_);
    group->addButton(stopwatchSegment_);
    segmentRow->addWidget(timerSegment_);
    segmentRow->addWidget(stopwatchSegment_);
    connect(timerSegment_, &QAbstractButton::clicked, this,
            [this] { state_.setMode(FloatingTimerState::Mode::timer); });
    connect(stopwatchSegment_, &QAbstractButton::clicked, this,
            [this] { state_.setMode(FloatingTimerState::Mode::stopwatch); });
    header->addWidget(segments);
    header->addStretch();
    auto* hide = new QToolButton(this);
    hide->setAutoRaise(true);
    hide->setFocusPolicy(Qt::NoFocus);
    hide->setToolTip(QStringLiteral("Hide the setup"));
    hide->setAccessibleName(QStringLiteral("Hide Setup"));
    hide->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("chevron.up"), QSize(14, 14),
                                               floatingSecondaryForeground(this, false), 2.0)));
    connect(hide, &QToolButton::clicked, this, [this] { state_.setSetupExpanded(false); });
    hide_ = hide;
    header->addWidget(hide);
    column->addLayout(header);

    wheels_ = new QWidget(this);
    auto* wheelColumn = new QVBoxLayout(wheels_);
    wheelColumn->setContentsMargins(0, 0, 0, 0);
    wheelColumn->setSpacing(10);
    auto* wheelRow = new QHBoxLayout;
    wheelRow->setSpacing(6);
    wheelRow->addStretch();
    const auto colon = [this] {
        auto* label = new QLabel(QStringLiteral(":"), wheels_);
        QFont f = label->font();
        f.setPixelSize(22);
        label->setFont(f);
        label->setContentsMargins(0, 16, 0, 0);
        // Coloured again when the desktop's appearance changes: the card outlives it.
        const auto recolour = [this, label] {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, FloatingStyle::secondaryLabel().resolve(
                                                       FloatingEnvironment::colorAppearance(this)));
            label->setPalette(palette);
        };
        recolour();
        if (const auto& appearance = Platform::installed().appearance)
            connect(appearance.get(), &Platform::Appearance::changed, label, recolour);
        return label;
    };
    hours_ = new TimeWheel(QStringLiteral("Hours"), 23, wheels_);
    minutes_ = new TimeWheel(QStringLiteral("Minutes"), 59, wheels_);
    seconds_ = new TimeWheel(QStringLiteral("Seconds"), 59, wheels_);
    floatingTestFrame(hours_, QStringLiteral("timer.wheel.hours"));
    floatingTestFrame(minutes_, QStringLiteral("timer.wheel.minutes"));
    floatingTestFrame(seconds_, QStringLiteral("timer.wheel.seconds"));
    wheelRow->addWidget(hours_);
    wheelRow->addWidget(colon());
    wheelRow->addWidget(minutes_);
    wheelRow->addWidget(colon());
    wheelRow->addWidget(seconds_);
    wheelRow->addStretch();
    wheelColumn->addLayout(wheelRow);
    connect(hours_, &QAbstractSlider::valueChanged, this, [this](int v) { state_.setHours(v); });
    connect(minutes_, &QAbstractSlider::valueChanged, this,
            [this](int v) { state_.setMinutes(v); });
    connect(seconds_, &QAbstractSlider::valueChanged, this,
            [this](int v) { state_.setSeconds(v); });
    name_ = new QLineEdit(wheels_);
    name_->setPlaceholderText(QStringLiteral("Name (optional)"));
    name_->setFocusPolicy(Qt::ClickFocus);
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.setSetupName(t); });
    wheelColumn->addWidget(name_);
    column->addWidget(wheels_);

    stopwatchNote_ =
        new QLabel(QStringLiteral("Counts up from zero until you pause or reset it."), this);
    stopwatchNote_->setAlignment(Qt::AlignCenter);
    stopwatchNote_->setWordWrap(true);
    stopwatchNote_->setMinimumHeight(40);
    QFont note = stopwatchNote_->font();
    note.setPixelSize(11);
    stopwatchNote_->setFont(note);
    column->addWidget(stopwatchNote_);

    startAlongside_ = new QPushButton(this);
    startAlongside_->setFocusPolicy(Qt::NoFocus);
    startAlongside_->setToolTip(QStringLiteral("Starts alongside the timer that's running"));
    startAlongside_->setIcon(QIcon(Platform::symbolPixmap(
        QStringLiteral("plus.circle"), QSize(14, 14),
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this)), 2.0)));
    connect(startAlongside_, &QPushButton::clicked, this,
            [this] { state_.startFromSetup(model_); });
    column->addWidget(startAlongside_, 0, Qt::AlignHCenter);

    floatingSurface(this, 20, 0.5);
    refresh();
}

void TimerSetupCard::refresh()
{
    const bool stopwatch = state_.mode() == FloatingTimerState::Mode::stopwatch;
    const bool focused = state_.focusedID().has_value();
    timerSegment_->setChecked(!stopwatch);
    stopwatchSegment_->setChecked(stopwatch);
    wheels_->setVisible(!stopwatch);
    stopwatchNote_->setVisible(stopwatch);
    hide_->setVisible(focused);
    startAlongside_->setVisible(focused);
    startAlongside_->setText(stopwatch ? QStringLiteral("Start New Stopwatch")
                                       : QStringLiteral("Start as New Timer"));
    startAlongside_->setEnabled(stopwatch || state_.setupDuration() > 0);
    hours_->setValue(state_.hours());
    minutes_->setValue(state_.minutes());
    seconds_->setValue(state_.seconds());
    if (name_->text() != state_.setupName())
        name_->setText(state_.setupName());
}
