// Reads iCalendar files back through libical for the end-to-end checks: one line per event of
// each file given, "SUMMARY<TAB>start<TAB>end" with the instants in seconds since 1970.
#include <libical/ical.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        icalcomponent* root = icalparser_parse_string(text.str().c_str());
        if (!root) {
            std::fprintf(stderr, "%s: not iCalendar\n", argv[i]);
            return 1;
        }
        for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
             event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            const icaltimetype start = icalcomponent_get_dtstart(event);
            const icaltimetype end = icalcomponent_get_dtend(event);
            const char* summary = icalcomponent_get_summary(event);
            std::printf("%s\t%lld\t%lld\n", summary ? summary : "",
                        static_cast<long long>(icaltime_as_timet_with_zone(start, start.zone)),
                        static_cast<long long>(icaltime_as_timet_with_zone(end, end.zone)));
        }
        icalcomponent_free(root);
    }
    return 0;
}
