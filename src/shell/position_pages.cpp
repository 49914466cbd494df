#include "shell/position_pages.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/date_texts.h"
#include "entry/chart_form.h"
#include "entry/prompts.h"
#include "ephemeris/ephemeris.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/page_heading.h"
#include "state/colors.h"
#include "state/operations.h"

namespace orbi {

namespace {

using astro::INT;

const std::string DEGREE = "\xF8";  // "°" in the screen's code page

// The three characters of house i's label ("AC ", " 2 ", ... "MC ", "11 ").
std::string house_label(const ChartState& st, int i) {
    return text_mid(st.house_labels, size_t(3 * (i - 1) + 1), 3);
}

int sign_of(double lon) {
    int g = int(INT(lon / 30));
    return ((g % 12) + 12) % 12;
}

// The polar angle of (x, y) in 0 ... 2 pi, x = 0 taken as a very small positive number.
double polar_angle(double x, double y) {
    if (x == 0) x = 0.000000001;
    double a = std::atan(y / x);
    if (x < 0) a += astro::PI;
    if (a < 0) a += 2 * astro::PI;
    return a;
}

// The footer of the charts against another moment and of the combined chart.
void show_footer(Session& s) {
    s.con.locate(22, 5);
    normal_colors(s);
    s.con.print(s.st.footer_text);
}

// "DT:" and delta T in units of 10^4 s. The delta T polynomial grows fast
// away from the twentieth century, so for an old or far future date the
// number is written in full and takes the blanks after "DT:", keeping the
// field clear of "OstPunkt:" at column 55.
std::string delta_t_field(double value) {
    const std::string number = format_fitting("+#.####", value);
    const size_t blanks = number.size() < 15 ? 15 - number.size() : 1;
    return "DT:" + std::string(blanks, ' ') + number;
}

// On the heading row, left of the title: the day charted when the chart's own
// date is one the calendar does not have. Data set 0 holds the date of slot 0,
// data set 1 that of slot 1 in the charts of two persons; the transit and
// progressed charts in slot 1 stand on the reference data, which hold the
// moment as charted.
void show_date_mark(Session& s, int slot) {
    const ChartState& st = s.st;
    if (slot < 0 || slot > 1 ||
        (slot == 1 && (st.operation == OP_TRANSITS || st.operation == OP_PROGRESSIONS_BESIDE)))
        return;
    if (st.data_text[slot][F_DATE].empty()) return;
    const std::string mark = date_mark(st.set_day[slot], st.set_month[slot], st.set_year[slot]);
    if (mark.empty()) return;
    s.con.locate(4, 3);
    s.con.print(mark);
}

}  // namespace

std::string dms_text(double x) {
    x = shown_value(x);
    const double ax = std::fabs(x);
    double d = INT(ax);
    double m = INT((ax - d) * 60);
    double sec = INT(((ax - d) * 60 - m) * 60 + 0.5);
    if (sec >= 60) {
        sec = 0;
        m += 1;
    }
    if (m >= 60) {
        m = 0;
        d += 1;
    }
    return text_tail(" " + to_text(astro::SGN(x) * d), 2) + DEGREE + two_digits(m) + "'" + two_digits(sec) +
           "\"";
}

std::string lon_text(const ChartState& st, double lon) {
    lon = shown_value(lon);
    const double g = INT(lon / 30);
    return dms_text(lon - 30 * g) + " " + st.sign_abbrev[size_t(sign_of(lon))];
}

std::string deg_min_text(double x) {
    x = shown_value(x);
    double d = INT(x);
    double m = INT((x - d) * 60 + 0.5);
    if (m >= 60) {
        m = 0;
        d += 1;
    }
    return text_tail(" " + to_text(d), 3) + DEGREE + two_digits(m);
}

Equatorial to_equatorial(const ChartState& st, double lon, double lat) {
    const double l = lon * astro::RAD_PER_DEG, b = lat * astro::RAD_PER_DEG;
    const double x = std::cos(b) * std::cos(l);
    const double y = std::cos(b) * std::sin(l);
    const double z = std::sin(b);
    const double r = std::sqrt(y * y + z * z);
    const double theta = polar_angle(y, z) + st.obliquity;
    const double y2 = r * std::cos(theta);
    const double z2 = r * std::sin(theta);
    Equatorial e;
    e.decl = shown_value(std::asin(std::clamp(z2, -1.0, 1.0)) * astro::DEG_PER_RAD);
    e.ra = shown_value(polar_angle(x, y2) * astro::DEG_PER_RAD);
    return e;
}

EquatorialTable equatorial_table(const ChartState& st, int slot) {
    EquatorialTable table;
    for (int i = 0; i < 12; ++i) {
        const Equatorial e = to_equatorial(st, st.body_lon[i][slot], double(st.body_lat[i][slot]));
        table.ra[i] = e.ra;
        table.decl[i] = e.decl;
    }
    return table;
}

void draw_position_page(Session& s, int slot, EquatorialTable& table) {
    ChartState& st = s.st;
    Console& con = s.con;
    table = equatorial_table(st, slot);
    std::string lines[12];
    for (int i = 0; i < 12; ++i) {
        const double lon = st.body_lon[i][slot];
        const double lat = double(st.body_lat[i][slot]);
        std::string& line = lines[i];
        line = st.body_name[size_t(i)] + ":   " + lon_text(st, lon) +
               (st.body_retro[i][slot] == "R" ? " R" : "  ");
        line += deg_min_text(std::fabs(shown_value(lat))) + (lat < 0 ? " S " : " N ");
        const double ra = table.ra[i], decl = table.decl[i];
        line += " \xB3  " + deg_min_text(ra) + " " + deg_min_text(std::fabs(decl)) +
                (decl < 0 ? " S" : " N") + "  \xB3 ";
        line += " " + house_label(st, i + 1) + lon_text(st, st.house_cusp[i + 1][slot] * astro::DEG_PER_RAD);
    }

    show_chart_heading(s);
    show_date_mark(s, slot);
    if (slot >= 0 && slot < SLOTS && st.outside_years[slot]) {
        con.locate(5, 3);
        con.print(classic_years_mark());
    }
    const std::string suffix = st.house_system_name.size() > 8 ? "-HS" : "<--дома"_cp;
    con.locate(7, 3);
    con.print("Планеты:   Долгота           Широта │ Прям. восх. Склон.│  "_cp + st.house_system_name +
              suffix);
    if (con.cursor_col() < 79) con.spc(79 - con.cursor_col());
    normal_colors(s);
    for (int i = 0; i <= 10; ++i) {
        con.locate(8 + i, 3);
        con.print(lines[i]);
    }
    con.locate(19, 3);
    con.print(std::string(56, ' ') + text_tail(lines[11], 19));

    con.locate(5, 55);
    con.print("Вертекс:  "_cp + lon_text(st, st.vertex[slot] * astro::DEG_PER_RAD));
    con.locate(6, 55);
    con.print("OstPunkt: " + lon_text(st, st.east_point[slot] * astro::DEG_PER_RAD));
    con.locate(5, 34);
    con.print_using("Зв. время: ##.####"_cp, {astro::dec_to_sexa(shown_value(st.sidereal_hours[slot]))});
    con.locate(6, 34);
    con.print(delta_t_field(shown_value(st.delta_t[slot]) * 0.0001));
    if (st.operation >= OP_COMBINED && st.operation <= OP_SEPTAR) show_footer(s);
}

void position_page(Session& s) {
    ChartState& st = s.st;
    thinking(s, false);
    // Entry 11 is the galactic-centre point; the page names it after the
    // universal time it belongs to.
    struct NameOfEntry11 {
        std::string& name;
        std::string saved;
        ~NameOfEntry11() { name = saved; }
    } restore{st.body_name[11], st.body_name[11]};
    st.body_name[11] = "GMT    ";
    EquatorialTable table;
    draw_position_page(s, st.shown_slot, table);
    wait_key(s);
}

void draw_planet_page(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    const int slot = st.shown_slot;
    show_chart_heading(s);
    con.locate(5, 22);
    con.print("Планеты "_cp);
    con.locate(5, 59);
    con.print(st.house_system_name + "<--дома"_cp);
    normal_colors(s);
    // "Rück.", "Erdnähe" and "Länge" carry the umlauts as the bytes of the
    // German code page, which show as "Б" and "Д" here.
    con.locate(7, 8);
    con.print("      Долгота    Широта  RБck. ErdnДhe                   LДnge"_cp);
    con.locate(8, 8);
    con.print("      --------   -------   -   --                       --------");
    for (int i = 0; i <= 11; ++i) {
        if (i <= 10) {
            con.locate(i + 10, 5);
            con.print(st.body_name[size_t(i)] + ": ");
            con.print_using("###.####  ", {astro::dec_to_sexa(shown_value(st.body_lon[i][slot])),
                                           astro::dec_to_sexa(shown_value(double(st.body_lat[i][slot])))});
            con.print(" " + st.body_retro[i][slot]);
            con.print_using("   ##", {double(st.perigee_mark[i][slot])});
        }
        con.locate(i + 9, 58);
        con.print_using("##.", {double(i + 1)});
        con.print_using("   ###.####",
                        {astro::dec_to_sexa(shown_value(st.house_cusp[i + 1][slot] * astro::DEG_PER_RAD))});
        con.newline();
    }
    if (st.operation >= OP_COMBINED) show_footer(s);
}

void planet_page(Session& s) {
    draw_planet_page(s);
    wait_key(s);
}

}  // namespace orbi
