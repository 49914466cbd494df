/*
 * Reads the options of one command, runs sky_calendar over the requested period and writes each
 * event as the search hands it over. JSON events pass through write_json_event into a string that
 * is sent out and emptied after each one; calendar events are built by ics_event and given to an
 * IcsWriter. Bad options and a failed output stream both travel as ChartInputError to the end of
 * run_sky, which prints the message and returns 1. Options are checked and their warnings printed
 * before the first event is written.
 */
#include "commands/sky_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "chart/sky_calendar.h"
#include "chart/transit_calendar.h"
#include "commands/batch.h"
#include "commands/command_line.h"
#include "commands/ics_calendar.h"
#include "platform/cp866.h"
#include "platform/json_writer.h"
#include "platform/quoted_text.h"
#include "state/name_tables.h"

namespace orbi {

namespace {

[[noreturn]] void bad(std::string_view option, std::string_view what) {
    throw ChartInputError{std::string(option) + ": " + std::string(what)};
}

// The enum's value is the index, so KEYS must stay in the order of SkyEventType, and a new type
// without a word here would read past the table. The words also go into the UIDs, so changing one
// changes the UIDs of later exports.
const char* type_key(SkyEventType t) {
    static constexpr const char* KEYS[] = {"ingress", "station", "phase", "eclipse", "aspect"};
    return KEYS[int(t)];
}

void write_json_event(JsonWriter& w, const ChartState& st, const SkyEvent& e, double zone_hms) {
    w.begin_object();
    w.text("type", type_key(e.type));
    switch (e.type) {
        case SkyEventType::Ingress:
            w.text("body", BODY_KEYS[e.body]);
            w.integer("sign", e.sign);
            w.boolean("retro", e.retro);
            w.integer("pass", e.pass);
            break;
        case SkyEventType::Station:
            w.text("body", BODY_KEYS[e.body]);
            w.text("direction", e.retrograde ? "retrograde" : "direct");
            w.number("lon", e.lon);
            break;
        case SkyEventType::Phase:
            w.text("phase", phase_key(e.phase));
            w.number("lon", e.lon);
            break;
        case SkyEventType::Eclipse:
            w.text("body", BODY_KEYS[e.body]);
            w.text("class", eclipse_key(e.eclipse));
            break;
        case SkyEventType::Aspect:
            w.text("body", BODY_KEYS[e.body]);
            w.text("other", BODY_KEYS[e.other]);
            w.integer("kind", e.kind);
            // Kinds count from 1 and the table from 0: kind 1 reads slot 0, kind 7 slot 6.
            w.text("abbrev", to_utf8(st.aspect_abbrev[size_t(e.kind - 1)]));
            w.integer("pass", e.pass);
            break;
    }
    // Only the date and time texts are shifted to the zone; "jd" goes out as the search gave it.
    const CalendarMoment m = calendar_moment(e.jd, zone_hms);
    w.number("jd", e.jd);
    w.text("date", m.date);
    w.text("time", m.time);
    w.end_object();
}

// The part of a UID that names the event itself.
std::string uid_subject(const SkyEvent& e) {
    // A retrograde ingress into sign 1 gives "ingress-BODY-1-r", with the body's key for BODY. The
    // pass number is left out, so the day added by ics_event is what tells repeated passes apart.
    std::string s = type_key(e.type);
    switch (e.type) {
        case SkyEventType::Ingress:
            return s + "-" + BODY_KEYS[e.body] + "-" + std::to_string(e.sign) + (e.retro ? "-r" : "");
        case SkyEventType::Station:
            return s + "-" + BODY_KEYS[e.body] + (e.retrograde ? "-retrograde" : "-direct");
        case SkyEventType::Phase:
            return s + "-" + phase_key(e.phase);
        case SkyEventType::Eclipse:
            return s + "-" + BODY_KEYS[e.body];
        case SkyEventType::Aspect:
            return s + "-" + BODY_KEYS[e.body] + "-" + BODY_KEYS[e.other] + "-" + std::to_string(e.kind);
    }
    return s;
}

// The day of the event, universal time, "20250320": with the subject it
// names the event, and a moment found a few minutes off on another run keeps it.
std::string uid_day(double jd) { return ics_time(jd).substr(0, 8); }

// The UID takes its day from universal time and not from zone_hms, so exports made with different
// --zone values give an event the same UID.
IcsEvent ics_event(const ChartState& st, const SkyEvent& e, double zone_hms) {
    IcsEvent out;
    out.uid = "sky-" + uid_subject(e) + "-" + uid_day(e.jd) + "@orbimeter";
    out.jd = e.jd;
    out.summary = single_spaced(to_utf8(sky_summary(st, e)));
    const CalendarMoment m = calendar_moment(e.jd, zone_hms);
    std::string description = single_spaced(to_utf8(sky_line(st, e, zone_hms)));
    // An eclipse gets a second line with its class and its moment in the zone; the other types
    // have just the line from sky_line.
    if (e.type == SkyEventType::Eclipse)
        description += "\nКласс: " + to_utf8(to_cp866(eclipse_key(e.eclipse))) + ", наибольшая фаза " +
                       m.date + " " + m.time;
    out.description = description;
    return out;
}

// Output that cannot be written ends the search: nobody would read the rest.
void stop_unless_written(std::ostream& out) {
    // A stream that has failed stays failed, so one test after an event also catches a write that
    // failed earlier. The exception leaves through the search's callback and so stops the search.
    if (!out) throw ChartInputError{"the output cannot be written"};
}

}  // namespace

int run_sky(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    try {
        CLI::App app{
            "The sky's own events over a period: sign ingresses of the Sun to Pluto, the\n"
            "stations of Mercury to Pluto, the Moon's phases, the eclipses (precise\n"
            "ephemeris only) and, with --aspects, the exact aspects of Mars to Pluto among\n"
            "themselves; a JSON array sorted by moment, or an iCalendar file.",
            "orbimeter sky"};
        // An empty optional marks an option that was not given, which lets the defaults be chosen
        // later, once the zone is known.
        std::optional<std::string> from, to, zone, aspects, ephemeris;
        std::string format = "json";
        bool moon = false;
        app.add_option("--from", from, "first day DD.MM.sYYYY, 0 h in --zone (default: today)");
        app.add_option("--to", to,
                       "day after the last DD.MM.sYYYY (default: the same date a year after --from)");
        app.add_option("--zone", zone,
                       "the clock of dates and times, hours added to it to get UT, +-hh.mmss "
                       "(default 0)");
        app.add_flag("--moon", moon, "the Moon's sign ingresses as well (about 160 a year)");
        app.add_option("--aspects", aspects,
                       "the exact aspects among Mars-Pluto of these kinds, e.g. 1,4,7 "
                       "(1 conjunction ... 7 opposition; default none)");
        app.add_option("--ephemeris", ephemeris,
                       "classic (default) or precise; ORBIMETER_EPHEMERIS says the same when not given");
        app.add_option("--format", format, "json (default) or ics (an iCalendar file for calendar programs)");
        if (!parse_command_options(app, args, 1, out)) return 0;
        // This has to come before the branch on the format below, which treats anything but "ics"
        // as JSON.
        if (format != "json" && format != "ics") bad("--format", quoted_data(format) + " is not json or ics");
        // The choice reports a bad name in its error field; rethrown as ChartInputError, it gets
        // the same message form and exit status as the other options.
        const EphemerisChoice choice = choose_ephemeris(ephemeris);
        if (!choice.error.empty()) throw ChartInputError{choice.error};

        // The zone is read first because the period's days begin at 0 h in it. With -5.30, 0 h on
        // 20 March is 18:30 universal time on 19 March.
        const double zone_hms = zone ? read_zone("--zone", *zone) : 0;
        std::vector<std::string> warnings;
        SkyRequest r;
        const PeriodBounds bounds = read_period(from, to, zone_hms, warnings);
        r.from_jd = bounds.from_jd;
        r.to_jd = bounds.to_jd;
        r.moon = moon;
        if (aspects) r.aspects = read_aspect_kinds(*aspects);

        Ephemeris& eph = ephemeris_of(choice.kind);
        check_period_covered(eph, r.from_jd, r.to_jd);
        // The test for the classic years takes the transit calendar's request type, so one is
        // filled here with just the period.
        CalendarRequest period;
        period.from_jd = r.from_jd;
        period.to_jd = r.to_jd;
        if (calendar_outside_classic_years(choice.kind, period))
            warnings.push_back(classic_period_warning(true, false));
        if (!sky_has_eclipses(choice.kind))
            warnings.push_back(
                "the classic theory has no eclipse search: no eclipses are listed "
                "(they come with --ephemeris precise)");
        // Warnings go to err, which keeps the JSON or iCalendar text on out parseable.
        for (const std::string& w : warnings) err << "orbimeter sky: warning: " << w << '\n';

        // No chart is read: the state is here for the name tables that the event texts and
        // abbreviations are taken from.
        ChartState st;
        load_name_tables(st);
        if (format == "ics") {
            IcsWriter ics(out, "ORBIMETER: небо", ics_now_jd());
            sky_calendar(eph, r, [&](const SkyEvent& e) {
                ics.event(ics_event(st, e, zone_hms));
                stop_unless_written(out);
            });
            ics.finish();
            // Events the format cannot hold cost a warning, not the exit status, which stays 0.
            if (ics.left_out() > 0)
                err << "orbimeter sky: warning: " << ics_left_out_warning(ics.left_out()) << '\n';
            return 0;
        }
        // The array goes out event by event, in the layout of the other commands.
        std::string text;
        // The writer keeps appending to this one string, so the callback empties it in place after
        // sending it. A period without events still yields an array, sent whole after end_array.
        JsonWriter w(text, 2);
        w.begin_array();
        sky_calendar(eph, r, [&](const SkyEvent& e) {
            write_json_event(w, st, e, zone_hms);
            out << text;
            text.clear();
            stop_unless_written(out);
        });
        w.end_array();
        out << text << '\n';
        out.flush();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "orbimeter sky: " << parse_error_text(e) << '\n';
        return 1;
    } catch (const ChartInputError& e) {
        err << "orbimeter sky: " << e.message << '\n';
        return 1;
    }
}

int run_sky_command(int argc, char** argv) {
    return run_sky(command_words(argc, argv), std::cout, std::cerr);
}

}  // namespace orbi
