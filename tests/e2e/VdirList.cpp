// Lists the occurrences the app's own calendar store reads from a folder of calendars, for the
// end-to-end checks that hold them against another calendar program's listing: one line per
// occurrence, "start end title" with the wall times in the zone of TZ, in order of start.
// Arguments: the folder that holds the calendars, the first day and the day after the last.
#include "Platform/linux/vdir/VdirEventStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ROOT FIRST-DAY DAY-AFTER\n", argv[0]);
        return 2;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    Platform::linux_backend::VdirEventStore store(zone);
    store.setFolders({QString::fromLocal8Bit(argv[1])});
    const auto day = [&](const char* text) {
        return QDate::fromString(QString::fromLatin1(text), Qt::ISODate).startOfDay(zone);
    };
    QList<Platform::EventStoreEvent> events = store.events(day(argv[2]), day(argv[3]));
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    for (const auto& e : events)
        std::printf("%s %s %s\n", qPrintable(e.start.toTimeZone(zone).toString(format)),
                    qPrintable(e.end.toTimeZone(zone).toString(format)), qPrintable(e.title));
    // What the store left out, as its kind and file: the calendar's words are not at hand here.
    for (const auto& notice : store.readNotices())
        std::fprintf(stderr, "notice %d %s (%d)\n", int(notice.kind), qPrintable(notice.name),
                     notice.count);
    return 0;
}
