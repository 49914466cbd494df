#pragma once
// The chart state: one record for the whole run, read and written by every
// procedure of the program. Texts are CP866 bytes.
//
// Two index spaces of three entries run through it: chart slots (0 the working
// chart, 1 the second chart, 2 the saved first radix) and data sets (0 first
// person, 1 second person, 2 reference data).
#include <array>
#include <cstdint>
#include <string>

#include "state/config_entries.h"
#include "state/ephemeris_kind.h"

namespace orbi {

constexpr int SLOTS = 3;
constexpr int DATA_SETS = 3;
constexpr int BODIES = 13;       // 0 Sun ... 9 Pluto, 10 node, 11 galactic centre, 12 mean node
constexpr int DATA_FIELDS = 11;  // data_text fields 0-10
constexpr int CONFIG_ENTRIES = 35;

// Fields of data_text.
enum DataField {
    F_SURNAME = 0,
    F_FIRST_NAME = 1,
    F_DATE = 2,
    F_TIME = 3,
    F_SUMMER = 4,
    F_PLACE = 5,
    F_ZONE = 6,
    F_LAT = 7,
    F_LON = 8,
    F_NOTES = 9,
    F_SPARE = 10
};

struct ChartState {
    // --- per slot [body or cusp][slot] -----------------------------------
    double body_lon[BODIES][SLOTS]{};           // degrees, [0, 360)
    float body_lat[BODIES][SLOTS]{};            // degrees
    std::string body_retro[BODIES + 1][SLOTS];  // "R" or " "
    int16_t perigee_mark[BODIES][SLOTS]{};      // never set by a computation: 0
    double house_cusp[13][SLOTS]{};             // radians, entries 1-12
    double sign_cusp[13][SLOTS]{};              // degrees, entries 1-12
    double sidereal_hours[SLOTS]{};
    double vertex[SLOTS]{};      // radians
    double east_point[SLOTS]{};  // radians
    int16_t dyn_signs[8][SLOTS]{};
    int16_t dyn_houses[8][SLOTS]{};
    double delta_t[SLOTS]{};  // seconds
    // 1: the slot's positions are the classic theory's for a moment outside the
    // years it holds (its pages and listings say so)
    int16_t outside_years[SLOTS]{};
    // Delta T of the reference data's moment (data set 2): kept apart, since
    // index 2 of delta_t is slot 2, the saved first radix, whose Delta T the
    // next operation takes back into slot 0.
    double reference_delta_t = 0;

    // --- per data set ----------------------------------------------------
    std::string data_text[DATA_SETS][DATA_FIELDS];
    // While the data-entry form is open: the data set it fills (-1: none is
    // open) and that set's fields as they were before (the last complete ones).
    int form_data_set = -1;
    std::string form_before[DATA_FIELDS];
    int16_t set_day[DATA_SETS]{}, set_month[DATA_SETS]{}, set_year[DATA_SETS]{};
    double set_time[DATA_SETS]{};  // h.mmss clock time
    double set_zone[DATA_SETS]{};  // h.mmss, hours added to clock time to get UT
    double set_lat[DATA_SETS]{};   // d.mmss, north positive
    double set_lon[DATA_SETS]{};   // d.mmss, east negative

    // --- aspects and house-horoscope results -----------------------------
    int16_t aspect_kind[12][12]{};
    int16_t aspect_class[12][12]{};
    double house_pos[13]{};
    double house_sign_cusp[13]{};

    // --- name tables -----------------------------------------------------
    std::array<std::string, 14> body_name;
    std::array<std::string, 7> aspect_abbrev;
    std::array<std::string, 12> sign_abbrev;
    std::array<std::string, 7> weekday_name;
    float orb_table[12][7]{};

    // --- scalars ---------------------------------------------------------
    double jd = 0, jd0 = 0, t_cent = 0, ut_hours = 0;
    // the date and time of day that julian_day_to_date found (time in h.mmss)
    int16_t date_day = 0, date_month = 0, date_year = 0;
    double date_time = 0;
    double mod_base = 360;
    std::string eph_mode = "n";
    EphemerisKind ephemeris = EphemerisKind::Classic;  // chosen once at start, for the whole run
    double obliquity = 0, ramc = 0, geo_lat = 0;       // radians
    int16_t printer = 0, card = 0, house_system = 1;
    int16_t operation = 0;
    int16_t data_set = 0, slot = 0, source_slot = 0, shown_slot = 0;
    int16_t have_second = 0;
    std::string chart_label;
    std::string title, subtitle;
    // the line the position and planet pages show at row 22 for the charts
    // against another moment and the combined chart; each of those operations sets it
    std::string footer_text;
    std::string house_system_name, houses_suffix;
    std::string house_labels;
    std::string version_text;
    int16_t to_plotter = 0, multi_plot = 0;
    int16_t wheel_last_body = 10;
    // A line (CP866) the next menu shows once on row 25: where the last
    // printout or plot went.
    std::string menu_notice;
    std::array<std::string, CONFIG_ENTRIES + 1> config;  // entries 1-35 (ConfigEntry)

    // --- the configuration files as read -------------------------------
    // The line each entry was read from. An entry whose value is unchanged is
    // written back as that line, so a save keeps what the user wrote in the
    // file (leading blanks, text after a comma) byte for byte.
    std::array<std::string, CONFIG_ENTRIES + 1> config_line;
    std::string config_extra;  // lines after entry 35, kept as they were
    std::string data_line[DATA_SETS][DATA_FIELDS];
};

}  // namespace orbi
