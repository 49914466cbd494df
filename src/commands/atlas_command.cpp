/*
 * Answers place and time zone queries from the command line and prints the results as JSON.
 * run_atlas picks the subcommand by the second word; the subcommand parses its options, checks
 * them, asks the atlas and builds the whole JSON text in a string before any of it is printed.
 * Failures go to the error stream with status 1, and option errors travel as exceptions up to
 * run_atlas. The clock reader, the place lookup and the JSON writers have no tie to the command's
 * streams, so other code can call them too.
 */
#include "commands/atlas_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>

#include "commands/batch.h"
#include "commands/command_line.h"
#include "platform/quoted_text.h"

namespace orbi {

namespace {

// Empty text is refused, so a missing field fails the shape checks that rely on this. Signs and
// spaces are refused as well, which from_chars alone would not do for a minus.
bool digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The result of from_chars is not looked at: text without a leading number gives 0. Callers
// therefore have to check the shape with digits() themselves.
int number(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The atlas's default number of places.
constexpr int DEFAULT_LIMIT = 20, MOST_PLACES = 100000;

int find_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The places of the atlas (GeoNames, every place of at least 1000 inhabitants)\n"
        "whose name is TEXT or begins with it: Cyrillic or Latin, any case, \"ё\" as \"е\";\n"
        "whole names first, then by population. A JSON array.",
        "orbimeter atlas find"};
    std::string text;
    // Kept as text so that the range check below can quote exactly what was typed.
    std::string limit_text = std::to_string(DEFAULT_LIMIT);
    std::string country;
    app.add_option("TEXT", text, "the name or its beginning")->required();
    app.add_option("--limit", limit_text, "at most N places, 1-100000 (default 20)")->type_name("N");
    app.add_option("--country", country, "only places of the country CC (ISO 3166 two letters, e.g. RU)");
    if (!parse_command_options(app, args, 2, out)) return 0;
    const std::optional<int> limit = option_number(limit_text, 1, MOST_PLACES);
    if (!limit) {
        err << "orbimeter atlas find: --limit: " << quoted_data(limit_text) << " is not a number of places 1-"
            << MOST_PLACES << '\n';
        return 1;
    }
    std::string error;
    const atlas::Atlas* a = atlas::program_atlas(error);
    if (!a) {
        err << "orbimeter atlas find: " << error << '\n';
        return 1;
    }
    // The limit is already known to be 1-100000 here, so the cast to an unsigned size cannot wrap.
    const std::vector<atlas::Match> found = a->find(text, std::size_t(*limit), country);
    // No match counts as a failure: status 1 and nothing on the output stream, not an empty array.
    if (found.empty()) {
        err << "orbimeter atlas find: no place named " << quoted_data(text) << " in the atlas"
            << (country.empty() ? "" : " (country " + quoted_data(country) + ")") << '\n';
        return 1;
    }
    std::string json;
    JsonWriter w(json, 2);
    w.begin_array();
    for (const atlas::Match& m : found) write_atlas_place(w, m);
    w.end_array();
    out << json << '\n';
    return 0;
}

int zone_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The time zone in force at a local clock time, from the system's time zone\n"
        "database, as JSON; form_zone and form_summer are what the data-entry form holds\n"
        "for it (UT = clock + zone - 1 h when summer is \"j\").",
        "orbimeter atlas zone"};
    std::string tz, date, time;
    app.add_option("--tz", tz, "zone name of the database, e.g. Europe/Moscow")->required();
    app.add_option("--date", date, "date DD.MM.sYYYY, e.g. \"12.04. 1992\"")->required();
    app.add_option("--time", time, "clock time hh.mmss, e.g. 14.3000")->required();
    if (!parse_command_options(app, args, 2, out)) return 0;
    atlas::ClockTime clock;
    std::string error;
    atlas::ZoneAt zone;
    // The order matters: the zone is looked up only once the clock has been read in full.
    // Whichever step fails leaves its reason in the same error string.
    if (!read_clock_time(date, time, clock, error) || !atlas::zone_at(tz, clock, zone, error)) {
        err << "orbimeter atlas zone: " << error << '\n';
        return 1;
    }
    std::string json;
    JsonWriter w(json, 2);
    write_atlas_zone(w, zone);
    out << json << '\n';
    return 0;
}

}  // namespace

