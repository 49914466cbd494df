/*
 * Builds the half-sum list as texts, sorts them and prints them in columns. Number and names
 * travel in one string: the sort and half_sum_cell read the number back from its front, and the
 * cell takes the names from its last five characters. A change to the entry format therefore
 * touches all three steps.
 */
#include "shell/half_sums.h"

#include <cmath>

#include "astro/angles.h"
#include "chart/half_sums.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/page_heading.h"
#include "state/colors.h"

namespace orbi {

std::array<std::string, HALF_SUM_ENTRIES> half_sum_entries(const ChartState& st, int slot) {
    // Points 0-10 are bodies, already in degrees; 11 and 12 are house cusps 1 and 10, which are
    // kept in radians and converted.
    double p[13];
    for (int i = 0; i <= 10; ++i) p[i] = shown_value(st.body_lon[i][slot]);
    p[11] = shown_value(st.house_cusp[1][slot] * astro::DEG_PER_RAD);
    p[12] = shown_value(st.house_cusp[10][slot] * astro::DEG_PER_RAD);
    std::array<std::string, HALF_SUM_ENTRIES> e;
    size_t n = 0;
    for (int i = 0; i < 13; ++i)
        for (int j = i + 1; j < 13; ++j)
            e[n++] = to_text(half_sum(p[i], p[j])) + text_head(st.body_name[size_t(i)], 2) + "/" +
                     text_head(st.body_name[size_t(j)], 2);
    // The blanks make the ending five characters long, as wide as a pair's "Со/Лу", because
    // half_sum_cell cuts off exactly five.
    for (int i = 0; i < 13; ++i) e[n++] = to_text(p[i]) + " " + text_head(st.body_name[size_t(i)], 2) + "  ";
    return e;
}

void sort_half_sums(std::array<std::string, HALF_SUM_ENTRIES>& entries) {
    // Numbers are parsed once into a table counted from 1; swap_entries moves text and number
    // together so that they stay matched.
    double value[HALF_SUM_ENTRIES + 1];
    for (int k = 1; k <= HALF_SUM_ENTRIES; ++k) value[k] = to_number(entries[size_t(k - 1)]);
    auto swap_entries = [&](int a, int b) {
        std::swap(entries[size_t(a - 1)], entries[size_t(b - 1)]);
        std::swap(value[a], value[b]);
    };
    // The gaps run 45, 22, 11, 5, 2, 1; the next halving gives 0 and ends the sort.
    int gap = HALF_SUM_ENTRIES;
    for (;;) {
        gap /= 2;
        if (gap == 0) break;
        for (int a = 1; a <= HALF_SUM_ENTRIES - gap; ++a) {
            for (int i = a; i >= 1; i -= gap) {
                // Using > here could change the order in which equal numbers appear on the page.
                if (value[i] >= value[i + gap])
                    swap_entries(i, i + gap);
                else
                    break;
            }
        }
    }
}

std::string half_sum_cell(const ChartState& st, const std::string& entry) {
    const double v = shown_value(to_number(entry));
    const double g = astro::INT(v / 30);
    const double x = v - 30 * g;
    double d = astro::INT(x);
    double m = astro::INT((x - d) * 60 + 0.5);
    // Rounding can reach 60 minutes, which carries into the degrees but not the sign: 59.995 has g
    // = 1 and 29 degrees, and is shown as 30°00 of that same sign.
    if (m >= 60) {
        m = 0;
        d += 1;
    }
    const std::string deg_min = text_tail(" " + to_text(d), 3) + "\xF8" + two_digits(m);
    // Keeps the index within 0-11, so a g of 12 wraps to the first sign.
    const int sign = ((int(g) % 12) + 12) % 12;
    return text_tail(deg_min, 5) + " " + st.sign_abbrev[size_t(sign)] + " " + text_tail(entry, 5);
}

void draw_half_sums_page(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    std::array<std::string, HALF_SUM_ENTRIES> entries = half_sum_entries(st, st.shown_slot);
    st.mod_base = 360;
    sort_half_sums(entries);

    con.cls();
    con.locate(1, 1);
    heading_colors(s);
    key_color(s);
    con.print("*");
    heading_colors(s);
    con.print(" Полусуммы  "_cp);
    key_color(s);
    con.print("*");
    con.newline();
    normal_colors(s);
    con.print("  гр.мн    Полусуммы  гр.мн    Полусуммы  гр.мн    Полусуммы  гр.мн   "_cp);
    con.newline();
    // Four columns of 23 rows; the last holds entries 70-91.
    for (int k = 0; k < HALF_SUM_ENTRIES; ++k) {
        // Entries run down each column: k = 23 starts the second at row 3, column 23, and k = 90
        // ends at row 24, column 63.
        con.locate(3 + k % 23, 3 + 20 * (k / 23));
        con.print(half_sum_cell(st, entries[size_t(k)]));
    }
}

void half_sums_page(Session& s) {
    ChartState& st = s.st;
    st.title = "Полусуммы "_cp;
    st.subtitle.clear();
    thinking(s, false);
    draw_half_sums_page(s);
    wait_key(s);
    normal_colors(s);
}

}  // namespace orbi
