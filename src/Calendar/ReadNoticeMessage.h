#pragma once

#include "Platform/EventStore.h"

#include <QString>

// The sentence the calendar panel shows, under the day's events, for what a read of the store
// left out or read otherwise. The store hands up only the kind, the file and the count; the
// words are the calendar's. A file's name is data: it goes into the sentence as it is, never
// read as part of the sentence's own pattern.
QString readNoticeMessage(const Platform::EventStoreReadNotice& notice);
