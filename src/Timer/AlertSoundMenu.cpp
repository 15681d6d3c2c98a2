#include "Timer/AlertSoundMenu.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Timer/TimerCapsuleMenu.h"
#include "Timer/TimerMenuEntry.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSounds.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using TimerKit::TimerAlertSound;
namespace Sounds = TimerKit::TimerAlertSounds;

AlertSoundMenu::AlertSoundMenu(const TimerModel& model, std::function<Selection()> selection,
                               std::function<void(Selection)> select, QWidget* parent)
    : QWidget(parent), model_(model), selection_(std::move(selection)), select_(std::move(select))
{
    setToolTip(QStringLiteral("Alert sound when this timer finishes"));
    setFixedHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(2);
    menu_ = new TimerCapsuleMenu(
        QStringLiteral("bell"), toolTip(),
        [this] {
            return entries(selection_(), model_.alertSound(), [this](Selection chosen) {
                select_(chosen);
                refresh();
            });
        },
        this, false);
    row->addWidget(menu_);
    auto* preview = new QToolButton(this);
    preview->setAutoRaise(true);
    preview->setFixedSize(22, 22);
    preview->setFocusPolicy(Qt::NoFocus);
    preview->setToolTip(QStringLiteral("Preview the alert sound"));
    preview->setAccessibleName(QStringLiteral("Preview Alert Sound"));
    preview->setIcon(QIcon(
        Platform::symbolPixmap(QStringLiteral("speaker.wave.2"), QSize(14, 14),
                               FloatingStyle::primaryLabel().resolve(Color::Appearance{}), 2.0)));
    connect(preview, &QToolButton::clicked, this,
            [this] { TimerSounds::play(selection_().value_or(model_.alertSound())); });
    preview_ = preview;
    row->addWidget(preview);
    floatingSurface(this, 15, 0.4);
    refresh();
}

QString AlertSoundMenu::label(Selection selection, TimerAlertSound defaultSound)
{
    return QStringLiteral("Sound: ") + Sounds::displayName(selection.value_or(defaultSound));
}

QList<TimerMenuEntry> AlertSoundMenu::entries(Selection selection, TimerAlertSound defaultSound,
                                              const std::function<void(Selection)>& select)
{
    QList<TimerMenuEntry> entries;
    entries.append(TimerMenuEntry::item(
        QStringLiteral("Default (") + Sounds::displayName(defaultSound) + QLatin1Char(')'),
        [select, defaultSound] {
            select(std::nullopt);
            TimerSounds::play(defaultSound);
        },
        !selection));
    entries.append(TimerMenuEntry::divider());
    for (const TimerAlertSound sound : Sounds::all()) {
        entries.append(TimerMenuEntry::item(
            Sounds::displayName(sound),
            [select, sound] {
                select(sound);
                TimerSounds::play(sound);
            },
            selection == sound));
    }
    return entries;
}

void AlertSoundMenu::refresh()
{
    // Called on every tick of a running timer: only a new name is laid out again.
    const QString text = label(selection_(), model_.alertSound());
    if (text == menu_->text())
        return;
    menu_->setLabel(text);
    // A longer name makes this whole chip wider: the bar places it again.
    updateGeometry();
}
