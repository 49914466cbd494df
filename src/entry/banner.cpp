// The title frame: program name and version on row 1, a double frame over rows
// 3-24 and the single inner box on rows 21-23 that holds the prompt line 22.
#include "entry/banner.h"

#include "ephemeris/ephemeris.h"
#include "state/colors.h"

namespace orbi {

void show_banner(Session& s) {
    Console& con = s.con;
    normal_colors(s);
    con.cls();
    con.locate(1, 29);
    con.print(" ORBIMETER  Version " + s.st.version_text + " ");
    // The precise ephemeris names itself in the free columns at the right; a
    // classic chart outside the years the theory holds is named across the row.
    const std::string left = screen_mark_left(s.st.ephemeris);
    if (!left.empty()) {
        con.locate(1, 1);
        con.print(left);
    }
    const std::string mark = screen_mark(s.st.ephemeris);
    if (!mark.empty()) {
        con.locate(1, 80 - static_cast<int>(mark.size()));
        con.print(mark);
    }
    con.newline();

    con.locate(3, 1);
    con.print("\xC9" + std::string(78, '\xCD') + "\xBB");
    for (int row = 4; row <= 23; ++row) {
        con.locate(row, 1);
        con.print("\xBA");
        con.locate(row, 80);
        con.print("\xBA");
    }
    // The last cell is written without a line end, so the screen does not scroll.
    con.locate(24, 1);
    con.print("\xC8" + std::string(78, '\xCD') + "\xBC");

    con.locate(21, 2);
    con.print("\xDA" + std::string(76, '\xC4') + "\xBF");
    con.locate(22, 2);
    con.print("\xB3");
    con.locate(22, 79);
    con.print("\xB3");
    con.locate(23, 2);
    con.print("\xC0" + std::string(76, '\xC4') + "\xD9");
}

}  // namespace orbi
