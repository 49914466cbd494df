/*
 * Draws two statistics pages for the chart in shown_slot. The crosses page has its counts worked
 * out afresh at each drawing, while the dynamic page only reads dyn_signs and dyn_houses, so the
 * dynamic calculation must have filled that slot before. Drawing is kept apart from waiting: the
 * command functions add just the key.
 */
#include "shell/cross_pages.h"

#include "chart/dynamic.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/page_heading.h"
#include "state/colors.h"

namespace orbi {

namespace {

// One row of the dynamic page: the total, the three crosses, the four elements.
void dynamic_row(Console& con, const int16_t (&row)[8]) {
    // Both loops count through the DYN_ constants, so crosses and elements must each keep
    // consecutive indexes in the order of the column headings.
    con.print_using(" ###   ", {double(row[DYN_TOTAL])});
    for (int k = DYN_CARDINAL; k <= DYN_MUTABLE; ++k) con.print_using(" ### ", {double(row[k])});
    con.print("  ");
    for (int k = DYN_FIRE; k <= DYN_WATER; ++k) con.print_using(" ### ", {double(row[k])});
    con.newline();
}

}  // namespace

void draw_crosses_page(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    show_chart_heading(s);
    con.locate(5, 29);
    con.print("Кресты и темпераменты  "_cp);
    normal_colors(s);
    // The first index is the cross, the second the element. The page prints it turned round: the
    // fire line shows counts[0][0], counts[1][0] and counts[2][0].
    double counts[3][4];
    count_crosses(st, st.shown_slot, counts);
    con.locate(11, 29);
    con.print("       КАРД  ФИКС  МУ"_cp);
    const char* elements[4] = {" Огонь  ", " Земля  ", " Воздух ", " Вода   "};
    for (int e = 0; e < 4; ++e) {
        con.locate(12 + e, 29);
        con.print(to_cp866(elements[e]) + to_text(counts[0][e]) + "   " + to_text(counts[1][e]) + "   " +
                  to_text(counts[2][e]));
    }
}

void draw_dynamic_page(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    const int slot = st.shown_slot;
    show_chart_heading(s);
    con.locate(5, 30);
    con.print("Динамический расчет  "_cp);
    normal_colors(s);
    con.locate(11, 15);
    con.print("         сумма    Крд  Фкс  Мут  Огон  Зем  Воз Вода"_cp);
    // The slot is the last index of the state's arrays, so one chart's eight values do not lie
    // together and are gathered here for dynamic_row.
    int16_t row[8];
    for (int k = 0; k < 8; ++k) row[k] = st.dyn_signs[k][slot];
    con.locate(12, 15);
    con.print(" Знаки   "_cp);
    dynamic_row(con, row);
    for (int k = 0; k < 8; ++k) row[k] = st.dyn_houses[k][slot];
    con.locate(13, 15);
    con.print(" Дома    "_cp);
    dynamic_row(con, row);
    // Houses minus signs: 55 against 40 shows 15, and a negative number means the signs weigh
    // more.
    for (int k = 0; k < 8; ++k) row[k] = int16_t(st.dyn_houses[k][slot] - st.dyn_signs[k][slot]);
    con.locate(14, 15);
    con.print("разность "_cp);
    dynamic_row(con, row);
}

void crosses_page(Session& s) {
    draw_crosses_page(s);
    wait_key(s);
}

void dynamic_page(Session& s) {
    draw_dynamic_page(s);
    wait_key(s);
}

}  // namespace orbi
