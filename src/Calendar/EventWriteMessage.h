#pragma once

#include "Platform/EventStore.h"

#include <QString>

// The sentence the calendar shows for a write its store refused: in the event editor and under
// quick add, after what was being done ("Couldn't save: …"), and in the log of a kept change.
// The store hands up only the kind of the failure; its words are the calendar's.
QString eventWriteMessage(const Platform::EventStoreWriteError& error);
