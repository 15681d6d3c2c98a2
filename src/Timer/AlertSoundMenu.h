#pragma once

#include "Timer/TimerMenuEntry.h"
#include "TimerKit/TimerAlertSound.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class TimerCapsuleMenu;
class TimerModel;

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
