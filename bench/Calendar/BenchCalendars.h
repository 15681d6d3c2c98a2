#pragma once

// Calendar folders for the calendar benches. The files are written straight through the
// system calls, so the 100,000 of the large case take a second or two to make.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace BenchCalendars {

inline QByteArray eventFile(const QByteArray& uid, const QByteArray& start, const QByteArray& rule)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nSUMMARY:" + uid + "\r\nDTSTART:" + start + "\r\nDURATION:PT1S\r\n" + rule +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const auto written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
}

// An endless every-second series begun years before 2027.
inline void writeEndlessSeries(const QString& folder)
{
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/often.ics"),
              eventFile("often", "20200101T000000Z", "RRULE:FREQ=SECONDLY\r\n"));
}

// `count` single events at 09:00 UTC, spread over the first 28 days of the months of 2027
// (about 300 a day for 100,000).
inline void writeSingleEvents(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QByteArray prefix = QFile::encodeName(folder) + "/e";
    char name[32];
    char start[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%d", i);
        const int day = i % (12 * 28);
        std::snprintf(start, sizeof start, "2027%02d%02dT090000Z", 1 + day / 28, 1 + day % 28);
        const QByteArray uid = QByteArray("e") + name;
        writeFile(QFile::decodeName(prefix + name + ".ics"), eventFile(uid, start, {}));
    }
}

// An isolated store whose calendar holds 100,000 single events, written once per run.
inline const QString& hundredThousandFilesStore()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        writeSingleEvents(dir.filePath(QStringLiteral("Calendars/work")), 100000);
        return dir.path();
    }();
    return path;
}

} // namespace BenchCalendars
