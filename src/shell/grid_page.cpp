#include "shell/grid_page.h"

#include "entry/prompts.h"
#include "listings/listing_output.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "shell/page_heading.h"
#include "state/colors.h"

namespace orbi {

void draw_aspect_page(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    show_chart_heading(s);
    con.locate(5, 37);
    con.print("Аспекты"_cp);
    normal_colors(s);
    // The pairs of the last computation: one chart's pairs once each, or all
    // pairs between the two charts of a comparison.
    int c = 0, row = 7;
    for (int i = 0; i <= 11; ++i) {
        for (int j = st.slot == 0 ? i + 1 : 0; j <= 11; ++j) {
            const int kind = st.aspect_kind[i][j];
            if (kind < 1 || kind > 7) continue;
            con.locate(row, 26 * c + 9);
            con.print(st.aspect_abbrev[size_t(kind - 1)] + " " + text_head(st.body_name[size_t(i)], 2) + "-" +
                      text_head(st.body_name[size_t(j)], 2) + " ");
            con.print_number(strength_number(st.aspect_class[i][j]));
            if (++c == 3) {
                c = 0;
                // Past row 20 the list starts again at the top.
                if (++row > 20) row = 7;
            }
        }
    }
    con.locate(20, 17);
    con.print("1=goodw. 2=одностор. 3=слабый 4=средн. 5=сильн."_cp);
}

void aspect_page(Session& s) {
    draw_aspect_page(s);
    wait_key(s);
}

}  // namespace orbi
