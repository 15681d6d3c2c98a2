#include "Timer/TimerSettings.h"

#include "Floating/Pieces/SettingsSections.h"
#include "Platform/Symbols.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using TimerKit::TimerAlertSound;
namespace Sounds = TimerKit::TimerAlertSounds;

using SettingsSections::helpText;

TimerSettings::TimerSettings(TimerModel& model, Hooks hooks, QWidget* parent)
    : QWidget(parent), model_(model), hooks_(std::move(hooks))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Timer"),
        QStringLiteral("Off stops Timer entirely — no finished-countdown notifications either — "
                       "not just its place in Tolvane's navigation."),
        SettingsSections::Help::below, [this] { return model_.isEnabled(); },
        [this](bool on) {
            model_.setEnabled(on);
            if (hooks_.applyVisibility)
                hooks_.applyVisibility();
        },
        &sections_);
    SettingsSections::addFloating(column, this, hooks_.floatingSection, &sections_);

    auto* notifications = new QGroupBox(QStringLiteral("Notifications"), this);
    auto* notificationColumn = new QVBoxLayout(notifications);
    sound_ = new QCheckBox(QStringLiteral("Alert Sound"), notifications);
    notificationColumn->addWidget(sound_);
    notificationColumn->addWidget(
        helpText(QStringLiteral("Off still shows the notification when a timer finishes, just "
                                "silently."),
                 notifications));
    connect(sound_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != model_.soundEnabled())
            model_.setSoundEnabled(on);
    });

    soundRow_ = new QWidget(notifications);
    auto* row = new QHBoxLayout(soundRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Sound"), soundRow_));
    picker_ = new QComboBox(soundRow_);
    for (const TimerAlertSound sound : Sounds::all())
        picker_->addItem(Sounds::displayName(sound), Sounds::rawValue(sound));
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (const auto sound = Sounds::fromRawValue(picker_->itemData(index).toString()))
            model_.setAlertSound(*sound);
    });
    row->addWidget(picker_, 1);
    preview_ = new QToolButton(soundRow_);
    preview_->setAutoRaise(true);
    preview_->setText(QStringLiteral("Play"));
    preview_->setAccessibleName(QStringLiteral("Play"));
    preview_->setToolTip(QStringLiteral("Preview this sound"));
    preview_->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("play.fill"), QSize(14, 14),
                                                   palette().color(QPalette::WindowText), 2.0)));
    connect(preview_, &QToolButton::clicked, this,
            [this] { TimerSounds::play(model_.alertSound()); });
    row->addWidget(preview_);
    notificationColumn->addWidget(soundRow_);

    auto* info = new QWidget(notifications);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(0, 0, 0, 0);
    auto* bell = new QLabel(info);
    bell->setPixmap(Platform::symbolPixmap(QStringLiteral("bell"), QSize(14, 14),
                                           palette().color(QPalette::PlaceholderText),
                                           devicePixelRatioF()));
    infoRow->addWidget(bell);
    infoRow->addWidget(
        helpText(QStringLiteral("Finished timers appear as desktop notifications."), info), 1);
    notificationColumn->addWidget(info);
    column->addWidget(notifications);
    sections_.append(notifications);
    column->addStretch();

    connect(&model_, &TimerModel::enabledChanged, this, &TimerSettings::refresh);
    connect(&model_, &TimerModel::soundChanged, this, &TimerSettings::refresh);
    refresh();
}

QStringList TimerSettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* box : sections_)
        titles << box->title();
    return titles;
}

void TimerSettings::refresh()
{
    const QSignalBlocker blockEnable(enable_);
    const QSignalBlocker blockSound(sound_);
    enable_->setChecked(model_.isEnabled());
    sound_->setChecked(model_.soundEnabled());
    soundRow_->setVisible(model_.soundEnabled());
    picker_->setCurrentIndex(picker_->findData(Sounds::rawValue(model_.alertSound())));
}
