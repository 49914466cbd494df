#pragma once
// The stored forms of a data set's date, clock time, zone and coordinates
// (DD.MM.sYYYY, hh.mmss, +-hh.mmss, +-gg.mmss, +-ggg.mmss) read into numbers
// and written back, the Julian day of a data set as the chart computes it,
// and the moment of a record that comes with a Julian day of its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/register_records.h"

namespace orbi {

// A sexagesimal value of a stored form: whole hours or degrees, minutes, seconds.
struct FormAngle {
    bool negative = false;  // the form's "-": east for zone and longitude, south for latitude
    int whole = 0, minutes = 0, seconds = 0;
    long long total_seconds() const {
        return (negative ? -1LL : 1LL) * (whole * 3600LL + minutes * 60 + seconds);
    }
};

// The shape of each stored form: digits before the point, and a sign position.
struct AngleForm {
    int whole_digits;
    bool sign;
    int limit;  // largest whole value with minutes and seconds 0 (24, 90, 180)
};
constexpr AngleForm TIME_FORM{2, false, 24};
constexpr AngleForm ZONE_FORM{2, true, 24};
constexpr AngleForm LAT_FORM{2, true, 90};
constexpr AngleForm LON_FORM{3, true, 180};

// A stored text of the form exactly (a sign "+", "-" or blank where the form
// has one; minutes and seconds below 60; the value within the limit); nullopt
// otherwise.
std::optional<FormAngle> read_form_angle(std::string_view text, const AngleForm& form);
std::string form_angle_text(const FormAngle& a, const AngleForm& form);

struct FormDate {
    int day = 0, month = 0, year = 0;
};
// DD.MM.sYYYY with the form's checks (day 1-31, month 1-12, February at most 29).
std::optional<FormDate> read_form_date(std::string_view text);
// The date in the form; nullopt for a year beyond -9999 ... 9999.
std::optional<std::string> form_date_text(const FormDate& d);
bool valid_form_date(const FormDate& d);

// The Julian day in universal time of a data set's date, clock time, zone and
// summer time, computed as the chart computes it.
double record_julian_day(const DataFields& fields);

// The moment of an imported record: its date and whatever it gives of clock
// time, zone, summer time and Julian day.
struct MomentData {
    FormDate date;
    std::optional<long long> clock_seconds;  // seconds of the day on the clock
    std::optional<FormAngle> zone;           // the form's zone (east negative)
    std::optional<bool> summer;
    std::optional<double> jd;  // universal time
};

// Writes the date, clock time, zone and summer fields. The Julian day, where
// given, decides the moment: within a minute of the date and clock it only
// sets the seconds; further off, its moment replaces date and clock (a note
// says so). Unknown zone or summer time are taken from the Julian day. Returns
// the refusal ("" when the record is taken).
std::string settle_moment(const MomentData& m, DataFields& fields, std::vector<std::string>& notes);

}  // namespace orbi
