/*
 * Reads the fixed-width texts of a data set into numbers, writes them back, and fits a record's
 * date and clock to a Julian day that came with it. The readers check length, punctuation and
 * ranges and give nullopt for a text that fails. settle_moment works on the fields themselves: it
 * writes a trial moment as text, has record_julian_day compute the Julian day of that text, and
 * compares it with the given one. The comparison therefore includes the rounding of the stored
 * forms. A refusal can come after trial values were written, so the fields count only when the
 * returned text is empty.
 */
#include "entry/record_forms.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "astro/calendar.h"
#include "platform/format.h"

namespace orbi {

namespace {

constexpr double SECONDS_PER_DAY = 86400;
// A clock time of the form may read up to 24:59:59.
constexpr long long CLOCK_LIMIT = 25 * 3600;
// Date and clock agree with a Julian day that lies within this of them.
constexpr double AGREEMENT_SECONDS = 60;

bool digit(char c) { return c >= '0' && c <= '9'; }

// The text must have passed all_digits; with the four digits at most that the readers hand over,
// the value cannot overflow.
int digits_value(std::string_view t) {
    int v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

bool all_digits(std::string_view t) {
    for (char c : t)
        if (!digit(c)) return false;
    return !t.empty();
}

// The digits after the point are minutes and seconds, not a fraction: 45296 seconds give
// "12.3456", which is 12:34:56.
std::string clock_text(long long seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d%02d", int(seconds / 3600), int(seconds / 60 % 60),
                  int(seconds % 60));
    return text;
}

// The sign is passed apart from the value because minus half an hour has 0 whole hours and could
// not carry it there.
FormAngle angle_of_seconds(long long seconds, bool negative) {
    FormAngle a;
    a.negative = negative;
    const long long s = std::llabs(seconds);
    a.whole = int(s / 3600);
    a.minutes = int(s / 60 % 60);
    a.seconds = int(s % 60);
    return a;
}

std::string minutes_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::fabs(seconds) / 60);
    return text;
}

}  // namespace

std::optional<FormAngle> read_form_angle(std::string_view text, const AngleForm& form) {
    const size_t sign = form.sign ? 1 : 0;
    // The 5 is the point and two digits each for minutes and seconds, so a zone has 8 characters,
    // a longitude 9 and a clock time 7. With the length settled, the positions read below exist.
    if (text.size() != sign + size_t(form.whole_digits) + 5) return std::nullopt;
    FormAngle a;
    if (form.sign) {
        if (text[0] != '+' && text[0] != '-' && text[0] != ' ') return std::nullopt;
        a.negative = text[0] == '-';
    }
    const std::string_view whole = text.substr(sign, size_t(form.whole_digits));
    const std::string_view minutes = text.substr(sign + size_t(form.whole_digits) + 1, 2);
    const std::string_view seconds = text.substr(sign + size_t(form.whole_digits) + 3, 2);
    if (!all_digits(whole) || text[sign + size_t(form.whole_digits)] != '.' || !all_digits(minutes) ||
        !all_digits(seconds))
        return std::nullopt;
    a.whole = digits_value(whole);
    a.minutes = digits_value(minutes);
    a.seconds = digits_value(seconds);
    if (a.minutes >= 60 || a.seconds >= 60) return std::nullopt;
    // At the limit itself a latitude or longitude may have no minutes or seconds: 90.0000 passes,
    // 90.0001 does not. Clock and zone, with the limit 24, may go on to 24.5959.
    if (a.whole > form.limit || (a.whole == form.limit && a.minutes + a.seconds > 0 && form.limit != 24))
        return std::nullopt;
    return a;
}

// A value read with a blank sign is written with "+", so reading and writing again can change the
// text.
std::string form_angle_text(const FormAngle& a, const AngleForm& form) {
    char text[32];
    if (form.sign)
        std::snprintf(text, sizeof text, "%c%0*d.%02d%02d", a.negative ? '-' : '+', form.whole_digits,
                      a.whole, a.minutes, a.seconds);
    else
        std::snprintf(text, sizeof text, "%0*d.%02d%02d", form.whole_digits, a.whole, a.minutes, a.seconds);
    return text;
}

// Month lengths are not checked beyond February: 31.04 passes, and so does 29.02 in every year.
bool valid_form_date(const FormDate& d) {
    return d.day >= 1 && d.day <= 31 && d.month >= 1 && d.month <= 12 && !(d.month == 2 && d.day > 29) &&
           d.year >= -9999 && d.year <= 9999;
}

std::optional<FormDate> read_form_date(std::string_view t) {
    if (t.size() != 11 || !all_digits(t.substr(0, 2)) || t[2] != '.' || !all_digits(t.substr(3, 2)) ||
        t[5] != '.' || (t[6] != ' ' && t[6] != '+' && t[6] != '-') || !all_digits(t.substr(7, 4)))
        return std::nullopt;
    FormDate d;
    d.day = digits_value(t.substr(0, 2));
    d.month = digits_value(t.substr(3, 2));
    d.year = (t[6] == '-' ? -1 : 1) * digits_value(t.substr(7, 4));
    if (!valid_form_date(d)) return std::nullopt;
    return d;
}

// The year range keeps the text at 11 characters; day and month are written as they are,
// unchecked.
std::optional<std::string> form_date_text(const FormDate& d) {
    if (d.year < -9999 || d.year > 9999) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%c%04d", d.day, d.month, d.year < 0 ? '-' : ' ',
                  std::abs(d.year));
    return text;
}

