#pragma once

#include "Navigation/ShortcutAction.h"

#include <QList>
#include <QWidget>

#include <functional>

class GlobalShortcuts;
class QPushButton;
class ShortcutRow;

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
