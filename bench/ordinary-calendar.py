#!/usr/bin/env python3
# ordinary-calendar.py FOLDER COUNT: a calendar folder of COUNT ordinary event files, the same
# for every bench that reads one: spread over four years around today, a timed event of 30 to
# 120 minutes mostly, an all-day one every hundredth, a weekly series every fortieth.
import datetime, os, sys

folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, "displayname"), "w") as f:
    f.write("Work\n")
today = datetime.datetime.now(datetime.timezone.utc).replace(hour=0, minute=0, second=0, microsecond=0)
first = today - datetime.timedelta(days=3 * 365)
span = 4 * 365
stamp = "%sT000000Z" % today.strftime("%Y%m%d")
for i in range(count):
    day = first + datetime.timedelta(days=(i * 7919) % span)
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Bench//EN", "BEGIN:VEVENT",
             "UID:bench-%d" % i, "DTSTAMP:" + stamp, "SUMMARY:Event %d" % i]
    if i % 100 == 99:
        lines += ["DTSTART;VALUE=DATE:" + day.strftime("%Y%m%d"),
                  "DTEND;VALUE=DATE:" + (day + datetime.timedelta(days=1 + i % 3)).strftime("%Y%m%d")]
    else:
        start = day + datetime.timedelta(hours=7 + i % 11, minutes=15 * (i % 4))
        end = start + datetime.timedelta(minutes=30 * (1 + i % 4))
        lines += ["DTSTART:" + start.strftime("%Y%m%dT%H%M%SZ"), "DTEND:" + end.strftime("%Y%m%dT%H%M%SZ")]
        if i % 40 == 0:
            lines.append("RRULE:FREQ=WEEKLY;COUNT=26")
        if i % 5 == 0:
            lines.append("LOCATION:Room %d" % (i % 17))
    lines += ["END:VEVENT", "END:VCALENDAR"]
    with open(os.path.join(folder, "e%d.ics" % i), "w") as f:
        f.write("\r\n".join(lines) + "\r\n")
