/*
 * Turns the words of a chart, houses or transits command into JSON, a calendar file or a picture.
 * Option values arrive as text; compute_batch_chart checks them and fills slot 0 of a ChartState,
 * from which the JSON writers read and a transit search takes its radix points, zone and orbs. The
 * houses command stands apart and works from decimal degrees without a ChartState. Bad input is
 * thrown as BadInput where it is found, and run_batch turns it into one line on the error stream
 * and status 1. An ephemeris is asked for its source after a position has been computed, not
 * before.
 */
#include "commands/batch.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/houses.h"
#include "chart/chart_compute.h"
#include "chart/date_texts.h"
#include "chart/dynamic.h"
#include "chart/orbs.h"
#include "chart/transit_calendar.h"
#include "commands/command_line.h"
#include "commands/transit_output.h"
#include "entry/chart_form.h"
#include "ephemeris/ephemeris.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/json_writer.h"
#include "platform/quoted_text.h"
#include "state/name_tables.h"

namespace orbi {

namespace {

using Json = nlohmann::ordered_json;

// The reference configuration: what a fresh KONFIGP.DAT holds (entries 1-35).
constexpr const char* REFERENCE_CONFIG[CONFIG_ENTRIES + 1] = {
    "",  "1", "3", "50", "1", "j", "3", "6", "1", "16158", "10612", "n",  "n",  "n", "l", "33", "j",  "1",
    "1", "g", "p", "1",  "1", "j", "j", "l", "n", "n",     "j",     "14", "15", "1", "0", "7",  "10", "31"};

// Bad input: the message names the option; the command ends with status 1.
using BadInput = ChartInputError;

// Does not return, and callers rely on that: after a failed check they dereference the optional on
// the next line without an else.
[[noreturn]] void bad(std::string_view option, std::string_view what) {
    throw BadInput{std::string(option) + ": " + std::string(what)};
}

// An option as a message names it: "--zone" on the command line, "zone" (with
// its quotes) for the key of a JSON record.
std::string named(const ChartOptions& o, std::string_view key) {
    return o.record_keys ? quoted_data(key) : "--" + std::string(key);
}

// The turning of the sky: sidereal degrees per day of universal time, in radians.
constexpr double SIDEREAL_RADIANS_PER_DAY = 360.98564736629 * astro::PI / 180;

// A direct comparison is defined for bytes above 127 too, which a signed char makes negative and
// std::isdigit must not be given.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number, the whole text (blanks around it allowed), finite.
std::optional<double> read_decimal(std::string_view text) {
    // The copy supplies the closing NUL that strtod needs and a string_view does not promise.
    std::string t(text);
    const char* begin = t.c_str();
    while (*begin == ' ') ++begin;
    // Without this test an empty text would read as 0: strtod converts nothing, leaves end at the
    // closing NUL, and the check for leftover text passes.
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    while (*end == ' ') ++end;
    // Leftover text fails here, as in "12x", and so does a number too large for a double, which
    // strtod returns as infinity. A lone "-" fails as well, since strtod converts nothing and end
    // stays on the sign.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    // Only plain decimals: no hexadecimal, no exponent, no "inf".
    for (const char* p = begin; p < end; ++p)
        if (!is_digit(*p) && *p != '.' && *p != '-' && *p != '+') return std::nullopt;
    // What comes back is finite, so callers may compare it with floor and, once its range is
    // checked, cast it to int.
    return v;
}

// A sexagesimal text as the data-entry form stores it: an optional sign, hours
// or degrees, and after the point two digits of minutes and two of seconds
// (fewer digits read as trailing zeros). Blanks are ignored, as to_number does.
// Returns the numeric copy the form keeps (to_number of the text).
double read_sexagesimal(std::string_view option, std::string_view text, double limit, std::string_view form) {
    // The text is checked digit by digit first and converted afterwards, so to_number sees a plain
    // signed decimal. The result is still sexagesimal: "-33.5" returns -33.5, which means 33
    // degrees 50 minutes south, and needs sexa_to_dec before any arithmetic.
    std::string t;
    for (char c : text)
        if (c != ' ') t.push_back(c);
    size_t p = 0;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
    // Remembers where the digits begin, after any sign, so that a sign alone does not count as a
    // whole part.
    const size_t whole_start = p;
    while (p < t.size() && is_digit(t[p])) ++p;
    const bool has_whole = p > whole_start;
    std::string fraction;
    if (p < t.size() && t[p] == '.') {
        ++p;
        while (p < t.size() && is_digit(t[p])) fraction.push_back(t[p++]);
    }
    // Either side of the point may be empty, but not both: ".30" and "12." pass, while "", "+" and
    // "." are refused. Any character not consumed by now, such as a second point, is refused too.
    if (p != t.size() || (!has_whole && fraction.empty()))
        bad(option, quoted_data(text) + " is not a number of the form " + std::string(form));
    // Padding makes the four indexed digits below exist and gives short fractions their meaning:
    // "5" becomes "5000", 50 minutes and 0 seconds, not 5 minutes. Digits past the fourth are kept
    // by the max and not range-checked; they reach to_number as part of the text.
    fraction.resize(std::max<size_t>(fraction.size(), 4), '0');
    const int minutes = (fraction[0] - '0') * 10 + (fraction[1] - '0');
    const int seconds = (fraction[2] - '0') * 10 + (fraction[3] - '0');
    if (minutes >= 60 || seconds >= 60)
        bad(option, quoted_data(text) + ": minutes and seconds must be below 60");
    const double value = to_number(t);
    // The limit is compared in decimal units, on either side of zero, and is itself allowed: with
    // 90, "90.0000" passes and "90.0001", one second more, does not.
    if (std::fabs(astro::sexa_to_dec(value)) > limit)
        bad(option, quoted_data(text) + " is beyond " + std::to_string(int(limit)));
    return value;
}

// DD.MM.sYYYY (s a blank, "+" or "-"); DD.MM.YYYY is read as DD.MM. YYYY.
std::string read_date(std::string_view option, std::string_view text) {
    std::string t(text);
    // Puts a blank in the sign column, so that the year with its sign is at positions 6 to 10 in
    // both forms: "12.04.1992" becomes "12.04. 1992". Ten characters of another kind are padded as
    // well and then fail the shape test.
    if (t.size() == 10) t.insert(6, " ");
    // The length is tested first, which keeps the fixed indexes after it inside the string.
    const bool shape = t.size() == 11 && is_digit(t[0]) && is_digit(t[1]) && t[2] == '.' && is_digit(t[3]) &&
                       is_digit(t[4]) && t[5] == '.' && (t[6] == ' ' || t[6] == '+' || t[6] == '-') &&
                       is_digit(t[7]) && is_digit(t[8]) && is_digit(t[9]) && is_digit(t[10]);
    if (!shape) bad(option, quoted_data(text) + " is not a date of the form DD.MM.sYYYY");
    const double day = to_number(t.substr(0, 2)), month = to_number(t.substr(3, 2));
    // The day is not matched with its month: 31.04. passes here. Whether the calendar has the date
    // is asked later, where it leads to a warning and not to an error.
    if (day < 1 || day > 31) bad(option, quoted_data(text) + ": the day must be 1-31");
    if (month < 1 || month > 12) bad(option, quoted_data(text) + ": the month must be 1-12");
    return t;
}

int read_system(std::string_view option, std::string_view text) {
    const std::optional<double> v = read_decimal(text);
    // The missing value is tested before it is dereferenced. A whole number in decimal dress such
    // as "3.0" is accepted, "3.5" is not.
    if (!v || *v != std::floor(*v) || *v < 1 || *v > 9)
        bad(option, quoted_data(text) + " is not a house system 1-9");
    return static_cast<int>(*v);
}

// A number as the message shows it: its print form without the leading blank.
std::string plain(double x) {
    std::string t = to_text(x);
    return t.empty() || t[0] != ' ' ? t : t.substr(1);
}

double read_degrees(std::string_view option, std::string_view text, double low, double high) {
    const std::optional<double> v = read_decimal(text);
    if (!v) bad(option, quoted_data(text) + " is not a number of degrees");
    // Both bounds are allowed values. NaN would slip through these comparisons, but read_decimal
    // returns finite numbers only.
    if (*v < low || *v > high)
        bad(option, quoted_data(text) + " is outside " + plain(low) + " ... " + plain(high));
    return *v;
}

// A name-table or state text for the JSON: UTF-8 without trailing blanks.
std::string json_text(const std::string& cp866) {
    std::string t = to_utf8(cp866);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Radians as degrees in [0, 360).
double longitude_deg(double radians) {
    double d = astro::reduce_360(astro::to_degrees(radians));
    // Reducing a tiny negative angle can round to exactly 360 in floating point. Sending that to 0
    // keeps the result below 360, as a longitude must be.
    return d >= 360 || d < 0 ? 0 : d;
}

void reference_configuration(ChartState& st, int system) {
    for (int e = 1; e <= CONFIG_ENTRIES; ++e) st.config[size_t(e)] = REFERENCE_CONFIG[e - 1];
    // Set after the loop so that the loop cannot overwrite it. The system is held twice, as text
    // in the configuration and as a number in house_system, and the two must agree.
    st.config[CFG_HOUSE_SYSTEM] = to_text(system);
    st.printer = 1;
    st.card = 3;
    st.house_system = static_cast<int16_t>(system);
}

// Fills data set 0 with the texts as given, apart from the date's sign column, and with their
// numeric copies. It dereferences the options unchecked: lat and lon must be present, and without
// a Julian day also date, time and zone, which compute_batch_chart makes sure of beforehand.
void fill_data_set(ChartState& st, const ChartOptions& o) {
    std::string* text = st.data_text[0];
    text[F_LAT] = *o.lat;
    text[F_LON] = *o.lon;
    st.set_lat[0] = read_sexagesimal(named(o, "lat"), *o.lat, 90, "+gg.mmss");
    st.set_lon[0] = read_sexagesimal(named(o, "lon"), *o.lon, 180, "+ggg.mmss");
    // A Julian day brings no clock time or zone, so those fields are left alone; moment_from_jd
    // sets day, month and year.
    if (o.jd) return;
    text[F_DATE] = read_date(named(o, "date"), *o.date);
    text[F_TIME] = *o.time;
    text[F_ZONE] = *o.zone;
    text[F_SUMMER] = o.summer.value_or("n");
    st.set_day[0] = static_cast<int16_t>(to_number(text[F_DATE].substr(0, 2)));
    st.set_month[0] = static_cast<int16_t>(to_number(text[F_DATE].substr(3, 2)));
    // Five characters take the sign along with the year: "12.04. 1992" gives day 12, month 4 and
    // year 1992, and a "-" in that column gives a negative year.
    st.set_year[0] = static_cast<int16_t>(to_number(text[F_DATE].substr(6, 5)));
    st.set_time[0] = read_sexagesimal(named(o, "time"), *o.time, 24, "hh.mmss");
    // The limit in read_sexagesimal lets 24.0000 and negative values through, which suit a zone
    // but not a clock, so the time of day is narrowed here to 0 up to but not including 24 hours.
    if (astro::sexa_to_dec(st.set_time[0]) >= 24 || st.set_time[0] < 0)
        bad(named(o, "time"), quoted_data(*o.time) + " is not a clock time 00.0000-23.5959");
    st.set_zone[0] = read_sexagesimal(named(o, "zone"), *o.zone, 24, "+hh.mmss");
}

// The moment from a Julian day in universal time: its date and time of day, then
// the Julian day again from them, with Delta T, as the return searches do.
void moment_from_jd(ChartState& st, std::string_view option, std::string_view text) {
    const std::optional<double> jd = read_decimal(text);
    if (!jd) bad(option, quoted_data(text) + " is not a Julian day");
    // Has to be set before julian_day_to_date, which is handed the state and not the number.
    st.jd = *jd;
    const astro::CalendarDate date = julian_day_to_date(st);
    // Tested before the year is narrowed to int16_t, which could not hold one beyond 32767.
    if (date.year < -9999 || date.year > 9999)
        bad(option, quoted_data(text) + " lies outside the years -9999 ... 9999");
    st.set_day[0] = static_cast<int16_t>(date.day);
    st.set_month[0] = static_cast<int16_t>(date.month);
    st.set_year[0] = static_cast<int16_t>(date.year);
    julian_day_from_ut(st, 0);
}

// The aspects of slot 0 with their orbs and whether they apply; point 11 is
// the ascendant, as compute_aspects has it.
void write_aspects(JsonWriter& w, const ChartState& st, const std::array<double, 12>& motion) {
    double lon[12];
    for (int b = 0; b < 11; ++b) lon[b] = st.body_lon[b][0];
    // Cusps are stored in radians and body longitudes in degrees, so this one point is converted
    // before the orbs are taken.
    lon[11] = st.house_cusp[1][0] * astro::DEG_PER_RAD;
    w.begin_array();
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
            // Kind 0 means that the pair has no aspect. Both orders of a pair are visited, so an
            // aspect appears once for each order in which the table holds it.
            const int kind = st.aspect_kind[a][b];
            if (kind == 0) continue;
            w.begin_object();
            w.integer("i", a);
            w.integer("j", b);
            w.integer("kind", kind);
            w.integer("class", st.aspect_class[a][b]);
            w.number("orb", aspect_orb(lon[a], lon[b], kind));
            w.boolean("applying", aspect_applying(lon[a], lon[b], motion[a], motion[b], kind));
            w.end_object();
        }
    w.end_array();
}

// Daily motions of the aspect points: the ephemeris's for the bodies, and for
// the ascendant its place a little before and after on the turning sphere.
void aspect_motions(BatchChart& c) {
    // Needs a computed chart: t_cent for the bodies, and ramc, obliquity and geo_lat for the
    // ascendant.
    ChartState& st = c.st;
    double motion[astro::BODY_COUNT];
    // The array has room for BODY_COUNT motions, though the loop after it copies just the first
    // 11; place 11 of c.motion belongs to the ascendant.
    ephemeris_of(st.ephemeris).daily_motions(st.t_cent, motion);
    for (int b = 0; b < 11; ++b) c.motion[b] = motion[b];
    // The half step in time becomes an angle of the meridian. Obliquity and latitude stay fixed
    // over the step, so the difference shows the turning of the sky alone.
    const double step = astro::MOTION_HALF_STEP_DAYS * SIDEREAL_RADIANS_PER_DAY;
    const double before = astro::compute_houses(st.ramc - step, st.obliquity, st.geo_lat, astro::EQUAL).asc;
    const double after = astro::compute_houses(st.ramc + step, st.obliquity, st.geo_lat, astro::EQUAL).asc;
    double d = astro::to_degrees(after - before);
    // Takes the short way round the circle when the ascendant crosses 0 degrees: from 359.9 to 0.1
    // the difference is -359.8, which becomes 0.2.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    // The two places lie two half steps apart, so dividing by that span gives degrees per day, the
    // same unit as the motions of the bodies.
    c.motion[11] = d / (2 * astro::MOTION_HALF_STEP_DAYS);
}

// Writes members into an object that the caller has opened and will close. Angles held in radians
// pass through longitude_deg or to_degrees on the way; body longitudes and latitudes are already
// degrees and go out as they are.
void write_chart(JsonWriter& w, const BatchChart& chart) {
    const ChartState& st = chart.st;
    const int s = 0;
    w.number("jd", st.jd);
    w.number("jd0", st.jd0);
    w.number("ut_hours", st.ut_hours);
    w.number("t_cent", st.t_cent);
    // Indexed by data set, while the positions below are indexed by slot; for a batch chart both
    // are 0.
    w.number("delta_t", st.delta_t[st.data_set]);
    w.number("obliquity", astro::to_degrees(st.obliquity));
    w.number("ramc", longitude_deg(st.ramc));
    w.number("sidereal_hours", st.sidereal_hours[s]);
    w.integer("house_system", st.house_system);
    w.text("house_system_name", json_text(st.house_system_name));
    // The system that gave the angles, as houses reports it. It stands beside the system asked for
    // because the two can differ.
    w.integer("house_system_used", chart.house_system_used);
    w.key("bodies");
    w.begin_array();
    for (int b = 0; b < BODIES; ++b) {
        w.begin_object();
        w.integer("index", b);
        w.text("key", BODY_KEYS[b]);
        w.text("name", json_text(st.body_name[b]));
        w.number("lon", st.body_lon[b][s]);
        w.number("lat", double(st.body_lat[b][s]));
        w.boolean("retro", st.body_retro[b][s] == "R");
        w.end_object();
    }
    w.end_array();
    w.key("cusps");
    w.begin_array();
    // Cusps count from 1, so cusp 1 is the first element of the JSON array and index 0 is not
    // written.
    for (int k = 1; k <= 12; ++k) w.number(longitude_deg(st.house_cusp[k][s]));
    w.end_array();
    w.number("asc", chart.asc);
    w.number("mc", chart.mc);
    w.number("vertex", longitude_deg(st.vertex[s]));
    w.number("east_point", longitude_deg(st.east_point[s]));
    w.key("aspects");
    write_aspects(w, st, chart.motion);
    w.key("dyn_signs");
    w.begin_array();
    for (int k = 0; k < 8; ++k) w.integer(st.dyn_signs[k][s]);
    w.end_array();
    w.key("dyn_houses");
    w.begin_array();
    for (int k = 0; k < 8; ++k) w.integer(st.dyn_houses[k][s]);
    w.end_array();
}

// The options of the birth moment and place, shared by chart and transits.
void add_birth_options(CLI::App& app, ChartOptions& o) {
    // The values stay text so that the sexagesimal forms reach their reader as typed. Most are
    // optionals, which lets compute_batch_chart tell an option left out from one given and refuse
    // wrong combinations.
    app.add_option("--date", o.date, "date DD.MM.sYYYY, e.g. \"12.04. 1992\"");
    app.add_option("--time", o.time, "clock time hh.mmss, e.g. 14.3000");
    app.add_option("--summer", o.summer, "summer time j|n (default n)");
    app.add_option("--zone", o.zone, "hours added to clock time to get UT, +-hh.mmss");
    app.add_option("--lat", o.lat, "latitude +-gg.mmss, north positive");
    app.add_option("--lon", o.lon, "longitude +-ggg.mmss, east negative");
    app.add_option("--houses", o.houses, "house system 1-9 (default 1)");
    app.add_option("--jd", o.jd, "Julian day, universal time, instead of date, time, summer and zone");
    app.add_option("--place", o.place,
                   "a place of the atlas (the first that orbimeter atlas find gives) "
                   "instead of zone, summer, lat and lon; --date and --time its clock");
    app.add_option("--ephemeris", o.ephemeris,
                   "classic (default) or precise; ORBIMETER_EPHEMERIS says the same when not given");
}

int chart_command(std::span<const std::string> args, std::ostream& out) {
    CLI::App app{"One chart as JSON: the full computation, then the aspects of the chart.",
                 "orbimeter chart"};
    ChartOptions o;
    add_birth_options(app, o);
    // The 1 passes over args[0], the command's own word. A false return ends the command with
    // status 0 before anything is computed.
    if (!parse_command_options(app, args, 1, out)) return 0;
    BatchChart chart;
    compute_batch_chart(o, chart);
    out << batch_chart_text(chart, 2) << '\n';
    return 0;
}

// Defined in a later unnamed namespace block; within one source file these blocks are the same
// namespace, so this declares that very function.
int houses_command(std::span<const std::string> args, std::ostream& out);

}  // namespace

namespace {

// The options with --place turned into the zone, summer time and coordinates
// of the first place the atlas gives, at the clock time of --date and --time.
ChartOptions options_of_place(const ChartOptions& o, BatchChart& chart) {
    // The place itself answers for these options, so giving both is refused and neither silently
    // wins. A Julian day is refused too, because the zone is looked up by local clock time. The
    // house system and the ephemeris may still be chosen.
    for (const auto& [key, given] :
         {std::pair{"zone", o.zone}, {"summer", o.summer}, {"lat", o.lat}, {"lon", o.lon}, {"jd", o.jd}})
        if (given) bad(named(o, key), "cannot be combined with " + named(o, "place"));
    if (!o.date) bad(named(o, "date"), "missing (the clock time at the place)");
    if (!o.time) bad(named(o, "time"), "missing");
    atlas::ClockTime clock;
    PlaceAtMoment found;
    std::string error;
    if (!read_clock_time(*o.date, *o.time, clock, error, named(o, "date"), named(o, "time")))
        throw BadInput{error};
    if (!place_at_moment(o.place, clock, found, error)) bad(named(o, "place"), error);
    ChartOptions placed = o;
    // Must be cleared, since compute_batch_chart calls itself with the result and would otherwise
    // look the place up again without end.
    placed.place.clear();
    // The findings are put into the same text forms a user would type, so they go through the same
    // reading and range checks as typed options.
    placed.zone = atlas::form_zone_text(found.zone);
    placed.summer = atlas::form_summer(found.zone);
    placed.lat = atlas::form_latitude(found.match.place.lat);
    placed.lon = atlas::form_longitude(found.match.place.lon);
    // Kept in the chart because the options returned no longer name a place; write_batch_chart
    // uses it to add the place and its zone.
    chart.place = found;
    return placed;
}

}  // namespace

// Checks the options, sets up the state, computes the positions and houses, and then derives what
// depends on them: aspects, motions and angles. It throws BadInput at the first fault found, and
// the chart may then be partly filled and should not be written.
void compute_batch_chart(const ChartOptions& o, BatchChart& chart) {
    if (!o.place.empty()) {
        const ChartOptions placed = options_of_place(o, chart);
        compute_batch_chart(placed, chart);
        return;
    }
    ChartState& st = chart.st;
    const EphemerisChoice choice = choose_ephemeris(o.ephemeris, named(o, "ephemeris"));
    if (!choice.error.empty()) throw BadInput{choice.error};

    if (o.jd) {
        // A Julian day fixes the moment by itself, so a clock option beside it is an error and is
        // not quietly ignored.
        for (const auto& [key, given] :
             {std::pair{"date", o.date}, {"time", o.time}, {"zone", o.zone}, {"summer", o.summer}})
            if (given) bad(named(o, key), "cannot be combined with " + named(o, "jd"));
    } else {
        if (!o.date) bad(named(o, "date"), "missing (or give " + named(o, "jd") + ")");
        if (!o.time) bad(named(o, "time"), "missing");
        if (!o.zone) bad(named(o, "zone"), "missing");
    }
    if (!o.lat) bad(named(o, "lat"), "missing");
    if (!o.lon) bad(named(o, "lon"), "missing");
    const std::string summer = o.summer.value_or("n");
    if (summer != "j" && summer != "n") bad(named(o, "summer"), quoted_data(summer) + " is not j or n");
    const int system = read_system(named(o, "houses"), o.houses);

    load_name_tables(st);
    reference_configuration(st, system);
    st.eph_mode = "n";
    // The kind chosen here decides which ephemeris ephemeris_of returns further down, so it is set
    // before any computing.
    st.ephemeris = choice.kind;
    fill_data_set(st, o);
    if (o.jd) {
        // The moment is already universal time, so the steps are run one by one without a clock
        // time to convert. The moment comes first, because compute_bodies is given t_cent.
        st.data_set = 0;
        st.slot = 0;
        moment_from_jd(st, named(o, "jd"), *o.jd);
        compute_bodies(st, 0, st.t_cent);
        compute_sidereal_and_houses(st, 0);
        dynamic_calculation(st, 0);
    } else {
        compute_chart(st, 0, 0);
    }
    const Ephemeris& eph = ephemeris_of(st.ephemeris);
    // The range is judged after the computation, by what the ephemeris reports of its source.
    // Throwing here keeps positions from outside the range out of the output.
    if (eph.source() == EphemerisSource::OutOfRange)
        throw BadInput{named(o, o.jd ? "jd" : "date") + ": the moment lies outside the range; " +
                       precise_range_text()};
    clear_aspects(st);
    compute_aspects(st, 0);
    aspect_motions(chart);
    // The angles themselves: in some systems cusps 1 and 10 are not the AC and MC.
    const astro::Houses angles =
        ephemeris_of(st.ephemeris).houses(st.ramc, st.obliquity, st.geo_lat, st.house_system);
    chart.asc = longitude_deg(angles.asc);
    chart.mc = longitude_deg(angles.mc);
    // Taken from the result and not from the request, so a change of system inside houses shows in
    // the output.
    chart.house_system_used = angles.system;
}

void write_batch_chart(JsonWriter& w, const BatchChart& chart) {
    const ChartState& st = chart.st;
    write_chart(w, chart);
    // Every chart says where its positions came from; the figures of the
    // classic theory are the ones they have always been.
    w.text("ephemeris", ephemeris_kind_name(st.ephemeris));
    // The source is read from the ephemeris object and not from the chart, so the chart should be
    // written before that object is used for another moment.
    if (st.ephemeris == EphemerisKind::Precise)
        w.text("ephemeris_source", source_text(ephemeris_of(st.ephemeris)));
    if (chart.place) {
        w.key("place");
        write_atlas_place(w, chart.place->match);
        w.key("zone");
        write_atlas_zone(w, chart.place->zone);
    }
    if (st.outside_years[0])
        w.text("ephemeris_warning",
               "the classic theory holds the Sun and Moon within 1' and the planets within 5' "
               "in the years " +
                   classic_years_text() +
                   " only; this moment lies outside them (more precise: --ephemeris precise)");
    // A date the calendar does not have is charted for the day it runs on to
    // (a moment given as a Julian day has a date that exists).
    if (!astro::date_exists(st.set_day[0], st.set_month[0], st.set_year[0])) {
        // The state keeps the date as it was entered, and the day really charted is worked out
        // again for the message: 31.04. runs on to 01.05. of the same year.
        const astro::CalendarDate d = astro::charted_date(st.set_day[0], st.set_month[0], st.set_year[0]);
        w.text("date_warning", date_text(st.set_day[0], st.set_month[0], st.set_year[0]) +
                                   " is not a day of the calendar in force: charted for " +
                                   date_text(d.day, d.month, d.year));
    }
}

std::string batch_chart_text(const BatchChart& chart, int indent) {
    std::string text;
    // A first guess at the size that saves regrowing the string; a negative indent gets the
    // smaller one. Longer texts still fit, as the string grows.
    text.reserve(indent < 0 ? 4096 : 8192);
    JsonWriter w(text, indent);
    w.begin_object();
    write_batch_chart(w, chart);
    w.end_object();
    return text;
}

namespace {

// Reads plain decimal degrees, unlike the chart command: a latitude of 52.5 is 52 degrees 30
// minutes here, but 52 degrees 50 minutes there.
int houses_command(std::span<const std::string> args, std::ostream& out) {
    CLI::App app{"House cusps and angles as JSON, from decimal degrees.", "orbimeter houses"};
    std::optional<std::string> ramc, obliquity, lat;
    std::string system_text = "1";
    app.add_option("--ramc", ramc, "right ascension of the meridian, degrees");
    app.add_option("--obliquity", obliquity, "obliquity of the ecliptic, degrees");
    app.add_option("--lat", lat, "geographic latitude, degrees, north positive");
    app.add_option("--system", system_text, "house system 1-9 (default 1)");
    if (!parse_command_options(app, args, 1, out)) return 0;
    if (!ramc) bad("--ramc", "missing");
    if (!obliquity) bad("--obliquity", "missing");
    if (!lat) bad("--lat", "missing");
    // The range is wide because whole turns are removed before the computation: 725 is the same
    // meridian as 5, and -10 the same as 350.
    const double r = read_degrees("--ramc", *ramc, -1e6, 1e6);
    // Stops short of 90 degrees, where the tangent of the obliquity has no finite value.
    const double e = read_degrees("--obliquity", *obliquity, 0, 89.999);
    const double phi = read_degrees("--lat", *lat, -90, 90);
    const int system = read_system("--system", system_text);

    const astro::Houses h = astro::compute_houses(astro::to_radians(astro::reduce_360(r)),
                                                  astro::to_radians(e), astro::to_radians(phi), system);
    // The ordered JSON type keeps members in the order of insertion, so the order of these
    // statements is the order of the output.
    Json j;
    j["house_system"] = system;
    // This is the name of the system used, not of the one asked for. It goes through CP866 because
    // json_text expects that encoding and turns it back into UTF-8.
    j["house_system_name"] = json_text(to_cp866(astro::house_system_name(h.system)));
    j["house_system_used"] = h.system;
    Json cusps = Json::array();
    for (double c : h.cusp) cusps.push_back(longitude_deg(c));
    j["cusps"] = cusps;
    j["mc"] = longitude_deg(h.mc);
    j["asc"] = longitude_deg(h.asc);
    j["vertex"] = longitude_deg(h.vertex);
    j["east_point"] = longitude_deg(h.east_point);
    out << j.dump(2) << '\n';
    return 0;
}

// A date of --from or --to: 0 h on the radix's clock (its zone), universal
// time. A date the calendar lacks runs on to the day it names, and `warnings`
// says which day that is.
double period_day(std::string_view option, std::string_view text, const ChartState& st,
                  std::vector<std::string>& warnings) {
    const std::string t = read_date(option, text);
    const int day = int(to_number(t.substr(0, 2))), month = int(to_number(t.substr(3, 2)));
    const int year = int(to_number(t.substr(6, 5)));
    if (!astro::date_exists(day, month, year)) {
        const astro::CalendarDate d = astro::charted_date(day, month, year);
        warnings.push_back(std::string(option) + ": " + date_text(day, month, year) +
                           " is not a day of the calendar in force: " + date_text(d.day, d.month, d.year) +
                           " is used");
    }
    // The zone is what is added to clock time to get universal time. With a zone of -1 hour the
    // day therefore begins 1/24 earlier, at 23 h universal time of the day before. Summer time
    // does not enter.
    return astro::day_number(day, month, year) + astro::sexa_to_dec(st.set_zone[0]) / 24;
}

// Julian day of 0 h of today's date (the system date, or ORBIMETER_TODAY).
double calendar_today() {
    const std::string d = system_date();  // "MM-DD-YYYY"
    // A date too short to cut up falls back to 1 January 2000, which also keeps the substr calls
    // below within the text.
    if (d.size() < 10) return astro::day_number(1, 1, 2000);
    return astro::day_number(int(to_number(d.substr(3, 2))), int(to_number(d.substr(0, 2))),
                             int(to_number(d.substr(6, 4))));
}

// --aspects K,K,...: the kinds 1-7.
std::array<bool, 8> read_kinds(std::string_view text) {
    std::array<bool, 8> kinds{};
    size_t start = 0;
    // The test includes the end of the text so that an empty last item is seen: "1,4," and an
    // empty list are refused. For "1,4" the items start at 0 and 2, and the next start, 4, ends
    // the loop.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::optional<double> v = read_decimal(item);
        if (!v || *v != std::floor(*v) || *v < 1 || *v > 7)
            bad("--aspects", quoted_data(item) + " is not an aspect kind 1-7");
        // Indexed by the kind itself, so place 0 stays false. A kind named twice is simply set
        // again.
        kinds[size_t(*v)] = true;
        start = comma + 1;
    }
    return kinds;
}

int transits_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The exact aspects of the moving bodies (or, with --progressed, of the\n"
        "progressed bodies) to the radix over a period, as a JSON array sorted by moment,\n"
        "an iCalendar file or a picture of the period.",
        "orbimeter transits"};
    ChartOptions o;
    add_birth_options(app, o);
    std::optional<std::string> from, to, aspects;
    bool moon = false, progressed = false;
    app.add_option("--from", from, "first day DD.MM.sYYYY (default: today)");
    app.add_option("--to", to, "day after the last DD.MM.sYYYY (default: the same date a year after --from)");
    app.add_flag("--moon", moon, "the transiting Moon as well (hundreds of events a year)");
    app.add_option("--aspects", aspects,
                   "the kinds, e.g. 1,4,5,7 (default all seven: 1 conjunction, "
                   "2 semi-sextile, 3 sextile, 4 square, 5 trine, 6 quincunx, 7 opposition)");
    app.add_flag("--progressed", progressed,
                 "secondary progressions (a day for a year) instead of transits; the Moon is always in");
    std::string format = "json";
    bool sky = false;
    app.add_option("--format", format,
                   "json (default), ics (an iCalendar file for calendar programs), svg "
                   "(a picture: a row per body and point, the orb windows as bars, on one sheet) or pdf "
                   "(the picture on A4 pages, a year at most across each)");
    app.add_flag("--sky", sky, "svg, pdf: the sky's sign ingresses, stations and lunations along the bottom");
    // Zero stands for no number given and leaves the choice to the calendar code; the option
    // itself accepts 1 and up.
    int threads = 0;
    std::optional<std::string> threads_text;
    app.add_option("--threads", threads_text,
                   "threads the period is worked on, 1-256 (default: one per core it may use, fewer for a "
                   "short period)")
        ->type_name("N");
    if (!parse_command_options(app, args, 1, out)) return 0;
    if (threads_text) {
        const std::optional<int> count = option_number(*threads_text, 1, CALENDAR_MAX_THREADS);
        if (!count)
            bad("--threads", quoted_data(*threads_text) + " is not a number of threads 1-" +
                                 std::to_string(CALENDAR_MAX_THREADS));
        threads = *count;
    }
    if (format != "json" && format != "ics" && format != "svg" && format != "pdf")
        bad("--format", quoted_data(format) + " is not json, ics, svg or pdf");
    const bool picture = format == "svg" || format == "pdf";
    if (sky && !picture) bad("--sky", "draws the sky into the picture: it needs --format svg or pdf");
    BatchChart chart;
    compute_batch_chart(o, chart);
    const ChartState& st = chart.st;

