#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QMenu;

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
