#pragma once
// "orbimeter atlas find" and "orbimeter atlas zone", and the place of --place
// (chart, transits, the records of charts): the first place the atlas finds,
// with the zone of the moment on its clock.
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "atlas/atlas_file.h"
#include "atlas/zone.h"
#include "platform/json_writer.h"

namespace orbi {

struct PlaceAtMoment {
    atlas::Match match;
    atlas::ZoneAt zone;
};

// The local clock time of --date DD.MM.sYYYY and --time hh.mmss; false with a
// message that names them as `date_name` and `time_name`.
bool read_clock_time(std::string_view date, std::string_view time, atlas::ClockTime& clock,
                     std::string& error, std::string_view date_name = "--date",
                     std::string_view time_name = "--time");

// The first place the atlas gives for `text` and its zone at the clock time;
// false with a message naming the place when there is none (or no atlas).
bool place_at_moment(std::string_view text, const atlas::ClockTime& clock, PlaceAtMoment& found,
                     std::string& error);

// An atlas entry as "atlas find" writes it, and a zone as "atlas zone" does,
// each as one object.
void write_atlas_place(JsonWriter& w, const atlas::Match& match);
void write_atlas_zone(JsonWriter& w, const atlas::ZoneAt& zone);

// argv[1] is "atlas"; the exit status (1 on bad input, a place not found or an unknown zone).
int run_atlas_command(int argc, char** argv);
int run_atlas(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace orbi