    CalendarRequest r;
    const double zone = astro::sexa_to_dec(st.set_zone[0]);
    std::vector<std::string> warnings;
    // Takes the zone in its hh.mmss form, not the decimal hours in `zone`: read_period converts it
    // itself, and a second conversion would read 5.5 hours as 5 hours 50 minutes.
    const PeriodBounds period = read_period(from, to, st.set_zone[0], warnings);
    r.from_jd = period.from_jd;
    r.to_jd = period.to_jd;
    if (aspects) r.kinds = read_kinds(*aspects);
    r.moon = moon;
    r.birth_jd = st.jd;
    if (progressed) {
        r.sky = CalendarSky::Progressions;
        // Formed just as period_day forms the day of --from, so the birth date given there yields
        // the same number and the two can be compared.
        const double birth_day =
            astro::day_number(st.set_day[0], st.set_month[0], st.set_year[0]) + zone / 24;
        if (!progressions_from_birth(r, birth_day)) bad("--from", "progressions begin at birth");
    }

    Ephemeris& eph = ephemeris_of(st.ephemeris);
    check_period_covered(eph, r.from_jd, r.to_jd);
    const bool period_outside = calendar_outside_classic_years(st.ephemeris, r);
    if (period_outside || st.outside_years[0])
        warnings.push_back(classic_period_warning(period_outside, st.outside_years[0] != 0));
    // Warnings go to the error stream, so the output holds nothing but the document asked for.
    for (const std::string& w : warnings) err << "orbimeter transits: warning: " << w << '\n';

