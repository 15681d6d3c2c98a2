#include "Timer/TimersMenu.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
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

using TimerKit::TimerSession;

QString TimersMenu::status(const TimerSession& session, double now)
{
    const QString t = TimerKit::TimerDisplay::text(TimerKit::TimerDisplay::value(session, now));
    if (session.isFinished(now))
        return QStringLiteral("finished");
    if (session.isPaused())
        return t + QStringLiteral(", paused");
    return t + (session.isStopwatch() ? QStringLiteral(" elapsed") : QStringLiteral(" left"));
}

QString TimersMenu::label(int count)
{
    return QStringLiteral("Timers (") + QString::number(count) + QLatin1Char(')');
}

QList<TimerMenuEntry> TimersMenu::entries(FloatingTimerState& state, const TimerModel& model,
                                          double now)
{
    QList<TimerMenuEntry> entries;
    for (const TimerSession& session : model.sessions()) {
        const bool focused = state.focusedID() == session.id();
        const QUuid id = session.id();
        entries.append(TimerMenuEntry::item((focused ? QStringLiteral("✓ ") : QString()) +
                                                session.name() + QStringLiteral(" — ") +
                                                status(session, now),
                                            [&state, id] {
                                                state.setFocusedID(id);
                                                state.setSetupExpanded(false);
                                            }));
    }
    entries.append(TimerMenuEntry::divider());
    entries.append(TimerMenuEntry::item(QStringLiteral("Set Up New Timer"), [&state] {
        state.setFocusedID(std::nullopt);
        state.setSetupExpanded(false);
    }));
    return entries;
}
