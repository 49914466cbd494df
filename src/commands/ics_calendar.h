#pragma once
// Calendar files for calendar programs: iCalendar text (CRLF lines folded at
// 75 octets, one VEVENT per event, DTSTART in UTC), written event by event.
#include <iosfwd>
#include <string>

namespace orbi {

// One event of a calendar file; the texts in UTF-8.
struct IcsEvent {
    std::string uid;          // stable: the same event gets the same UID on every run
    double jd = 0;            // the moment, universal time
    std::string summary;      // the line as the viewer reads it
    std::string description;  // more of the event: the orb window, the class
};

class IcsWriter {
public:
    // Writes the calendar's head.
    // Given:    name      the calendar's name (X-WR-CALNAME), UTF-8
    //           stamp_jd  the moment the file is made (DTSTAMP), universal time
    IcsWriter(std::ostream& out, const std::string& name, double stamp_jd);
    // One VEVENT; a moment outside the years 1-9999 of the Gregorian calendar,
    // which the format cannot write, is left out and counted.
    void event(const IcsEvent& e);
    // The calendar's end.
    void finish();
    int written() const { return written_; }
    int left_out() const { return left_out_; }

private:
    void line(const std::string& text);
    std::ostream& out_;
    std::string stamp_;
    int written_ = 0, left_out_ = 0;
};

// The warning of a calendar file that left `left_out` events out (see
// IcsWriter::event): "N events outside the years 1-9999 ... left out of the file".
std::string ics_left_out_warning(int left_out);

// "20250320T090100Z": a moment of universal time on the proleptic Gregorian
// calendar the format uses, to the second; "" outside the years 1-9999.
std::string ics_time(double jd);

// A text value of the format: backslash, semicolon, comma and line ends escaped.
std::string ics_text(const std::string& utf8);

// A content line cut into lines of at most 75 octets, each continuation
// beginning with a blank, never inside a UTF-8 character; CRLF after each.
std::string ics_folded(const std::string& line);

// The moment the program runs, universal time: a calendar file's DTSTAMP.
// Under ORBIMETER_TODAY, 0 h UT of that day.
double ics_now_jd();

// Blanks run together and cut off at the ends: a viewer line, whose columns
// are padded, as a calendar shows a title.
std::string single_spaced(const std::string& text);

}  // namespace orbi
