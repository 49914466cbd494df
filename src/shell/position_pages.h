#pragma once
// The position page (task-menu "e") and the planet page ("n"): the chart in
// shown_slot as numbers, and the angle texts they are written with.
#include <string>

#include "state/session.h"

namespace orbi {

// Degrees, minutes and seconds of x (degrees), seconds rounded with carries:
// " 5°07'09"" ; the sign of x stands before the degrees.
std::string dms_text(double x);
// A longitude within its sign and the sign's abbreviation: " 5°07'09" Рак".
std::string lon_text(const ChartState& st, double lon);
// Degrees and rounded minutes of x >= 0: "  5°07".
std::string deg_min_text(double x);

struct Equatorial {
    double ra = 0, decl = 0;  // degrees: right ascension [0, 360), declination
};
// Ecliptic longitude and latitude (degrees) turned about the equinox axis by
// the state's obliquity.
Equatorial to_equatorial(const ChartState& st, double lon, double lat);

// The position page's right ascensions and declinations of the bodies 0-11,
// in degrees, as its builder leaves them.
struct EquatorialTable {
    double ra[12]{}, decl[12]{};
};

// The right ascensions and declinations of slot `slot`'s bodies 0-11, as the
// position page and the radix-mundan chart use them.
EquatorialTable equatorial_table(const ChartState& st, int slot);

// The position page of slot `slot` drawn on the console (no wait); the table
// gets the right ascensions and declinations.
void draw_position_page(Session& s, int slot, EquatorialTable& table);
// The command "e": the thinking line, the page of shown_slot, a key.
void position_page(Session& s);

// The planet page of shown_slot drawn on the console (no wait).
void draw_planet_page(Session& s);
// The command "n": the page and a key.
void planet_page(Session& s);

}  // namespace orbi
