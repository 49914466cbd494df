#pragma once
// The independent readers our calendar files are handed to (Debian's
// iCalendar library for Python and a calendar program), and the values of a
// property read back from a file, unfolded.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orbi::test {

inline const char* const ICS_PYTHON = "/usr/bin/python3";
inline const char* const ICS_CALENDAR_PROGRAM = "/usr/bin/calcurse";

// Why the readers cannot run here, or nullptr when both are installed.
inline const char* ics_readers_missing() {
    if (run_program({ICS_PYTHON, "-c", "import icalendar"}).status != 0)
        return "python3-icalendar is not installed";
    if (access(ICS_CALENDAR_PROGRAM, X_OK) != 0) return "calcurse is not installed";
    return nullptr;
}

// `file` read by the Python library: the first line printed is the number of
// its events and of their distinct UIDs, then what the lines `more` print of
// `events`.
inline ProgramOutcome ics_read_by_python(const std::string& file, const std::string& more) {
    return run_program({ICS_PYTHON, "-c",
                        "import sys, icalendar\n"
                        "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                        "events = c.walk('VEVENT')\n"
                        "print(len(events), len({str(e['UID']) for e in events}))\n" +
                            more,
                        file});
}

// `file` imported by the calendar program into its own folders below `dir`;
// its appointments are then in dir/data/apts.
inline ProgramOutcome ics_import_into_calendar(const TempDir& dir, const std::string& file) {
    std::filesystem::create_directories(dir / "conf");
    std::filesystem::create_directories(dir / "data");
    return run_program({ICS_CALENDAR_PROGRAM, "-C", (dir / "conf").string(), "-D", (dir / "data").string(),
                        "-q", "-i", file});
}

// Every value of the property `name`, unfolded: a continuation line begins
// with a blank.
inline std::vector<std::string> ics_values(const std::string& ics, const std::string& name) {
    std::vector<std::string> out;
    const std::string key = "\r\n" + name + ":";
    for (size_t k = ics.find(key); k != std::string::npos; k = ics.find(key, k + 1)) {
        std::string value;
        size_t at = k + key.size();
        for (size_t end; (end = ics.find("\r\n", at)) != std::string::npos; at = end + 3) {
            value += ics.substr(at, end - at);
            if (ics.compare(end + 2, 1, " ") != 0) break;
        }
        out.push_back(value);
    }
    return out;
}

}  // namespace orbi::test
