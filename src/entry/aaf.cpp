/*
 * Turns text records of birth data into the register's stored fields and back again. Reading has
 * two stages: AafReader groups the lines of a stream into one AafRecord per call without looking
 * inside the chunks, then fields_from_aaf splits the chunks at commas, parses each field and
 * gathers a MomentData, which settle_moment turns into register fields. The small parsers report
 * failure through an empty optional or a flag, and fields_from_aaf words the refusal. aaf_text
 * goes the other way and refuses nothing: what it cannot read becomes "*" and a note. Angles keep
 * the form's sign throughout, west positive and east negative.
 */
#include "entry/aaf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>

#include "astro/calendar.h"
#include "astro/sun.h"
#include "entry/record_forms.h"
#include "platform/quoted_text.h"

namespace orbi {

namespace {

// A comment longer than this is of no use to a notes field of 26 characters.
constexpr size_t COMMENT_KEPT = 1000;

std::string trimmed(std::string_view t) {
    const size_t a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const size_t b = t.find_last_not_of(" \t");
    return std::string(t.substr(a, b - a + 1));
}

// A text with n commas gives n + 1 fields, so "a,,b," gives "a", "", "b" and "", and an empty text
// gives one empty field. There is no quoting: a comma inside a name would shift the fields after
// it, which is why field_text replaces commas on the way out.
std::vector<std::string> split_fields(std::string_view text) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        fields.push_back(
            trimmed(text.substr(from, comma == std::string_view::npos ? text.npos : comma - from)));
        if (comma == std::string_view::npos) return fields;
        from = comma + 1;
    }
}

// A field past the end of a short chunk, an empty one and a "*" all count as not given. Callers
// index the field after this test, so it also guards the access.
bool known(const std::vector<std::string>& f, size_t i) {
    return i < f.size() && !f[i].empty() && f[i] != "*";
}

