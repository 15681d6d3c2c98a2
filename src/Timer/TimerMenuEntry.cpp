#include "Timer/TimerMenuEntry.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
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

TimerMenuEntry TimerMenuEntry::item(QString title, std::function<void()> action, bool checked)
{
    TimerMenuEntry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.checked = checked;
    return entry;
}

TimerMenuEntry TimerMenuEntry::section(QString title)
{
    TimerMenuEntry entry;
    entry.kind = Kind::section;
    entry.title = std::move(title);
    return entry;
}

TimerMenuEntry TimerMenuEntry::divider()
{
    TimerMenuEntry entry;
    entry.kind = Kind::divider;
    return entry;
}

void fillTimerMenu(QMenu& menu, const QList<TimerMenuEntry>& entries)
{
    for (const TimerMenuEntry& entry : entries) {
        switch (entry.kind) {
        case TimerMenuEntry::Kind::divider:
            menu.addSeparator();
            break;
        case TimerMenuEntry::Kind::section:
            menu.addSection(entry.title);
            break;
        case TimerMenuEntry::Kind::submenu:
            fillTimerMenu(*menu.addMenu(entry.title), entry.children);
            break;
        case TimerMenuEntry::Kind::action: {
            QAction* action = menu.addAction(entry.title);
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (entry.action)
                QObject::connect(action, &QAction::triggered, &menu, entry.action);
            break;
        }
        }
    }
}
