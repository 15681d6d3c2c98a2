#include "Timer/SavePresetCard.h"

#include "Floating/Panels/FloatingSurface.h"
#include "Timer/AlertSoundMenu.h"
#include "Timer/FloatingTimerState.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/UserTimerPreset.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString SavePresetCard::caption(double duration, bool sessionFocused)
{
    return TimerKit::TimerDisplay::text(duration) +
           (sessionFocused ? QStringLiteral(" — from the running timer, which keeps going")
                           : QString());
}

bool SavePresetCard::canSave(const QString& name, double duration)
{
    return duration > 0 && !TimerKit::UserTimerPresets::trimmedName(name).isEmpty();
}

SavePresetCard::SavePresetCard(TimerModel& model, FloatingTimerState& state, QWidget* parent)
    : QWidget(parent), model_(model), state_(state)
{
    // Filled in once, from the timer as it is now.
    const auto [duration, sound] = state_.durationAndSoundToSave(model_);
    chosenSound_ = sound;
    const auto focused = state_.focused(model_);
    const QString initialName = focused ? focused->name() : state_.setupName();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Save Timer As"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);
    caption_ = new QLabel(this);
    QFont small = caption_->font();
    small.setPixelSize(11);
    caption_->setFont(small);
    caption_->setWordWrap(true);
    column->addWidget(caption_);
    name_ = new QLineEdit(initialName, this);
    name_->setPlaceholderText(QStringLiteral("Preset name"));
    connect(name_, &QLineEdit::textChanged, this, &SavePresetCard::refresh);
    column->addWidget(name_);
    sound_ = new AlertSoundMenu(
        model_, [this] { return chosenSound_; },
        [this](AlertSoundMenu::Selection chosen) { chosenSound_ = chosen; }, this);
    column->addWidget(sound_, 0, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &SavePresetCard::cancel);
    connect(save_, &QPushButton::clicked, this, &SavePresetCard::save);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    floatingSurface(this, 20, 0.55);
    refresh();
}

void SavePresetCard::refresh()
{
    duration_ = state_.durationAndSoundToSave(model_).first;
    caption_->setText(caption(duration_, state_.focused(model_).has_value()));
    save_->setEnabled(canSave(name_->text(), duration_));
    sound_->refresh();
}

void SavePresetCard::save()
{
    refresh();
    if (!canSave(name_->text(), duration_))
        return;
    state_.savePreset(name_->text(), duration_, chosenSound_);
    state_.setSavingPreset(false);
}

void SavePresetCard::cancel()
{
    state_.setSavingPreset(false);
}

bool SavePresetCard::handleKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        save();
        return true;
    }
    return false;
}

void SavePresetCard::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