bool digits(std::string_view t, size_t least, size_t most) {
    if (t.size() < least || t.size() > most) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Takes digits alone and checks nothing: callers test the text first, and their length limits,
// five digits at most, keep the value within an int.
int number(std::string_view t) {
    int v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// "#ID:" at the start of a line: the identifier in capitals and the text after the colon.
bool chunk_of(std::string_view line, std::string& id, std::string& text) {
    if (line.empty() || line[0] != '#') return false;
    size_t p = 1;
    id.clear();
    while (p < line.size() && ((line[p] >= 'A' && line[p] <= 'Z') || (line[p] >= 'a' && line[p] <= 'z') ||
                               (line[p] >= '0' && line[p] <= '9') || line[p] == '_'))
        id.push_back(char(line[p] >= 'a' && line[p] <= 'z' ? line[p] - 32 : line[p])), ++p;
    // A "#" with no identifier or no colon is not a chunk. The identifier may be partly filled by
    // then, so callers use it after a true result alone.
    if (id.empty() || p >= line.size() || line[p] != ':') return false;
    text = std::string(line.substr(p + 1));
    return true;
}

// A date of the file: d.m.y, and the calendar its letter names ('g' Gregorian,
// 'j' Julian; 0 without a letter: the usual calendar of the date).
struct AafDate {
    FormDate date;
    char calendar = 0;
};

// d.m.y, the year with a sign where it lies before 1, and a calendar letter g or j.
std::optional<AafDate> aaf_date(std::string_view t) {
    char calendar = 0;
    // The letter comes off first, or it would fail the digit test of the year: "24.12.-6j" leaves
    // day 24, month 12, year -6 and the Julian calendar.
    if (!t.empty() && (lower(t.back()) == 'g' || lower(t.back()) == 'j')) {
        calendar = lower(t.back());
        t.remove_suffix(1);
    }
    const size_t a = t.find('.'), b = a == t.npos ? t.npos : t.find('.', a + 1);
    if (b == t.npos) return std::nullopt;
    std::string_view day = t.substr(0, a), month = t.substr(a + 1, b - a - 1), year = t.substr(b + 1);
    int sign = 1;
    if (!year.empty() && (year[0] == '-' || year[0] == '+')) {
        sign = year[0] == '-' ? -1 : 1;
        year.remove_prefix(1);
    }
    // A third point ends up in the year and fails here. The sign has been removed already, so five
    // digits are the limit for the number itself.
    if (!digits(day, 1, 2) || !digits(month, 1, 2) || !digits(year, 1, 5)) return std::nullopt;
    FormDate d{number(day), number(month), sign * number(year)};
    if (!valid_form_date(d)) return std::nullopt;
    return AafDate{d, calendar};
}

// Division rounded down, where the built-in one rounds towards zero: -7 by 2 gives -4, not -3.
// calendar_day needs this for years before -4800, whose shifted year is negative.
long long floor_div(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// The number of the day (the Julian day of its noon) of a date of the
// Gregorian or the Julian calendar, the years counted astronomically.
long long calendar_day(const FormDate& d, bool gregorian) {
    // This is 1 for January and February and 0 for the other months. Those two then count as
    // months 10 and 11 of the year before, with March as 0, so a leap day falls at the end of the
    // counted year.
    const long long a = floor_div(14 - d.month, 12);
    const long long y = d.year + 4800LL - a, m = d.month + 12 * a - 3;
    const long long n = d.day + floor_div(153 * m + 2, 5) + 365 * y + floor_div(y, 4);
    // Both calendars give one number for the same day: 15.10.1582 Gregorian and 5.10.1582 Julian
    // are both 2299161. This lets a date change calendars by way of its number.
    return gregorian ? n - floor_div(y, 100) + floor_div(y, 400) - 32045 : n - 32083;
}

// The month must be 1 to 12, since it indexes the table. 29.2.1900 exists in the Julian calendar
// but not in the Gregorian, where a century year is a leap year when 400 divides it.
bool in_calendar(const FormDate& d, bool gregorian) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = d.year % 4 == 0 && (!gregorian || d.year % 100 != 0 || d.year % 400 == 0);
    return d.day <= DAYS[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

// The register's calendar: Gregorian from 15 October 1582, Julian before.
bool register_calendar_is_gregorian(const FormDate& d) {
    // Year, month and day packed into one number that sorts as the dates do. Negative years stay
    // far below the limit and count as Julian.
    return d.year * 10000LL + d.month * 100 + d.day >= 15821015;
}

std::string date_text(const FormDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%d", d.day, d.month, d.year);
    return text;
}

// h:mm or h:mm:ss (a point is read as a colon).
std::optional<long long> aaf_clock(std::string_view t) {
    std::string s(t);
    for (char& c : s)
        if (c == '.') c = ':';
    const size_t a = s.find(':');
    if (a == s.npos) return std::nullopt;
    const size_t b = s.find(':', a + 1);
    const std::string h = s.substr(0, a), m = s.substr(a + 1, b == s.npos ? s.npos : b - a - 1);
    // Missing seconds count as 0, but a colon with nothing after it leaves an empty text that
    // fails the digit test. "7:05" gives 25500 seconds and "7:05:" is rejected.
    const std::string sec = b == s.npos ? "0" : s.substr(b + 1);
    if (!digits(h, 1, 2) || !digits(m, 1, 2) || !digits(sec, 1, 2)) return std::nullopt;
    const int hours = number(h), minutes = number(m), seconds = number(sec);
    if (hours > 24 || minutes > 59 || seconds > 59) return std::nullopt;
    return hours * 3600LL + minutes * 60 + seconds;
}

// Degrees, a hemisphere letter, minutes, and ":seconds" where a writer gives them.
struct Coordinate {
    // Stays false on each early return below, so a caller has to test it before using the numbers.
    bool ok = false;
    bool negative = false;
    int degrees = 0, minutes = 0, seconds = 0;
};

// The two letters say which hemisphere has which sign: with 'w' and 'e', "82e55" becomes 82
// degrees 55 minutes, negative. Degrees are not held to 90 or 180 here; the caller does that with
// minutes and seconds included.
Coordinate aaf_coordinate(std::string_view t, char positive, char negative, size_t degree_digits) {
    Coordinate c;
    size_t p = 0;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    // One digit more than the degrees need is let through, which leaves room for a leading zero.
    // The last test makes sure a letter follows.
    if (p == 0 || p > degree_digits + 1 || p >= t.size()) return c;
    const char h = lower(t[p]);
    if (h != positive && h != negative) return c;
    std::string_view rest = t.substr(p + 1);
    std::string_view sec;
    const size_t colon = rest.find(':');
    if (colon != rest.npos) {
        sec = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        if (!digits(sec, 1, 2)) return c;
    }
    if (!digits(rest, 1, 2)) return c;
    c.degrees = number(t.substr(0, p));
    c.minutes = number(rest);
    c.seconds = sec.empty() ? 0 : number(sec);
    c.negative = h == negative && c.degrees + c.minutes + c.seconds > 0;  // 0e00 is +0
    c.ok = c.minutes < 60 && c.seconds < 60;
    return c;
}

// The standard zone of local mean time at a longitude (the form's signs: east negative).
FormAngle zone_of_longitude(const Coordinate& lon) {
    // The earth turns 15 degrees in an hour, so seconds of arc divided by 15 are seconds of time.
    // 82e55 is 298500 seconds of arc, hence 19900 seconds, a zone of 5:31:40 east.
    const long long seconds = std::llround((lon.degrees * 3600.0 + lon.minutes * 60 + lon.seconds) / 15);
    return FormAngle{lon.negative, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
}

// The clock time of local true solar time as local mean time: the equation of
// time of that moment, found from the clock and once more from the mean time it gives.
void true_time_to_mean(MomentData& m, std::vector<std::string>& notes) {
    const long long true_clock = *m.clock_seconds;
    // The zone is positive to the west, so adding it to the clock time gives universal time.
    // Summer time runs an hour ahead and is taken off.
    const double zone_hours = double(m.zone->total_seconds()) / 3600 - (m.summer.value_or(false) ? 1 : 0);
    double equation = 0;  // minutes
    // The first pass takes the true time for mean time, which is off by the equation itself. The
    // second starts from the corrected moment.
    for (int pass = 0; pass < 2; ++pass) {
        const double ut = double(true_clock) / 3600 - equation / 60 + zone_hours;
        const astro::JulianDay jd = astro::julian_day_from_ut(m.date.day, m.date.month, m.date.year, ut);
        equation = astro::equation_of_time(jd.t_cent);
    }
    long long mean = true_clock - std::llround(equation * 60);
    // The correction can cross midnight: true time 0:05:00 with an equation of +10 minutes gives
    // -300 seconds, which becomes 23:55:00 of the day before. Date and clock have to move
    // together.
    if (mean < 0 || mean >= 24 * 3600) {
        const int shift = mean < 0 ? -1 : 1;
        const astro::CalendarDate d =
            astro::julian_day_to_date(astro::day_number(m.date.day, m.date.month, m.date.year) + 0.5 + shift);
        m.date = FormDate{d.day, d.month, d.year};
        mean -= shift * 24 * 3600;
    }
    m.clock_seconds = mean;
    char text[160];
    std::snprintf(
        text, sizeof text,
        "the clock time %02lld:%02lld:%02lld is local true time: local mean time %02lld:%02lld:%02lld "
        "(the equation of time %+.1f minutes)",
        true_clock / 3600, true_clock / 60 % 60, true_clock % 60, mean / 3600, mean / 60 % 60, mean % 60,
        equation);
    notes.push_back(text);
}

// The standard zone "1he00", "5hw", or local mean time "0e21:48"; the form's
// sign (east negative).
std::optional<FormAngle> aaf_zone(std::string_view t) {
    size_t p = 0;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    if (p == 0 || p > 2 || p >= t.size()) return std::nullopt;
    const size_t hour_digits = p;
    // The "h" changes nothing in the result, it is merely stepped over. "1he00" gives one hour
    // east, "0e21:48" gives 0:21:48 east, and "5hw" has its minutes taken as 0.
    const bool standard = lower(t[p]) == 'h';
    if (standard) ++p;
    if (p >= t.size()) return std::nullopt;
    const char side = lower(t[p]);
    if (side != 'e' && side != 'w') return std::nullopt;
    std::string_view rest = t.substr(p + 1), sec;
    const size_t colon = rest.find(':');
    if (colon != rest.npos) {
        sec = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        if (!digits(sec, 1, 2)) return std::nullopt;
    }
    if (!rest.empty() && !digits(rest, 1, 2)) return std::nullopt;
    // Seconds need minutes before them: "5hw:30" is rejected, not read as half a minute.
    if (rest.empty() && !sec.empty()) return std::nullopt;
    FormAngle z;
    z.negative = side == 'e';
    z.whole = number(t.substr(0, hour_digits));
    z.minutes = rest.empty() ? 0 : number(rest);
    z.seconds = sec.empty() ? 0 : number(sec);
    if (z.whole + z.minutes + z.seconds == 0) z.negative = false;  // Greenwich "00hE00" is +0
    if (z.minutes > 59 || z.seconds > 59 || z.whole * 3600 + z.minutes * 60 + z.seconds > 24 * 3600)
        return std::nullopt;
    return z;
}

std::optional<double> aaf_julian_day(std::string_view t) {
    if (t.empty() || t.size() > 40) return std::nullopt;
    size_t p = t[0] == '-' || t[0] == '+' ? 1 : 0;
    bool point = false, digit = false;
    // The characters are checked by hand because strtod alone would also take exponents,
    // hexadecimal numbers, "inf" and "nan", and would stop quietly at trailing text.
    for (; p < t.size(); ++p) {
        if (t[p] == '.' && !point)
            point = true;
        else if (t[p] >= '0' && t[p] <= '9')
            digit = true;
        else
            return std::nullopt;
    }
    if (!digit) return std::nullopt;
    const double v = std::strtod(std::string(t).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A text field of the file as register bytes; false when it holds a character CP866 lacks.
bool register_text(const std::vector<std::string>& f, size_t i, TextEncoding e, std::string& out) {
    out.clear();
    // A field not given is no failure: the result is empty and the caller decides whether it can
    // do without it.
    if (!known(f, i)) return true;
    return decode_text(f[i], e, out);
}

void cut(DataFields& fields, int field, size_t width, const char* what, std::vector<std::string>& notes) {
    if (fields[field].size() <= width) return;
    fields[field].resize(width);
    // As the record gives it back: without trailing blanks.
    while (!fields[field].empty() && fields[field].back() == ' ') fields[field].pop_back();
    notes.push_back(std::string(what) + " cut to " + std::to_string(width) + " characters");
}

// The file's form of a name or place: commas, which end a field, become semicolons.
std::string field_text(const std::string& cp866, TextEncoding e, const char* what,
                       std::vector<std::string>& notes) {
    int lacking = 0;
    std::string t = encode_text(cp866, e, lacking);
    if (lacking > 0)
        notes.push_back(std::string(what) + ": " + std::to_string(lacking) +
                        " characters the encoding lacks written as ?");
    bool comma = false;
    for (char& c : t)
        if (c == ',') c = ';', comma = true;
    if (comma) notes.push_back(std::string(what) + ": commas written as semicolons");
    return t;
}

}  // namespace

// Blank lines are counted as well, so the numbers in fault messages agree with the file. Once the
// input has ended, later calls return false without touching the stream.
bool AafReader::read_line(std::string& line) {
    if (at_end_ || !std::getline(in_, line)) {
        at_end_ = true;
        return false;
    }
    ++line_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark would hide a "#" that opens the file, so it goes before the line is
    // looked at.
    if (first_line_ && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first_line_ = false;
    return true;
}

// A record has no end mark: it is over when the next "#A93:" has been read, and that chunk waits
// in pending_ for the following call. With lines A93, B93, A93 the first call returns at the third
// line, the second returns the record begun there at the end of the input, and the third returns
// false.
bool AafReader::next(AafRecord& r) {
    r = AafRecord{};
    // Which chunk the lines without "#" continue: the fixed ones take none.
    enum class Last { None, Fixed, Comment, Other } last = Last::None;
    bool any = false;
    if (pending_) {
        r.a93 = std::move(pending_);
        // Moving from an optional leaves it holding a value, so without the reset the same chunk
        // would start another record on the next call.
        pending_.reset();
        r.line = r.a93->line;
        last = Last::Fixed;
        any = true;
    }
    std::string line, id, text;
    while (read_line(line)) {
        const size_t start = line.find_first_not_of(" \t");
        // A blank line leaves `last` alone, so a comment may go on after it.
        if (start == std::string::npos) continue;
        read_text_ = true;
        const std::string_view body = std::string_view(line).substr(start);
        const bool is_chunk = chunk_of(body, id, text);
        if (is_chunk && id == "A93") {
            AafChunk c{std::move(text), line_};
            in_records_ = true;
            if (any) {
                pending_ = std::move(c);
                return true;
            }
            r.a93 = std::move(c);
            r.line = line_;
            last = Last::Fixed;
            any = true;
            continue;
        }
        // This comes before the fault check below, so free text ahead of the first record is never
        // a fault. After a "#:" line, lines without "#" are dropped and not added to an earlier
        // comment.
        if (!in_records_ || body.compare(0, 2, "#:") == 0) {
            last = Last::Other;  // a comment, and what continues it
            continue;
        }
        if (is_chunk) {
            // The first chunk of a kind counts. A repeated one falls through to Other, and its
            // continuation lines are passed over with it.
            if (id == "B93" && !r.b93) {
                r.b93 = AafChunk{std::move(text), line_};
                last = Last::Fixed;
            } else if (id == "ZNAM" && !r.znam) {
                r.znam = AafChunk{std::move(text), line_};
                last = Last::Fixed;
            } else if (id == "COM" && !r.com) {
                r.com = AafChunk{std::move(text), line_};
                if (r.com->text.size() > COMMENT_KEPT) r.com->text.resize(COMMENT_KEPT);
                last = Last::Comment;
            } else {
                last = Last::Other;
            }
            continue;
        }
        // A line starting with "#" that is no chunk does not continue anything, not even a
        // comment, and becomes a fault.
        if (body[0] != '#' && (last == Last::Comment || last == Last::Other)) {
            if (last == Last::Comment && r.com->text.size() < COMMENT_KEPT) {
                r.com->text += ' ';
                r.com->text += trimmed(body);
                if (r.com->text.size() > COMMENT_KEPT) r.com->text.resize(COMMENT_KEPT);
            }
            continue;
        }
        // The first fault is kept and reading goes on to the next "#A93:", so one broken record
        // does not spoil those after it.
        if (r.fault.empty()) r.fault = "line " + std::to_string(line_) + " is not a chunk";
    }
    return any;
}

void cut_to_columns(DataFields& f, std::vector<std::string>& notes) {
    cut(f, F_SURNAME, 20, "surname", notes);
    cut(f, F_FIRST_NAME, 20, "first name", notes);
    cut(f, F_PLACE, 20, "place", notes);
    cut(f, F_NOTES, 26, "notes", notes);
}

// On a refusal the result may already hold some fields and notes, so callers look at `refusal`
// before using them. The order of the steps matters from the zone onwards, as each builds on the
// values before it.
ImportedRecord fields_from_aaf(const AafRecord& record, TextEncoding e) {
    ImportedRecord out;
    auto refuse = [&](std::string why) {
        out.refusal = std::move(why);
        return out;
    };
    // A field quoted in a refusal, safe for the terminal that shows it.
    auto quoted = [e](const std::string& field) { return quoted_data(utf8_for_message(field, e)); };
    if (!record.fault.empty()) return refuse(record.fault);
    if (!record.a93) return refuse("no #A93 chunk");
    // Positions used here: 0 surname, 1 first name, 3 date, 4 clock time, 5 place. The other
    // fields are not read.
    const std::vector<std::string> a = split_fields(record.a93->text);
    DataFields& f = out.fields;
    if (!register_text(a, 0, e, f[F_SURNAME]) || !register_text(a, 1, e, f[F_FIRST_NAME]))
        return refuse("a name holds a character the register cannot hold");
    if (!register_text(a, 5, e, f[F_PLACE]))
        return refuse("the place holds a character the register cannot hold");
    if (f[F_SURNAME].empty() && !f[F_FIRST_NAME].empty()) {
        // The whole name in the first-name field: it is the register's key.
        f[F_SURNAME] = std::move(f[F_FIRST_NAME]);
        // A string moved from has no defined content, so it is emptied explicitly.
        f[F_FIRST_NAME].clear();
        out.notes.push_back("no surname: the first name is kept as the surname");
    }
    if (f[F_SURNAME].empty()) return refuse("the surname is missing");
    if (!known(a, 3)) return refuse("the date is missing");
    const std::optional<AafDate> date = aaf_date(a[3]);
    if (!date) return refuse(quoted(a[3]) + " is not a date d.m.y of the years -9999 ... 9999");

    MomentData m;
    m.date = date->date;
    if (date->calendar != 0) {
        const bool gregorian = date->calendar == 'g';
        const char* const name = gregorian ? "Gregorian" : "Julian";
        if (!in_calendar(date->date, gregorian))
            return refuse(quoted(a[3]) + " is not a date of the " + name + " calendar");
        // A date is converted when its letter names the calendar the register does not use for it:
        // 1.1.1900j is day 2415033 and becomes 13.1.1900. A date without a letter is taken as it
        // stands.
        if (gregorian != register_calendar_is_gregorian(date->date)) {
            const astro::CalendarDate d =
                astro::julian_day_to_date(double(calendar_day(date->date, gregorian)));
            m.date = FormDate{d.day, d.month, d.year};
            // The shift between calendars can carry a date out of range: 31.12.9999j falls in the
            // Gregorian year 10000.
            if (!valid_form_date(m.date))
                return refuse(quoted(a[3]) + " lies outside the years -9999 ... 9999");
            out.notes.push_back("the date " + date_text(date->date) + " of the " + name + " calendar is " +
                                date_text(m.date) + " of the " + (gregorian ? "Julian" : "Gregorian"));
        }
    }
    if (known(a, 4)) {
        m.clock_seconds = aaf_clock(a[4]);
        if (!m.clock_seconds) return refuse(quoted(a[4]) + " is not a clock time h:mm");
    }
    if (!record.b93) return refuse("no #B93 chunk: the latitude and longitude are missing");
    const std::vector<std::string> b = split_fields(record.b93->text);
    if (known(b, 0)) {
        m.jd = aaf_julian_day(b[0]);
        if (!m.jd) return refuse(quoted(b[0]) + " is not a Julian day");
    }
    if (!known(b, 1)) return refuse("the latitude is missing");
    if (!known(b, 2)) return refuse("the longitude is missing");
    const Coordinate lat = aaf_coordinate(b[1], 'n', 's', 2), lon = aaf_coordinate(b[2], 'w', 'e', 3);
    if (!lat.ok) return refuse(quoted(b[1]) + " is not a latitude such as 55n02");
    if (!lon.ok) return refuse(quoted(b[2]) + " is not a longitude such as 82e55");
    // Compared in seconds so that the limit itself passes: 90n00 is taken and 90n01 refused.
    if (lat.degrees * 3600 + lat.minutes * 60 + lat.seconds > 90 * 3600)
        return refuse("the latitude " + quoted(b[1]) + " lies beyond 90 degrees");
    if (lon.degrees * 3600 + lon.minutes * 60 + lon.seconds > 180 * 3600)
        return refuse("the longitude " + quoted(b[2]) + " lies beyond 180 degrees");
    f[F_LAT] = form_angle_text(FormAngle{lat.negative, lat.degrees, lat.minutes, lat.seconds}, LAT_FORM);
    f[F_LON] = form_angle_text(FormAngle{lon.negative, lon.degrees, lon.minutes, lon.seconds}, LON_FORM);
    if (known(b, 3)) {
        m.zone = aaf_zone(b[3]);
        if (!m.zone) return refuse(quoted(b[3]) + " is not a time zone such as 1he00");
    }
    // The clock's zone, where named: local true (solar) time, or local mean time.
    std::string zone_name = record.znam ? trimmed(record.znam->text) : std::string();
    for (char& c : zone_name) c = lower(c);
    const bool true_time = zone_name == "ltt", mean_time = zone_name == "lmt";
    // A zone given in the "#B93:" chunk takes precedence; the longitude stands in when there is
    // none.
    if ((true_time || mean_time) && !m.zone) m.zone = zone_of_longitude(lon);
    if (known(b, 4)) {
        const std::string& s = b[4];
        if (s == "0") {
            m.summer = false;
        } else if (s == "1") {
            m.summer = true;
        } else if (s == "2") {
            // Double summer time: summer time, with the zone one hour further east.
            m.summer = true;
            if (m.zone) {
                // East is negative, so an hour further east is 3600 less: "1he00" with a summer
                // time of 2 goes from -3600 to -7200, two hours east, and the summer hour comes on
                // top.
                const long long z = m.zone->total_seconds() - 3600;
                const long long a = std::llabs(z);
                *m.zone = FormAngle{z < 0, int(a / 3600), int(a / 60 % 60), int(a % 60)};
            }
        } else if (s[0] >= '0' && s[0] <= '9') {
            return refuse(quoted(s) + " is not a summer time 0, 1 or 2");
        } else {
            m.summer = false;  // a letter of local mean time
        }
    }
    // Must follow the zone and summer time, which the conversion reads, and precede settle_moment,
    // which is to see mean time. The zone is set by now, because local true time without one took
    // it from the longitude.
    if (true_time && m.clock_seconds) true_time_to_mean(m, out.notes);
    std::string why = settle_moment(m, f, out.notes);
    if (!why.empty()) return refuse(why);
    if (record.com && !decode_text(trimmed(record.com->text), e, f[F_NOTES]))
        return refuse("the comment holds a character the register cannot hold");
    // Comes after the decoding so that widths count register characters, one byte each, and not
    // the bytes of the file, where a Cyrillic letter in UTF-8 takes two.
    cut_to_columns(f, out.notes);
    return out;
}

// The result is meant to be read back by fields_from_aaf. The date gets no calendar letter, which
// the reader takes as the register's own calendar.
std::string aaf_text(const DataFields& f, TextEncoding e, std::vector<std::string>& notes) {
    auto unreadable = [&](const char* what) {
        notes.push_back(std::string(what) + " cannot be read: written as *");
        return std::string("*");
    };
    std::string date = "*", clock = "*", zone = "*", lat = "*", lon = "*", jd = "*";
    const std::optional<FormDate> d = read_form_date(f[F_DATE]);
    if (d)
        date = std::to_string(d->day) + "." + std::to_string(d->month) + "." + std::to_string(d->year);
    else
        date = unreadable("the date");
    const std::optional<FormAngle> t = read_form_angle(f[F_TIME], TIME_FORM);
    char text[64];
    if (t) {
        // The seconds travel in the Julian day.
        std::snprintf(text, sizeof text, "%d:%02d", t->whole, t->minutes);
        clock = text;
    } else {
        clock = unreadable("the clock time");
    }
    const std::optional<FormAngle> z = read_form_angle(f[F_ZONE], ZONE_FORM);
    if (z) {
        const char side = z->negative ? 'e' : 'w';
        // Two spellings that aaf_zone reads alike: one hour east is written "1he00", while a zone
        // with seconds drops the "h", as in "0e21:48".
        if (z->seconds != 0)
            std::snprintf(text, sizeof text, "%d%c%02d:%02d", z->whole, side, z->minutes, z->seconds);
        else
            std::snprintf(text, sizeof text, "%dh%c%02d", z->whole, side, z->minutes);
        zone = text;
    } else {
        zone = unreadable("the time zone");
    }
    // Takes an angle that has been read: it looks inside the optional without a test, so the calls
    // below check first. The buffer is shared, hence the copy into a string.
    auto coordinate = [&](const std::optional<FormAngle>& a, char positive, char negative) {
        if (a->seconds != 0)
            std::snprintf(text, sizeof text, "%d%c%02d:%02d", a->whole, a->negative ? negative : positive,
                          a->minutes, a->seconds);
        else
            std::snprintf(text, sizeof text, "%d%c%02d", a->whole, a->negative ? negative : positive,
                          a->minutes);
        return std::string(text);
    };
    const std::optional<FormAngle> la = read_form_angle(f[F_LAT], LAT_FORM);
    const std::optional<FormAngle> lo = read_form_angle(f[F_LON], LON_FORM);
    lat = la ? coordinate(la, 'n', 's') : unreadable("the latitude");
    lon = lo ? coordinate(lo, 'w', 'e') : unreadable("the longitude");
    const std::string summer = f[F_SUMMER] == "j"   ? "1"
                               : f[F_SUMMER] == "n" ? "0"
                                                    : unreadable("the summer time");
    // The Julian day depends on date, clock time and zone together, so if one is unreadable it
    // stays "*". Six decimals are steps of about 0.09 seconds, fine enough to carry the seconds
    // the clock field leaves out.
    if (d && t && z) {
        std::snprintf(text, sizeof text, "%.6f", record_julian_day(f));
        jd = text;
    }
    std::string out = "#A93:" + field_text(f[F_SURNAME], e, "the surname", notes) + "," +
                      field_text(f[F_FIRST_NAME], e, "the first name", notes) + ",*," + date + "," + clock +
                      "," + field_text(f[F_PLACE], e, "the place", notes) + ",*\n";
    out += "#B93:" + jd + "," + lat + "," + lon + "," + zone + "," + summer + "\n";
    if (!f[F_NOTES].empty()) {
        int lacking = 0;
        // Commas stay as they are in the notes, since the reader does not split this chunk into
        // fields.
        out += "#COM:" + encode_text(f[F_NOTES], e, lacking) + "\n";
        if (lacking > 0)
            notes.push_back("the notes: " + std::to_string(lacking) +
                            " characters the encoding lacks written as ?");
    }
    return out;
}

}  // namespace orbi
