#pragma once

#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutAction.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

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
    void handleKey(const class QKeyEvent& event);

    ShortcutAction action_;
    QPointer<GlobalShortcuts> shortcuts_;
    bool recording_ = false;
};

// One action's row: its switch (labelled with the action's title), its recorder (disabled
// while the action is switched off) and, when the registry objects, the reason under it.
class ShortcutRow final : public QWidget {
    Q_OBJECT
public:
    ShortcutRow(ShortcutAction action, GlobalShortcuts& shortcuts, QWidget* parent = nullptr);

    ShortcutAction action() const { return action_; }
    QCheckBox& toggle() const { return *toggle_; }
    ShortcutRecorder& recorder() const { return *recorder_; }
    // The reason line; hidden when the status has no message.
    QLabel& statusLabel() const { return *statusText_; }
    QWidget& statusLine() const { return *statusLine_; }
    bool showsStatus() const;

private:
    void refresh();

    ShortcutAction action_;
    QPointer<GlobalShortcuts> shortcuts_;
    QCheckBox* toggle_ = nullptr;
    ShortcutRecorder* recorder_ = nullptr;
    QWidget* statusLine_ = nullptr;
    QLabel* statusText_ = nullptr;
};

// The Keyboard Shortcuts page of the settings window: the tool and navigation rows, the quick
// paste rows with the accessibility line, and Restore Defaults. It owns no shortcut data:
// everything is read from the registry and every change goes through it.
class ShortcutSettings final : public QWidget {
    Q_OBJECT
public:
    // `requestAccess` asks for the permission quick paste needs ("Allow…").
    ShortcutSettings(GlobalShortcuts& shortcuts, std::function<void()> requestAccess,
                     QWidget* parent = nullptr);

    ShortcutRow* row(ShortcutAction action) const;
    QList<ShortcutRow*> rows() const { return rows_; }
    // Null while the permission is granted (as it always is on X11).
    QWidget* accessibilityLine() const { return accessibilityLine_; }
    QPushButton& restoreDefaultsButton() const { return *restore_; }

private:
    QList<ShortcutRow*> rows_;
    QWidget* accessibilityLine_ = nullptr;
    QPushButton* restore_ = nullptr;
};
