#pragma once

#include "Navigation/GlobalShortcuts.h"
#include "Navigation/ShortcutAction.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class ShortcutRecorder;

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

    // The warning triangle beside an orange caption; `text` is set to the caption.
    static QWidget* warningLine(QLabel*& text, QWidget* parent);

private:
    void refresh();

    ShortcutAction action_;
    QPointer<GlobalShortcuts> shortcuts_;
    QCheckBox* toggle_ = nullptr;
    ShortcutRecorder* recorder_ = nullptr;
    QWidget* statusLine_ = nullptr;
    QLabel* statusText_ = nullptr;
};
