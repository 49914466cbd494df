#include "listings/listing_header.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "chart/date_texts.h"
#include "ephemeris/ephemeris.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/format.h"

namespace orbi {

namespace {

using astro::INT;

int sign_index(double lon) { return ((int(INT(lon / 30)) % 12) + 12) % 12; }

// "hh.mmss" of the universal time: two characters of hours with the sign,
// minutes and seconds of two digits each, seconds rounded with carries.
std::string ut_text(double ut) {
    double h = INT(ut);
    double m = INT((ut - h) * 60);
    double sec = std::floor(((ut - h) * 60 - m) * 60 + 0.5);
    if (sec >= 60) sec = 0, m += 1;
    if (m >= 60) m = 0, h += 1;
    return text_tail(to_text(h), 2) + "." + two_digits(m) + two_digits(sec);
}

// "MM-DD-YYYY" as "DD.MM.YYYY".
std::string today_text() {
    const std::string d = system_date();
    if (d.size() < 10) return d;
    return d.substr(3, 2) + "." + d.substr(0, 2) + "." + d.substr(6, 4);
}

// A header number that may outgrow its template (a three-digit longitude, a
// year before -999, delta T far from the twentieth century) is written in
// full rather than behind the overflow mark.
void fitted_number(ListingOutput& out, std::string_view tmpl, double value) {
    out.text(format_fitting(tmpl, std::isfinite(value) ? value : 0.0));
}

}  // namespace

double listing_base_day(const ChartState& st) {
    return astro::day_number(st.set_day[0], st.set_month[0], st.set_year[0]);
}

double listing_birth_ut(const ChartState& st) {
    const double clock = astro::sexa_to_dec(to_number(st.data_text[0][F_TIME]));
    const double zone = astro::sexa_to_dec(to_number(st.data_text[0][F_ZONE]));
    double ut = clock + zone - (st.data_text[0][F_SUMMER] == "j" ? 1 : 0);
    if (ut < 0) ut += 24;
    return std::isfinite(ut) ? ut : 0.0;
}

std::string listing_date_text(double base_day, double days) {
    const astro::CalendarDate d = astro::julian_day_to_date(base_day + days);
    return format_using(" ##. ", d.day) + month_abbrev(d.month) + " " + text_tail(to_text(d.year), 2);
}

void listing_header(ListingOutput& out) {
    ChartState& st = out.session().st;
    const std::string* t = st.data_text[0];
    // 1. The product line.
    out.text("ORBIMETER " + st.version_text + "  астрологическая рабочая станция  "_cp);
    // 2. Today.
    if (out.printing()) {
        out.text(today_text());
        out.line_end();
    } else {
        out.tab(69);
        out.text(today_text());
        out.line_end();
    }
    // A classic chart outside the years the theory holds, and a birth date
    // the calendar lacks (the day charted instead, as the screens name it),
    // say so on the line that stays empty otherwise.
    std::string marks = st.outside_years[0] ? classic_years_mark() : "";
    const std::string charted = date_mark(st.set_day[0], st.set_month[0], st.set_year[0]);
    if (!charted.empty()) marks += (marks.empty() ? "" : "  ") + charted;
    out.text(marks);
    out.line_end();
    // 3. The person, in double width on paper.
    if (out.printing()) out.text(out.command(11));
    out.text(printable_text(t[F_SURNAME] + " " + t[F_FIRST_NAME]));
    out.line_end();
    if (out.printing()) out.text(out.command(12));
    out.empty_line();
    // 4. Date, clock time, place, the Sun, Moon and ascendant signs.
    out.numbers("##.", {double(st.set_day[0]), double(st.set_month[0])});
    fitted_number(out, "####", st.set_year[0]);
    out.tab(25);
    out.number("LT ##.####", to_number(t[F_TIME]));
    out.tab(39);
    out.text(printable_text(t[F_PLACE]));
    out.tab(62);
    const double asc = st.house_cusp[1][0] * astro::DEG_PER_RAD;
    out.body_symbol(0);
    out.text(" ");
    out.sign_symbol(sign_index(st.body_lon[0][0]));
    out.text("  ");
    out.body_symbol(1);
    out.text(" ");
    out.sign_symbol(sign_index(st.body_lon[1][0]));
    out.text("  AC ");
    out.sign_symbol(sign_index(astro::reduce_360(asc)));
    out.line_end();
    // 5. Weekday, elongation of the Moon, latitude and longitude.
    const double base = listing_base_day(st);
    out.text(st.weekday_name[size_t(astro::weekday_index(base))]);
    out.tab(13);
    out.text("Элонгац."_cp);
    out.body_symbol(1);
    out.text("-");
    out.body_symbol(0);
    out.text(" ");
    out.number("= ###", INT(astro::reduce_360(st.body_lon[1][0] - st.body_lon[0][0]) + 0.5));
    out.text(" Grad    Широта   "_cp);
    const double lat = to_number(t[F_LAT]), lon = to_number(t[F_LON]);
    out.text(lat > 0 ? "N  " : "S  ");
    out.number("##.####", std::fabs(lat));
    out.text("  Долгота  "_cp);
    out.text(lon > 0 ? "W  " : "O  ");
    fitted_number(out, "##.####", std::fabs(lon));
    out.line_end();
    // 6. Universal time, sidereal time, delta T, summer time, zone.
    out.text("UT " + ut_text(listing_birth_ut(st)));
    out.number(" ЗвВр##.####"_cp, astro::dec_to_sexa(st.sidereal_hours[0]));
    fitted_number(out, "  DT +#.####    ", st.delta_t[0] * 0.0001);
    if (t[F_SUMMER] == "n") out.text(" нет  "_cp);
    out.text("летн.врем."_cp);
    out.tab(60);
    out.text("Час.пояс "_cp);
    const double zone = to_number(t[F_ZONE]);
    out.text(zone > 0 ? "W  " : "O  ");
    out.number("##.####", std::fabs(zone));
    out.line_end();
    // 7. The rule under the header.
    out.text(std::string(78, '_'));
    out.line_end();
}

}  // namespace orbi
