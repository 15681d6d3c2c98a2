#pragma once

// The pure pieces of the real-calendar diagnosis ("wcreal"), apart so unit tests reach them:
// which appointment a recorded timeline piece belongs to, and how a missing one is described.

#include "CalendarKit/CalendarEvent.h"

#include <QString>
#include <QTimeZone>

#include <optional>

namespace FloatingCalculatorSelfTest::RealCalendarDiagnosis {

inline const QString segmentPrefix = QStringLiteral("wc.seg.");

// The appointment id of a piece recorded as "wc.seg.<id>.<slot id>": the dotted pieces after
// the prefix with the last (the slot) dropped, so an id with dots of its own stays whole.
// None for a name without the prefix or without an id before the slot.
std::optional<QString> drawnID(const QString& frameName);

// "<minutes>min start <h>:<m> idLen <n> idHasDot <true|false>", the start read in `zone`.
QString missingDescription(const CalendarKit::CalendarEvent& event, const QTimeZone& zone);

// Timed: neither all-day nor a day long or longer.
bool isTimed(const CalendarKit::CalendarEvent& event);

} // namespace FloatingCalculatorSelfTest::RealCalendarDiagnosis
