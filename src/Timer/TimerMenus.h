#pragma once

#include "Timer/FloatingTimerState.h"
#include "TimerKit/TimerAlertSound.h"
#include "TimerKit/TimerSession.h"
#include "TimerKit/UserTimerPreset.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class TimerModel;

// One entry of a floating-timer menu, built afresh each time the menu opens, so the entries
// always show the current sessions, presets and sounds.
struct TimerMenuEntry {
    enum class Kind { action, section, divider, submenu };
    Kind kind = Kind::action;
    QString title;
    bool checked = false;
    bool destructive = false;
    std::function<void()> action;
    QList<TimerMenuEntry> children;

    static TimerMenuEntry item(QString title, std::function<void()> action, bool checked = false);
    static TimerMenuEntry section(QString title);
    static TimerMenuEntry divider();
};

// Fills `menu` with the entries (sections as disabled headings).
void fillTimerMenu(QMenu& menu, const QList<TimerMenuEntry>& entries);

// The capsule pull-down of the floating timer's menu row: a symbol and a label on the floating
// surface, 30 points high; a click opens the menu its entries give.
class TimerCapsuleMenu final : public QPushButton {
    Q_OBJECT
public:
    using Entries = std::function<QList<TimerMenuEntry>()>;
    TimerCapsuleMenu(QString systemImage, const QString& help, Entries entries,
                     QWidget* parent = nullptr, bool surface = true);

    void setLabel(const QString& label);
    QList<TimerMenuEntry> entries() const
    {
        return entries_ ? entries_() : QList<TimerMenuEntry>{};
    }
    // The menu as it would open now (rebuilt on every call).
    QMenu* menu();
    QSize sizeHint() const override;
    // The whole label or nothing: a row too narrow moves the chip, never cuts its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
    Entries entries_;
    QMenu* menu_ = nullptr;
};

// The presets menu: the built-in presets, the user's own with their delete submenu, and
// "Save Timer As…".
namespace TimerPresetsMenu {
// "Tea (3:00)" or, with its own sound, "Tea (3:00, Glass)".
QString userPresetTitle(const TimerKit::UserTimerPreset& preset);
QList<TimerMenuEntry> entries(FloatingTimerState& state, const TimerModel& model);
} // namespace TimerPresetsMenu

// Picks a timer's alert sound, where none means the model's default, and plays each sound as
// it is picked; a preview button beside it plays the sound that applies.
class AlertSoundMenu final : public QWidget {
    Q_OBJECT
public:
    using Selection = std::optional<TimerKit::TimerAlertSound>;
    AlertSoundMenu(const TimerModel& model, std::function<Selection()> selection,
                   std::function<void(Selection)> select, QWidget* parent = nullptr);

    static QString label(Selection selection, TimerKit::TimerAlertSound defaultSound);
    static QList<TimerMenuEntry> entries(Selection selection,
                                         TimerKit::TimerAlertSound defaultSound,
                                         const std::function<void(Selection)>& select);
    // Follows the selection and the model's default.
    void refresh();
    TimerCapsuleMenu& menu() const { return *menu_; }
    QAbstractButton& previewButton() const { return *preview_; }

private:
    const TimerModel& model_;
    std::function<Selection()> selection_;
    std::function<void(Selection)> select_;
    TimerCapsuleMenu* menu_ = nullptr;
    QAbstractButton* preview_ = nullptr;
};

// Lists every session with its live status and moves the dial to one of them, or back to the
// setup.
namespace TimersMenu {
// "finished", "2:41 left", "1:15 elapsed" or "1:15, paused".
QString status(const TimerKit::TimerSession& session, double now);
QString label(int count);
QList<TimerMenuEntry> entries(FloatingTimerState& state, const TimerModel& model, double now);
} // namespace TimersMenu

// The floating timer's row of capsule menus: presets, the alert sound of the setup and, when
// there is something to switch to, the timers.
class TimerMenuBar final : public QWidget {
    Q_OBJECT
public:
    TimerMenuBar(TimerModel& model, FloatingTimerState& state, QWidget* parent = nullptr);

    // Two sessions or more, or exactly one while nothing is focused.
    static bool showsTimersMenu(int sessions, bool focused);
    void refresh();

    TimerCapsuleMenu& presets() const { return *presets_; }
    AlertSoundMenu& sound() const { return *sound_; }
    TimerCapsuleMenu& timers() const { return *timers_; }

private:
    TimerModel& model_;
    FloatingTimerState& state_;
    TimerCapsuleMenu* presets_ = nullptr;
    AlertSoundMenu* sound_ = nullptr;
    TimerCapsuleMenu* timers_ = nullptr;
};
