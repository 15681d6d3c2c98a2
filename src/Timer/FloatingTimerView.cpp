#include "Timer/FloatingTimerView.h"

#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/LabeledTimerButton.h"
#include "Timer/SavePresetCard.h"
#include "Timer/TimerDial.h"
#include "Timer/TimerMenuBar.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSetupCard.h"
#include "TimerKit/TimerDisplay.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using TimerKit::TimerSession;

namespace {

// The one-line bar that brings the setup back while a session is shown.
class CollapsedSetupBar final : public QAbstractButton {
public:
    explicit CollapsedSetupBar(QWidget* parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Set Up Another Timer"));
        setAccessibleName(text());
        setToolTip(QStringLiteral("Show the timer setup (the running timer keeps going)"));
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(34);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        floatingSurface(this, 17, 0.4);
    }
    QSize sizeHint() const override { return {FloatingTimerView::columnWidth, 34}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink =
            FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
        QFont f = font();
        f.setPixelSize(13);
        painter.setFont(f);
        painter.setPen(ink);
        const qreal ratio = devicePixelRatioF();
        painter.drawPixmap(QPointF(14, (height() - 14) / 2.0),
                           Platform::symbolPixmap(QStringLiteral("slider.horizontal.3"),
                                                  QSize(14, 14), ink, ratio));
        painter.drawText(QRectF(14 + 14 + 6, 0, width() - 60, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
        painter.drawPixmap(
            QPointF(width() - 14 - 12, (height() - 12) / 2.0),
            Platform::symbolPixmap(QStringLiteral("chevron.down"), QSize(12, 12), ink, ratio));
    }
};

} // namespace

FloatingTimerView::MainButton
FloatingTimerView::mainButton(const std::optional<TimerSession>& session, double now,
                              bool stopwatchMode, double setupDuration)
{
    MainButton button;
    if (!session) {
        button = {QStringLiteral("Start"),
                  QStringLiteral("play.fill"),
                  {},
                  stopwatchMode || setupDuration > 0};
    } else if (TimerDial::isFinished(session, now)) {
        button = {QStringLiteral("Reset"), QStringLiteral("arrow.counterclockwise"), {}, true};
    } else if (!session->isPaused()) {
        button = {QStringLiteral("Pause"), QStringLiteral("pause.fill"), {}, true};
    } else {
        button = {QStringLiteral("Resume"), QStringLiteral("play.fill"), {}, true};
    }
    button.help = button.title + QStringLiteral(" (Space)");
    return button;
}

FloatingTimerView::FloatingTimerView(TimerModel& model, FloatingTimerState& state, QWidget* parent)
    : QWidget(parent), model_(model), state_(state)
{
    timeline_.setInterval(refreshMilliseconds);
    timeline_.setTimerType(Qt::PreciseTimer);
    connect(&timeline_, &QTimer::timeout, this, &FloatingTimerView::refresh);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    controls->addWidget(new FloatingPositionControl(FloatingToolID::timer, this));
    auto* settings = new FloatingControl(
        QStringLiteral("gearshape"), QStringLiteral("Timer Settings"),
        [] { FloatingTools::openSettings(FloatingToolID::timer); }, this);
    floatingTestFrame(settings, QStringLiteral("timer.settings"));
    controls->addWidget(settings);
    controls->addWidget(new FloatingControl(
        QStringLiteral("xmark"), QStringLiteral("Close Timer (Esc)"),
        [] { FloatingTools::host(FloatingToolID::timer).close(); }, this));
    outer->addLayout(controls);
    outer->setAlignment(controls, Qt::AlignRight);

    auto* column = new QWidget(this);
    column->setFixedWidth(columnWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    dial_ = new TimerDial(state_, column);
    stack->addWidget(dial_, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    reset_ = new LabeledTimerButton(
        false, [this] { state_.reset(model_); }, column);
    reset_->setContent(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Reset"),
                       QStringLiteral("Reset (R): stop this timer and set it up again"), false);
    main_ = new LabeledTimerButton(
        true, [this] { state_.primaryAction(model_, model_.now()); }, column);
    floatingTestFrame(main_, QStringLiteral("timer.main"));
    buttons->addStretch();
    buttons->addWidget(reset_);
    buttons->addWidget(main_);
    buttons->addStretch();
    stack->addLayout(buttons);

    menuBar_ = new TimerMenuBar(model_, state_, column);
    stack->addWidget(menuBar_);

    cardArea_ = new QWidget(column);
    auto* cardLayout = new QVBoxLayout(cardArea_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setAlignment(Qt::AlignTop);
    stack->addWidget(cardArea_);
    // Stays for as long as the timers wait to be written: a restart now would lose them.
    unsaved_ = new QLabel(column);
    unsaved_->setTextFormat(Qt::PlainText);
    unsaved_->setWordWrap(true);
    unsaved_->setContentsMargins(12, 8, 12, 8);
    floatingSurface(unsaved_, 12, 0.55);
    unsaved_->setText(QStringLiteral("The timers are not saved yet: they are written again as "
                                     "soon as the disk takes them."));
    unsaved_->setVisible(model_.hasUnsavedChanges());
    floatingTestFrame(unsaved_, QStringLiteral("timer.unsaved"));
    connect(&model_, &TimerModel::savingChanged, unsaved_,
            [this] { unsaved_->setVisible(model_.hasUnsavedChanges()); });
    stack->addWidget(unsaved_);
    outer->addWidget(column);

    connect(&state_, &FloatingTimerState::changed, this, &FloatingTimerView::refresh);
    connect(&model_, &TimerModel::sessionsChanged, this, &FloatingTimerView::refresh);
    connect(&model_, &TimerModel::soundChanged, this, &FloatingTimerView::refresh);
    refresh();
}

TimerSetupCard* FloatingTimerView::setupCard() const
{
    return setupCard_;
}

SavePresetCard* FloatingTimerView::savePresetCard() const
{
    return saveCard_;
}

QAbstractButton* FloatingTimerView::collapsedBar() const
{
    return collapsedBar_;
}

void FloatingTimerView::refresh()
{
    // A card's own action (Save, Start) can change the state that rebuilds the cards.
    if (refreshing_)
        return;
    refreshing_ = true;
    const double now = model_.now();
    const std::optional<TimerSession> focused = state_.focused(model_);
    dial_->show(focused, now);
    const MainButton button = mainButton(
        focused, now, state_.mode() == FloatingTimerState::Mode::stopwatch, state_.setupDuration());
    main_->setContent(button.systemImage, button.title, button.help, button.enabled);
    // A finished countdown's main button is the reset itself: one "Reset" is enough.
    reset_->setContent(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Reset"),
                       QStringLiteral("Reset (R): stop this timer and set it up again"),
                       focused.has_value());
    reset_->setVisible(!TimerDial::isFinished(focused, now));
    // Only a running session changes with time; a still panel wakes for nothing.
    const bool moving = isVisible() && focused && !focused->isPaused();
    if (moving && !timeline_.isActive())
        timeline_.start();
    else if (!moving)
        timeline_.stop();
    menuBar_->refresh();
    chooseCard();
    refreshing_ = false;
}

void FloatingTimerView::chooseCard()
{
    const Card wanted = state_.isSavingPreset() ? Card::savePreset
                        : state_.setupVisible() ? Card::setup
                                                : Card::collapsedBar;
    const bool present = (wanted == Card::setup && setupCard_) ||
                         (wanted == Card::savePreset && saveCard_) ||
                         (wanted == Card::collapsedBar && collapsedBar_);
    if (wanted != card_ || !present) {
        for (QWidget* old :
             {static_cast<QWidget*>(setupCard_.data()), static_cast<QWidget*>(saveCard_.data()),
              static_cast<QWidget*>(collapsedBar_.data())}) {
            if (old) {
                // Measured while it shows: before that it is not yet polished and asks for less.
                cardArea_->setMinimumHeight(
                    std::max(cardArea_->minimumHeight(), old->sizeHint().height()));
                old->hide();
                old->deleteLater();
            }
        }
        setupCard_.clear();
        saveCard_.clear();
        collapsedBar_.clear();
        card_ = wanted;
        QWidget* made = nullptr;
        switch (wanted) {
        case Card::setup:
            setupCard_ = new TimerSetupCard(model_, state_, cardArea_);
            made = setupCard_;
            break;
        case Card::savePreset:
            saveCard_ = new SavePresetCard(model_, state_, cardArea_);
            made = saveCard_;
            break;
        case Card::collapsedBar: {
            auto* bar = new CollapsedSetupBar(cardArea_);
            connect(bar, &QAbstractButton::clicked, this,
                    [this] { state_.setSetupExpanded(true); });
            collapsedBar_ = bar;
            made = bar;
            break;
        }
        }
        cardArea_->layout()->addWidget(made);
        made->show();
        // The card area keeps the height of the tallest card it has shown: starting a timer
        // swaps the setup card for the one-line bar, and a panel that shrank with it would be
        // placed again, the dial and buttons jumping under the pointer that just clicked Start.
        cardArea_->setMinimumHeight(
            std::max(cardArea_->minimumHeight(), made->sizeHint().height()));
    }
    if (setupCard_)
        setupCard_->refresh();
    if (saveCard_)
        saveCard_->refresh();
}

void FloatingTimerView::focusMostUrgent()
{
    if (state_.focused(model_))
        return;
    const auto urgent = TimerKit::ActiveTimerSelection::mostUrgent(model_.sessions(), model_.now());
    state_.setFocusedID(urgent ? std::optional<QUuid>(urgent->id()) : std::nullopt);
}

bool FloatingTimerView::handleKey(const QKeyEvent& event)
{
    if (saveCard_ && !(event.modifiers() & Qt::ControlModifier) && saveCard_->handleKey(event))
        return true;
    return FloatingTimerState::handleKey(event, model_);
}

void FloatingTimerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusMostUrgent();
    refresh();
}

void FloatingTimerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timeline_.stop();
}