    if (format == "ics") {
        write_transits_ics(out, err, eph, st, r, threads);
        return 0;
    }
    if (picture) {
        std::string error;
        // A picture that cannot be made is reported through `error` and ends with status 1 here,
        // not by an exception to run_batch.
        if (write_transits_picture(out, eph, st, r, threads, sky, format == "pdf", error)) return 0;
        err << "orbimeter transits: " << error << '\n';
        return 1;
    }
    // Written as the period is worked through.
    std::array<std::string, 7> abbrev;
    // Converted once before the search, so that the text conversion is not repeated for each
    // event.
    for (size_t k = 0; k < abbrev.size(); ++k) abbrev[k] = json_text(st.aspect_abbrev[k]);
    TransitJsonWriter writer(out, abbrev, st.set_zone[0]);
    // The search hands events to the writer through the callback, which holds the writer by
    // reference; finish has to wait until the search has returned.
    transit_calendar(eph, radix_points(st), st.orb_table, r, threads,
                     [&](const CalendarEvent& e) { writer.event(e); });
    writer.finish();
    return 0;
}

}  // namespace

// The message line and status 1 cover parse errors, bad input and an unknown or absent command
// word. Exceptions of other types pass through to the caller.
int run_batch(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    try {
        if (command == "chart") return chart_command(args, out);
        if (command == "houses") return houses_command(args, out);
        if (command == "transits") return transits_command(args, out, err);
        err << "orbimeter: unknown batch command " << quoted_data(command) << "\n";
        return 1;
    } catch (const CLI::ParseError& e) {
        err << "orbimeter " << command << ": " << parse_error_text(e) << '\n';
        return 1;
    } catch (const BadInput& e) {
        err << "orbimeter " << command << ": " << e.message << '\n';
        return 1;
    }
}