// The fields of clock are filled in before their ranges are checked, so its contents count only
// when the result is true. date_name and time_name open the error messages, so that a caller can
// name its own options there.
bool read_clock_time(std::string_view date, std::string_view time, atlas::ClockTime& clock,
                     std::string& error, std::string_view date_name, std::string_view time_name) {
    std::string d(date);
    // Ten characters means the sign column was left out: "12.04.1992" becomes "12.04. 1992", and
    // the fixed positions below then hold for both spellings.
    if (d.size() == 10) d.insert(6, " ");
    // The length is tested first; the indexing and the substrings after it depend on there being
    // 11 characters.
    const bool date_shape = d.size() == 11 && digits(d.substr(0, 2)) && d[2] == '.' &&
                            digits(d.substr(3, 2)) && d[5] == '.' &&
                            (d[6] == ' ' || d[6] == '+' || d[6] == '-') && digits(d.substr(7, 4));
    if (!date_shape) {
        error = std::string(date_name) + ": " + quoted_data(date) + " is not a date of the form DD.MM.sYYYY";
        return false;
    }
    clock.day = number(d.substr(0, 2));
    clock.month = number(d.substr(3, 2));
    // Only a minus changes the year's sign; a space and a plus both leave it positive.
    clock.year = number(d.substr(7, 4)) * (d[6] == '-' ? -1 : 1);
    if (clock.day < 1 || clock.day > 31 || clock.month < 1 || clock.month > 12) {
        error = std::string(date_name) + ": " + quoted_data(date) + " has no such day or month";
        return false;
    }
    // hh, hh.mm or hh.mmss
    const std::size_t point = time.find('.');
    // Without a point the position is npos and the whole text is taken as hours.
    const std::string_view hours = time.substr(0, point);
    std::string rest(point == std::string_view::npos ? "" : time.substr(point + 1));
    // Judged before the padding below, which would hide a part that is too long. An empty part
    // after the point is accepted, so "14." reads as 14:00:00.
    const bool time_shape =
        digits(hours) && hours.size() <= 2 && rest.size() <= 4 && (rest.empty() || digits(rest));
    // Missing digits are filled from the right: "14.3" gives "3000", that is 30 minutes and 0
    // seconds, not 3 minutes.
    rest.resize(4, '0');
    // An hour of 99 stands for a malformed time and fails the range check too.
    clock.hour = time_shape ? number(hours) : 99;
    clock.minute = number(rest.substr(0, 2));
    clock.second = number(rest.substr(2, 2));
    if (!time_shape || clock.hour > 23 || clock.minute > 59 || clock.second > 59) {
        error = std::string(time_name) + ": " + quoted_data(time) + " is not a clock time 00.0000-23.5959";
        return false;
    }
    return true;
}

// Takes the first match alone, so an ambiguous name is settled by the order find returns.
// found.match is set before the zone lookup and may be filled even when the result is false.
bool place_at_moment(std::string_view text, const atlas::ClockTime& clock, PlaceAtMoment& found,
                     std::string& error) {
    const atlas::Atlas* a = atlas::program_atlas(error);
    if (!a) return false;
    const std::vector<atlas::Match> matches = a->find(text, 1);
    if (matches.empty()) {
        error = "no place named " + quoted_data(text) + " in the atlas";
        return false;
    }
    found.match = matches.front();
    return atlas::place_zone_at(found.match.place, clock, found.zone, error);
}

// Coordinates are written twice: as plain numbers for programs and in the notation of the
// data-entry form.
void write_atlas_place(JsonWriter& w, const atlas::Match& m) {
    const atlas::Place& p = m.place;
    w.begin_object();
    w.integer("id", p.id);
    w.text("name", p.name);
    w.text("matched", m.matched);
    w.text("country", p.country);
    w.text("region", p.region);
    w.integer("population", p.population);
    w.number("lat", p.lat);
    w.number("lon", p.lon);
    w.text("form_lat", atlas::form_latitude(p.lat));
    w.text("form_lon", atlas::form_longitude(p.lon));
    w.text("tz", p.zone);
    w.end_object();
}

void write_atlas_zone(JsonWriter& w, const atlas::ZoneAt& z) {
    w.begin_object();
    w.text("tz", z.tz);
    w.number("utc_offset", atlas::utc_offset_hours(z));
    w.boolean("dst", z.dst);
    w.text("abbrev", z.abbrev);
    w.text("form_zone", atlas::form_zone_text(z));
    w.text("form_summer", atlas::form_summer(z));
    w.boolean("gap", z.gap);
    w.boolean("ambiguous", z.ambiguous);
    w.boolean("lmt", z.lmt);
    w.end_object();
}

int run_atlas(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // The subcommand is the second word; with fewer words it stays empty and is handled as a
    // request for usage.
    const std::string command = args.size() >= 2 ? args[1] : "";
    try {
        if (command == "find") return find_command(args, out, err);
        if (command == "zone") return zone_command(args, out, err);
        // The same usage text serves two cases: asked for, it goes to the output with status 0;
        // with no subcommand given, it goes to the error stream with status 1.
        if (command == "--help" || command == "-h" || command.empty()) {
            (command.empty() ? err : out)
                << "orbimeter atlas find TEXT [--limit N] [--country CC]\n"
                   "orbimeter atlas zone --tz NAME --date DD.MM.sYYYY --time hh.mmss\n"
                   "(orbimeter atlas find --help, orbimeter atlas zone --help)\n";
            return command.empty() ? 1 : 0;
        }
        err << "orbimeter atlas: unknown command " << quoted_data(command) << " (find or zone)\n";
        return 1;
    } catch (const CLI::ParseError& e) {
        // Both subcommands let their option errors through to this point, so the message has to
        // name the subcommand itself.
        err << "orbimeter atlas " << command << ": " << parse_error_text(e) << '\n';
        return 1;
    }
}

// Binds the command to the process's own streams; run_atlas takes them as parameters and can write
// elsewhere.
int run_atlas_command(int argc, char** argv) {
    return run_atlas(command_words(argc, argv), std::cout, std::cerr);
}

}  // namespace orbi
