/*
 * Turns events dated by Julian day into iCalendar text on a stream. The constructor writes the
 * head, each call of event adds an entry or counts it as left out, and finish writes the last line
 * and flushes, so the calls must come in that order. Summaries, descriptions and the calendar's
 * name are escaped by ics_text before line folds them, because the added backslashes count towards
 * the line length. The stamp is worked out once and shared by all entries.
 */
#include "commands/ics_calendar.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>

#include "platform/clock.h"

namespace orbi {

std::string ics_left_out_warning(int left_out) {
    return std::to_string(left_out) +
           " events outside the years 1-9999 of the Gregorian calendar are left out of the file";
}

std::string ics_time(double jd) {
    // NaN and infinity have no integer value for the conversions below.
    if (!std::isfinite(jd)) return "";
    // Whole seconds from the noon epoch, then the civil day on the Gregorian calendar.
    const double seconds = std::floor(jd * 86400 + 0.5);
    // Julian days begin at noon; the 43200 seconds move the start to midnight. JD 2440587.5 gives
    // day 2440588 and second 0 of the day. As the seconds are already rounded, 23:59:59.7 becomes
    // 00:00:00 of the next day, never a second 60.
    const double day_number = std::floor((seconds + 43200) / 86400);  // days from JD 0 at 0 h
    long long in_day = (long long)(seconds + 43200 - day_number * 86400);
    // The day count of the proleptic Gregorian calendar (days from 1 March of year 0).
    const long long z = (long long)day_number - 1721120;
    // An era is 400 years, 146097 days. Integer division cuts towards zero, so a negative z is
    // lowered first: -1 falls in era -1, not 0. JD 2440587.5 has z 719468, era 4 and doe 135080.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, which leaves 0 to 399; doe 135080 gives year
    // 369 of the era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years here begin on 1 March, which puts the leap day last and lets one formula give the
    // month starts. Day 306 gives mp 10, so 1 January, and the year rises by one: 369 + 1600 + 1 =
    // 1970.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // The format has four digits for the year.
    if (year < 1 || year > 9999) return "";
    char text[128];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", int(year), int(month), int(day),
                  int(in_day / 3600), int(in_day / 60 % 60), int(in_day % 60));
    return text;
}

std::string ics_text(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        // A carriage return is dropped, so CRLF becomes one escaped line end. Bytes of multi-byte
        // UTF-8 characters never equal these ASCII signs and pass unchanged.
        if (c == '\\' || c == ';' || c == ',')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string ics_folded(const std::string& line) {
    std::string out;
    size_t start = 0, room = 75;
    while (line.size() - start > room) {
        // A line of exactly 75 octets is not cut; 150 ASCII octets become pieces of 75, 74 and 1.
        size_t cut = start + room;
        // Never between the bytes of one character.
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        room = 74;  // the blank that begins the line counts
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
    return out;
}

double ics_now_jd() {
    // The day ORBIMETER_TODAY gives, at 0 h UT: a run under it writes the same bytes every time.
    const std::string fixed = fixed_date();  // "MM-DD-YYYY"
    if (!fixed.empty()) {
        std::tm day{};
        day.tm_year = std::stoi(fixed.substr(6)) - 1900;
        day.tm_mon = std::stoi(fixed.substr(0, 2)) - 1;
        day.tm_mday = std::stoi(fixed.substr(3, 2));
        // 2440587.5 is the Julian day of 1 January 1970, 0 h UT. timegm reads the fields as UTC,
        // so the local time zone does not shift the day.
        return 2440587.5 + double(timegm(&day)) / 86400;
    }
    return 2440587.5 + double(std::time(nullptr)) / 86400;
}

std::string single_spaced(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

IcsWriter::IcsWriter(std::ostream& out, const std::string& name, double stamp_jd) : out_(out) {
    stamp_ = ics_time(stamp_jd);
    // Each entry must carry a DTSTAMP, so a moment that cannot be written is replaced by a fixed
    // one.
    if (stamp_.empty()) stamp_ = "20000101T000000Z";
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//ORBIMETER//orbimeter 2.1//RU");
    line("CALSCALE:GREGORIAN");
    line("METHOD:PUBLISH");
    line("X-WR-CALNAME:" + ics_text(name));
}

void IcsWriter::line(const std::string& text) { out_ << ics_folded(text); }

void IcsWriter::event(const IcsEvent& e) {
    // Checked before BEGIN:VEVENT goes out, so that an event left out leaves no half entry behind.
    const std::string start = ics_time(e.jd);
    if (start.empty()) {
        ++left_out_;
        return;
    }
    line("BEGIN:VEVENT");
    line("UID:" + e.uid);
    line("DTSTAMP:" + stamp_);
    line("DTSTART:" + start);
    line("SUMMARY:" + ics_text(e.summary));
    if (!e.description.empty()) line("DESCRIPTION:" + ics_text(e.description));
    line("TRANSP:TRANSPARENT");
    line("END:VEVENT");
    ++written_;
}

void IcsWriter::finish() {
    line("END:VCALENDAR");
    out_.flush();
}

}  // namespace orbi
