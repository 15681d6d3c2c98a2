#include "Calendar/ReadNoticeMessage.h"

#include <QStringList>

namespace {

// One sentence for each limit, however many files it left out.
QString skipped(const Platform::EventStoreReadNotice& notice, const QString& why)
{
    if (notice.count <= 1)
        return QStringLiteral("%1 was skipped: %2").arg(notice.name, why);
    if (notice.count == 2)
        return QStringLiteral("%1 and one more file were skipped: %2").arg(notice.name, why);
    return QStringLiteral("%1 and %2 more files were skipped: %3")
        .arg(notice.name, QString::number(notice.count - 1), why);
}

QString zonesOf(const Platform::EventStoreReadNotice& notice)
{
    QStringList zones;
    for (const Platform::EventStoreReadNotice::Zone& zone : notice.zones)
        zones << QStringLiteral("%1 (read in %2)")
                     .arg(zone.name, zone.readInUtc ? QStringLiteral("UTC")
                                                    : QStringLiteral("the system's zone"));
    return zones.join(QStringLiteral(", "));
}

} // namespace

QString readNoticeMessage(const Platform::EventStoreReadNotice& notice)
{
    using Kind = Platform::EventStoreReadNotice::Kind;
    switch (notice.kind) {
    case Kind::tooSlow:
        return QStringLiteral("%1 was skipped: it takes too long to read.").arg(notice.name);
    case Kind::tooLarge:
        return QStringLiteral("%1 was skipped: it is larger than %2 MB.")
            .arg(notice.name, QString::number(notice.limit));
    case Kind::tooManyZones:
        return QStringLiteral("%1 was skipped: it defines more time zones than any calendar needs.")
            .arg(notice.name);
    case Kind::costlyZones:
        return QStringLiteral("%1: its time zone %2 changes more often than any real zone.")
            .arg(notice.name, zonesOf(notice));
    case Kind::misnamedFiles:
        if (notice.count <= 1)
            return QStringLiteral("%1: a file whose name is not UTF-8 can't be read.")
                .arg(notice.name);
        return QStringLiteral("%1: %2 files whose names are not UTF-8 can't be read.")
            .arg(notice.name, QString::number(notice.count));
    case Kind::misnamedFolder:
        return QStringLiteral("%1 holds a calendar folder whose name is not UTF-8; it can't be "
                              "read.")
            .arg(notice.name);
    case Kind::pastTotalBytes:
        return skipped(
            notice,
            QStringLiteral("the calendars together are larger than %1 MB.").arg(notice.limit));
    case Kind::pastTotalEvents:
        return skipped(notice,
                       QStringLiteral("the calendars together hold more than %L1 events in this "
                                      "time.")
                           .arg(notice.limit));
    case Kind::notReadInTime:
        break;
    }
    return QStringLiteral("%1 calendar file(s) not read this time: reading all the calendars "
                          "took too long.")
        .arg(notice.count);
}