double record_julian_day(const DataFields& f) {
    // As compute_julian_day: the numbers the form keeps of the texts.
    const std::string& date = f[F_DATE];
    const int day = static_cast<int16_t>(to_number(date.substr(0, 2)));
    // The length tests keep substr from throwing on a short date; a missing part is read as an
    // empty text.
    const int month = static_cast<int16_t>(to_number(date.size() > 3 ? date.substr(3, 2) : ""));
    const int year = static_cast<int16_t>(to_number(date.size() > 6 ? date.substr(6, 5) : ""));
    double ut = astro::ut_from_clock(to_number(f[F_TIME]), to_number(f[F_ZONE]), f[F_SUMMER] == "j");
    if (!std::isfinite(ut)) ut = 0;
    return astro::julian_day_from_ut(day, month, year, ut).jd;
}

std::string settle_moment(const MomentData& m, DataFields& f, std::vector<std::string>& notes) {
    if (!valid_form_date(m.date)) return "the date is not a date of the years -9999 ... 9999";
    if (!m.jd) {
        if (!m.clock_seconds) return "no clock time and no Julian day";
        if (!m.zone) return "no time zone and no Julian day";
    }
    if (m.jd && !std::isfinite(*m.jd)) return "the Julian day is not a number";
    // One Julian day can settle one unknown, not both the clock time and the zone.
    if (!m.zone && !m.clock_seconds) return "no clock time and no time zone";

    FormAngle zone = m.zone.value_or(FormAngle{});
    bool summer = m.summer.value_or(false);
    long long clock = m.clock_seconds.value_or(0);
    FormDate date = m.date;
    auto write = [&] {
        // form_date_text has a value here because `date` passes valid_form_date before each write.
        f[F_DATE] = *form_date_text(date);
        f[F_TIME] = clock_text(clock);
        f[F_ZONE] = form_angle_text(zone, ZONE_FORM);
        f[F_SUMMER] = summer ? "j" : "n";
    };
    // Seconds from the Julian day to the moment the fields give now.
    auto offset = [&] {
        // record_julian_day reads the texts, so the trial values must be written first. The result
        // is positive when the Julian day is later than the fields.
        write();
        return (*m.jd - record_julian_day(f)) * SECONDS_PER_DAY;
    };
    if (!m.jd) {
        write();
        return "";
    }
    if (!m.zone) {
        // The zone to the minute that makes the clock agree with the Julian day.
        zone = FormAngle{};
        const double ut_minus_clock = offset() + (summer ? 3600 : 0);
        const long long minutes = std::llround(ut_minus_clock / 60);
        if (std::llabs(minutes) > 24 * 60)
            return "the Julian day lies more than a day from the date and clock time";
        // Whole minutes leave the seconds at 0: -180 minutes become "-03.0000".
        zone = angle_of_seconds(minutes * 60, minutes < 0);
        notes.push_back("the time zone " + form_angle_text(zone, ZONE_FORM) +
                        " is taken from the Julian day");
    }
    // Both settings are tried and the one nearer to the Julian day is kept; a tie stays without
    // summer time. With no clock time there is nothing to compare, and summer stays false.
    if (!m.summer && m.clock_seconds) {
        summer = false;
        const double without = std::fabs(offset());
        summer = true;
        const double with = std::fabs(offset());
        summer = with < without;
    }
    if (m.clock_seconds) {
        const double off = offset();
        if (std::fabs(off) <= AGREEMENT_SECONDS) {
            // A clock of 12.0000 with the Julian day 20 seconds later becomes 12.0020. If the
            // correction leaves the range, as 10 seconds less 30 does, the date has to change too,
            // and the code below works out both.
            const long long exact = clock + std::llround(off);
            if (exact >= 0 && exact < CLOCK_LIMIT) {
                clock = exact;
                write();
                return "";
            }
        } else {
            notes.push_back("the date and clock time lie " + minutes_text(off) +
                            " minutes from the Julian day: its moment is taken");
        }
    }
    // The local moment of the Julian day, to the second.
    const double local =
        *m.jd + double(summer ? 3600 : 0) / SECONDS_PER_DAY - double(zone.total_seconds()) / SECONDS_PER_DAY;
    // Written as a negated "less than" so that a NaN would be refused as well, before the value
    // reaches the calendar conversion.
    if (!(std::fabs(local) < astro::FAR_JULIAN_DAY))
        return "the Julian day lies outside the years -9999 ... 9999";
    // The moment is rounded to a whole second, then a quarter second is added for the conversion.
    // Without it a tiny floating-point error could put the time just under the second, and the
    // floor below would lose one.
    const double rounded = std::round((local - 0.5) * SECONDS_PER_DAY) / SECONDS_PER_DAY + 0.5;
    const astro::CalendarDate d = astro::julian_day_to_date(rounded + 0.25 / SECONDS_PER_DAY);
    date = FormDate{d.day, d.month, d.year};
    if (!valid_form_date(date)) return "the Julian day lies outside the years -9999 ... 9999";
    // ut_hours holds local time here, since a local day was converted. The cap keeps the clock at
    // 23.5959 or less.
    clock = std::min<long long>(std::llround(std::floor(d.ut_hours * 3600)), 86399);
    write();
    return "";
}

}  // namespace orbi