int run_batch_command(int argc, char** argv) {
    return run_batch(command_words(argc, argv), std::cout, std::cerr);
}

// For callers that have a zone but no chart. period_day reads nothing of the state except
// set_zone[0], so the rest of this temporary one does not matter.
double read_period_day(std::string_view option, std::string_view text, double zone_hms,
                       std::vector<std::string>& warnings) {
    ChartState st;
    st.set_zone[0] = zone_hms;
    return period_day(option, text, st, warnings);
}

// The result keeps the hh.mmss form that read_period and read_period_day expect; it is not decimal
// hours.
double read_zone(std::string_view option, std::string_view text) {
    return read_sexagesimal(option, text, 24, "+hh.mmss");
}

std::array<bool, 8> read_aspect_kinds(std::string_view text) { return read_kinds(text); }

// To be called when at least one of the two is true, as transits_command does: with neither set,
// the text would still blame the birth moment.
std::string classic_period_warning(bool period_outside, bool radix_outside) {
    const std::string what = period_outside && radix_outside ? "the period and the birth moment lie"
                             : period_outside                ? "the period lies"
                                                             : "the birth moment lies";
    return "the classic theory holds the Sun and Moon within 1' and the planets within 5' in the years " +
           classic_years_text() + " only; " + what +
           " outside them and the moments may be hours off (more precise: --ephemeris precise)";
}

