#pragma once

#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutAction.h"

#include <QPointer>
#include <QPushButton>

class QKeyEvent;

// The button of a shortcut row that records a new combination. A click starts recording: from
// then on every key press that reaches the app is taken here (shortcut overrides too, so no
// menu or key equivalent sees it) until one ends the recording. Delete and Forward Delete
// clear the combination, Escape keeps it, any other key becomes the new combination as typed;
// the registry alone judges it. While any recorder records, the registry holds no grab, so the
// combination being typed reaches us even when it is a shortcut already.
class ShortcutRecorder final : public QPushButton {
    Q_OBJECT
public:
    ShortcutRecorder(ShortcutAction action, GlobalShortcuts& shortcuts, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    bool isRecording() const { return recording_; }
    // Ends a recording without changing anything; nothing happens while idle.
    void stop();
    // Reads the combination again (the row calls it on every change of the registry).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void clicked();
    void handleKey(const QKeyEvent& event);

    ShortcutAction action_;
    QPointer<GlobalShortcuts> shortcuts_;
    bool recording_ = false;
};
