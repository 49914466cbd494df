#include "shell/radix_mundan.h"

#include <cmath>
#include <string>

#include "astro/angles.h"
#include "astro/houses.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/mundane_position.h"
#include "chart/orbs.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/page_heading.h"
#include "shell/position_pages.h"
#include "state/colors.h"

namespace orbi {

namespace {

// In place of the position and house of a point without a semi-arc, as wide
// as what it replaces so that the columns of the page stay.
std::string no_semi_arc(size_t width) {
    std::string t = "нет полудуги"_cp;
    t.resize(width, ' ');
    return t;
}

// deg_min_text of the place inside the house, then the house number in `digits`
// characters and ".дом ".
std::string place_in_house(double m, size_t digits) {
    const double h = std::floor(m / 30);
    return deg_min_text(m - 30 * h) + text_tail(std::string(digits - 2, ' ') + to_text(h + 1), digits) +
           ".дом "_cp;
}

void show_page(Session& s, const std::string (&lines)[12]) {
    show_chart_heading(s);
    s.con.locate(7, 8);
    s.con.print("Планета     Мунд. позиция                Зодиак    Мундан       "_cp);
    normal_colors(s);
    for (int i = 0; i < 12; ++i) {
        s.con.locate(8 + i, 8);
        s.con.print(lines[i]);
    }
    wait_key(s);
    s.con.cls();
}

}  // namespace

void radix_mundan(Session& s) {
    ChartState& st = s.st;
    st.slot = 0;
    st.data_set = 0;
    st.footer_text.clear();
    // The birth's own moment and frame: the obliquity of the equatorial
    // positions and the Placidus ramc and latitude, whatever chart was last computed.
    compute_julian_day(st, 0);
    compute_sidereal_and_houses(st, 0);

    thinking(s, false);
    const std::string saved_name = st.body_name[11];
    st.body_name[11] = "GMT    ";
    double alpha[12], delta[12];
    for (int i = 0; i < 12; ++i) {
        const Equatorial e = to_equatorial(st, st.body_lon[i][0], st.body_lat[i][0]);
        alpha[i] = e.ra;
        delta[i] = e.decl;
    }
    if (st.house_system != astro::PLACIDUS) {
        s.con.locate(25, 1);
        s.con.print("Радикс-Мундан работает с домами Плацидуса!    "_cp);
        wait_key(s);
        st.body_name[11] = saved_name;
        return;
    }

    st.title = "Radix-Mundan";
    st.subtitle.clear();
    const double lower_meridian = st.ramc * astro::DEG_PER_RAD + 180;
    MundanePosition body[12], sign[12];
    std::string lines[12];
    for (int i = 0; i < 12; ++i) {
        body[i] = mundane_position(alpha[i], delta[i], lower_meridian, st.geo_lat);
        lines[i] =
            st.body_name[i] + ":   " + (body[i].defined ? place_in_house(body[i].m, 4) : no_semi_arc(15));
    }
    for (int i = 0; i < 12; ++i) {
        const Equatorial e = to_equatorial(st, 30.0 * i, 0);
        sign[i] = mundane_position(e.ra, e.decl, lower_meridian, st.geo_lat);
        lines[i] += "               0:00 " + st.sign_abbrev[size_t(i)] + " " +
                    (sign[i].defined ? place_in_house(sign[i].m, 3) : no_semi_arc(14));
    }
    show_page(s, lines);

    st.body_name[11] = saved_name;
    st.operation = 1;
    for (int i = 0; i <= 10; ++i)
        if (body[i].defined) st.body_lon[i][0] = body[i].m;
    clear_aspects(st);
    compute_aspects(st, 0);
    dynamic_calculation(st, 0);
    for (int i = 1; i <= 12; ++i) {
        st.house_cusp[i][0] = (30.0 * i - 30) * astro::RAD_PER_DEG;
        st.sign_cusp[i][0] = sign[i - 1].defined ? sign[i - 1].m : 30.0 * (i - 1);
    }
}

}  // namespace orbi