PeriodBounds read_period(const std::optional<std::string>& from, const std::optional<std::string>& to,
                         double zone_hms, std::vector<std::string>& warnings) {
    const double zone = astro::sexa_to_dec(zone_hms);
    PeriodBounds p;
    p.from_jd = from ? read_period_day("--from", *from, zone_hms, warnings) : calendar_today() + zone / 24;
    if (to) {
        p.to_jd = read_period_day("--to", *to, zone_hms, warnings);
    } else {
        // Taking the zone off again returns to 0 h of the local date, and the half day added moves
        // to noon, so a rounding error cannot tip the date into the day before. From 12.04. 1992
        // the period then runs to 12.04. 1993.
        const astro::CalendarDate d = astro::julian_day_to_date(p.from_jd - zone / 24 + 0.5);
        p.to_jd = astro::day_number(d.day, d.month, d.year + 1) + zone / 24;
    }
    // Written as a negated comparison so that NaN is refused too. Equal days are refused because
    // --to is the day after the last.
    if (!(p.to_jd > p.from_jd)) bad("--to", "the period must end after it begins");
    if (p.to_jd - p.from_jd > CALENDAR_MAX_DAYS) bad("--to", "the period is longer than a hundred years");
    return p;
}

// Tests the two ends only, which relies on the ephemeris covering its range without gaps. The
// Sun's position is computed for its side effect: source() then tells whether that moment was
// covered.
void check_period_covered(Ephemeris& eph, double from_jd, double to_jd) {
    for (double jd : {from_jd, to_jd}) {
        eph.body_position(ephemeris_time_of(eph, jd), astro::B_SUN);
        if (eph.source() == EphemerisSource::OutOfRange)
            bad(jd == from_jd ? "--from" : "--to",
                "the period lies outside the range; " + precise_range_text());
    }
}

}  // namespace orbi
