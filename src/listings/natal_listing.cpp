/*
 * Prints the natal chart of data set 0 through ListingOutput, on paper or screen: bodies beside
 * house cusps, the aspect grid, then the table of sign and house weights. Below the headings many
 * lines are built in two halves: a section writes the left one, and cusp_part, cusp_row or ap_step
 * adds the right one and ends the line. The house horoscope is computed into the shared chart
 * state before the rows that read it. The age counter runs on through the grid, the notes and the
 * dynamic table, so the line counts of these three depend on each other.
 */
#include "listings/natal_listing.h"

#include <cmath>

#include "astro/angles.h"
#include "chart/house_positions.h"
#include "listings/listing_header.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/operations.h"

namespace orbi {

namespace {

using astro::INT;

// The second remainder brings a negative quotient back into 0-11: -1 becomes 11, and 360 degrees
// gives 12, which becomes 0.
int sign_index(double lon) { return ((int(INT(lon / 30)) % 12) + 12) % 12; }

// d.mmss of a position within its 30-degree sign or sector.
double within(double lon) { return astro::dec_to_sexa(lon - 30 * INT(lon / 30)); }

// Corrects one turn at most, which is enough for a neighbouring house: 13 becomes 1 and 0 becomes
// 12.
int wrap_house(int h) { return h < 1 ? h + 12 : h > 12 ? h - 12 : h; }

// Good for one listing only: age_ and at_line_start_ advance while writing and are not reset.
class NatalListing {
public:
    explicit NatalListing(ListingOutput& out) : out_(out), st_(out.session().st) {}
    void write();

private:
    void headings();
    void bodies_and_angles();
    void aspect_grid();
    void aspect_notes();
    void dynamic_table();
    void body_row(int i);
    void cusp_part(int k);
    void cusp_row(int q);
    void ap_step();
    void dynamic_values(const int16_t (&values)[8]);

    // Not reduced to one turn, so callers apply reduce_360 before taking a sign from it.
    double cusp_deg(int h) const { return st_.house_cusp[wrap_house(h)][0] * astro::DEG_PER_RAD; }
    // In radians. The reduction keeps the width right for a house across 0 degrees Aries: cusps at
    // 350 and 20 degrees give 30, not -330. House 12 ends at cusp 1.
    double house_width(int h) const {
        return astro::reduce_2pi(st_.house_cusp[wrap_house(h + 1)][0] - st_.house_cusp[wrap_house(h)][0]);
    }

    ListingOutput& out_;
    ChartState& st_;
    double twelfth_[13]{};  // the twelfth degree of every sign in the house horoscope
    int age_ = -1;          // the last age the age-point column wrote
    // False only between the empty line after age 23 or 47 and the next group of ages.
    bool at_line_start_ = true;
};

// Right half of body rows 0-5: the cusp and the two golden-section points of house k. With golden
// at about 0.618 they lie 0.382 and 0.618 of the width past the cusp, so a 30-degree house has
// them at about 11.46 and 18.54 degrees. Both sums are reduced because the house may run across 0
// degrees Aries.
void NatalListing::cusp_part(int k) {
    const double golden = golden_ratio();
    const double cusp = st_.house_cusp[k][0];
    const double w = house_width(k);
    const double p1 = astro::reduce_2pi(cusp + (1 - golden) * w) * astro::DEG_PER_RAD;
    const double p2 = astro::reduce_2pi(cusp + golden * w) * astro::DEG_PER_RAD;
    const double c = astro::reduce_360(cusp * astro::DEG_PER_RAD);
    out_.number("    ##.  ", k);
    out_.sign_symbol(sign_index(c));
    out_.number(" ##.####   ", within(c));
    out_.sign_symbol(sign_index(p1));
    out_.number(" ##.####   ", within(p1));
    out_.sign_symbol(sign_index(p2));
    out_.number(" ##.####", within(p2));
    out_.line_end();
}

// Writes body i on the left, then picks a right half by row number: cusps for 0-5, nothing for 6,
// the heads of the next table for 7-9, and that table's first row for 10. Each branch ends the
// line, so the caller must not.
void NatalListing::body_row(int i) {
    const double lon = st_.body_lon[i][0];
    out_.body_symbol(i);
    out_.text("  ");
    out_.sign_symbol(sign_index(lon));
    out_.number(" ##.#### ", within(lon));
    out_.text(st_.body_retro[i][0]);
    const double hp = st_.house_pos[i];
    // House positions give 30 degrees to a house, so 95.5 is house 4 at 5.3000 (5 degrees 30
    // minutes).
    out_.number("  ##.", INT(hp / 30) + 1);
    out_.number(" ##.####", within(hp));
    if (i <= 9) out_.number("   ##", st_.perigee_mark[i][0]);
    // Six rows are available for cusps, so houses 4-9 are not listed.
    static const int HOUSE_OF_ROW[6] = {1, 2, 3, 10, 11, 12};
    if (i <= 5) {
        cusp_part(HOUSE_OF_ROW[i]);
        return;
    }
    switch (i) {
        case 6:
            out_.line_end();
            break;
        case 7:
            out_.spc(9);
            out_.text("--- Гороскоп-дома  ----   --- AP ---"_cp);
            out_.line_end();
            break;
        case 8:
            out_.spc(9);
            out_.text("Крит. точка   Максимум  "_cp + out_.command(15) + " проходит  "_cp);
            out_.line_end();
            break;
        case 9:
            out_.spc(33);
            out_.text(out_.command(15) + "возр.точку"_cp);
            out_.line_end();
            break;
        default:
            cusp_row(0);
            break;
    }
}

// Right half for sign q, counted from 0, while the arrays count from 1. It reads both
// house_sign_cusp and twelfth_, so bodies_and_angles has to fill them first. The rows used are 0-2
// and 9-11, and the last column forms one running text down these six rows.
void NatalListing::cusp_row(int q) {
    // The left halves differ in length, so the column is set explicitly: by a printer command on
    // paper, by a tab on screen.
    if (out_.printing())
        out_.text(out_.command(13));
    else
        out_.tab(38);
    out_.sign_symbol(q);
    const double hs = st_.house_sign_cusp[q + 1];
    out_.number("  ##.", INT(hs / 30) + 1);
    out_.number(" ##.####", within(hs));
    const double t = astro::reduce_360(twelfth_[q + 1]);
    out_.number("  ##.", INT(t / 30) + 1);
    out_.number(" ##.#### ", within(t));
    out_.text(out_.command(15));
    const double base = listing_base_day(st_);
    const double golden = golden_ratio();
    switch (q) {
        case 0:
            // 2191.5 days are six years of 365.25 days, the time the age point takes through one
            // house. The golden-section points of house 1 therefore fall about 837 days after
            // birth here and 1354 days in row 2.
            out_.text(listing_date_text(base, (1 - golden) * 2191.5));
            break;
        case 1:
            out_.text(" den TP am ");
            break;
        case 2:
            out_.text(listing_date_text(base, golden * 2191.5));
            break;
        case 9:
            out_.text("и снова пе-"_cp);
            break;
        case 10:
            out_.text(" риодически"_cp);
            break;
        default:
            out_.text("через 6 лет"_cp);
            break;
    }
    out_.line_end();
}

// The age point at up to three birthdays on the right of the line, then the
// line end; an empty line after ages 23 and 47.
void NatalListing::ap_step() {
    // The flag lets the empty line come once: age_ stays at 23 or 47 during it, so without the
    // flag each later call would write another empty line and the ages would stop.
    if (at_line_start_ && (age_ == 23 || age_ == 47)) {
        out_.line_end();
        at_line_start_ = false;
        return;
    }
    if (out_.printing())
        out_.text(out_.command(13));
    else
        out_.tab(49);
    for (int k = 0; k < 3; ++k) {
        ++age_;
        // Six years to a house: ages 0-5 are in house 1 and 66-71 in house 12. Age 72 would ask
        // for house 13, which has no cusp of its own.
        const int h = age_ / 6 + 1;
        if (h == 13) return;
        const double w = house_width(h);
        // Equal steps of a sixth of the house width. Age 20 is in house 4, two sixths past its
        // cusp, which is 10 degrees in a house of 30.
        const double p = astro::reduce_2pi(st_.house_cusp[h][0] + (age_ % 6) * w / 6) * astro::DEG_PER_RAD;
        const int g = sign_index(p);
        const double x = p - 30 * INT(p / 30);
        out_.numbers(" ##", {double(age_), INT(x)});
        out_.sign_symbol(g);
        // Minutes of 59.5 and more stay 60: the degree before is already written.
        out_.number("##", INT((x - INT(x)) * 60 + 0.5));
    }
    out_.line_end();
    at_line_start_ = true;
}

void NatalListing::dynamic_values(const int16_t (&values)[8]) {
    for (int k = 0; k < 8; ++k) {
        out_.number(" ### ", values[k]);
        // The bars split the eight values into the total, three crosses and four temperaments,
        // matching the heading in dynamic_table.
        if (k == 0 || k == 3) out_.text(out_.command(15));
    }
}

// 1-2. The headings and the column heads.
void NatalListing::headings() {
    out_.empty_line();
    // Both titles with their blanks fill 45 columns, so the heading on the right starts at the
    // same place.
    if (st_.operation == OP_LOCAL_HOUSES) {
        out_.spc(7);
        out_.text("   МЕСТНЫЕ ДОМА        "_cp);
        out_.spc(15);
    } else {
        out_.spc(10);
        out_.text("П л а н е т ы  "_cp);
        out_.spc(20);
    }
    out_.text("  Д О М А     &     З Н А К И  "_cp);
    out_.line_end();
    out_.empty_line();
    // 2. Column heads.
    out_.text("     Радикс-          Дома-   Erd-"_cp);
    out_.spc(9);
    out_.text("---------Натальный гороскоп--------"_cp);
    out_.line_end();
    out_.text("     Гороскоп      Гороскоп   NДhe"_cp);  // "ä" as the German code page's byte
    out_.spc(10);
    out_.text("Куспид    10 градусов 20 градусов"_cp);
    out_.line_end();
    out_.empty_line();
}

// 3-9. The house horoscope's bodies and angles beside the natal cusps, with
// the twelfth-degree points of every sign.
void NatalListing::bodies_and_angles() {
    // 3. The twelfth-degree points, then the house horoscope itself.
    house_positions(st_, 0, 12);
    // Copied out because the next call computes the sign points again with offset 0. That call has
    // to come last: the rows below read the house horoscope itself from the chart state.
    for (int k = 1; k <= 12; ++k) twelfth_[k] = st_.house_sign_cusp[k];
    house_positions(st_, 0, 0);
    // 4. The bodies.
    for (int i = 0; i <= 10; ++i) body_row(i);
    // 5-9. Mean node, body 11, ascendant and MC beside the rest of the right-hand table.
    cusp_row(1);
    out_.screen_wait();
    out_.text("m");
    out_.body_symbol(10);
    out_.text(" ");
    out_.sign_symbol(sign_index(st_.body_lon[12][0]));
    out_.number(" ##.#### ", within(st_.body_lon[12][0]));
    out_.number("   ##.", INT(st_.house_pos[12] / 30) + 1);
    out_.number(" ##.####", within(st_.house_pos[12]));
    cusp_row(2);
    out_.text("UT ");
    out_.sign_symbol(sign_index(st_.body_lon[11][0]));
    out_.number(" ##.#### ", within(st_.body_lon[11][0]));
    out_.number("   ##.", INT(st_.house_pos[11] / 30) + 1);
    out_.number(" ##.####", within(st_.house_pos[11]));
    cusp_row(9);
    const double asc = astro::reduce_360(cusp_deg(1)), mc = astro::reduce_360(cusp_deg(10));
    out_.text("AC ");
    out_.sign_symbol(sign_index(asc));
    // House and position are fixed text here and for the MC: the ascendant is cusp 1 and the MC
    // cusp 10, and a cusp is at 0 degrees of its own house.
    out_.number(" ##.####     1.  0.0000", within(asc));
    cusp_row(10);
    out_.text("MC ");
    out_.sign_symbol(sign_index(mc));
    out_.number(" ##.####    10.  0.0000", within(mc));
    cusp_row(11);
    out_.screen_wait();
}

// 10-12. The aspect grid: above the diagonal the house horoscope, below it the radix.
void NatalListing::aspect_grid() {
    const std::string& bar = out_.command(15);
    // 10-11. The aspect grid's heading and column symbols.
    out_.empty_line();
    out_.text("   А с п е к т ы   Д о м а  г о р о с к о п а         Возрастная   точка   "_cp);
    out_.line_end();
    out_.spc(55);
    out_.text("для 72 дней рожд. "_cp);
    out_.line_end();
    out_.text(" ");
    for (int k = 0; k <= 10; ++k) {
        out_.text("   ");
        out_.body_symbol(k);
    }
    out_.line_end();
    if (out_.printing()) {
        out_.text(out_.command(4));
        out_.spc(2);
        // 45 columns cover the grid: eleven cells of a bar and three characters, plus the closing
        // bar. The two blanks skip the row symbol.
        out_.text(std::string(45, '_'));
        out_.line_end();
        out_.text(out_.command(3));
    }
    // 12. The grid: above the diagonal the house horoscope, below it the radix.
    for (int i = 0; i <= 11; ++i) {
        if (i <= 10)
            out_.body_symbol(i);
        else
            out_.text("A");
        out_.text(" ");
        for (int j = 0; j <= 11; ++j) {
            out_.text(bar);
            // Column 11 is only the closing bar. The ascendant has a row but no column, so its
            // aspects appear just below the diagonal.
            if (j > 10) continue;
            if (j == i) {
                out_.text("\xFE\xFE\xFE");
                continue;
            }
            // The column is the first index. Row 2, column 5 reads [5][2], from the house
            // horoscope; row 5, column 2 reads [2][5], from the radix.
            const int kind = st_.aspect_kind[j][i];
            if (kind >= 1 && kind <= 7) {
                out_.text(" ");
                out_.aspect_symbol(kind - 1);
                out_.number("#", strength_number(st_.aspect_class[j][i]));
            } else {
                // Blanks as wide as a symbol with its number keep the bars aligned.
                out_.text("   ");
            }
        }
        if (out_.printing()) {
            out_.text(out_.command(4));
            out_.spc(2);
            out_.text(std::string(45, '_'));
        }
        ap_step();
    }
}

// 13. The key of the aspects and the heading of the dynamic calculation.
void NatalListing::aspect_notes() {
    // The grid makes 12 calls of ap_step, the notes 6 and the dynamic table 8. These 26 lines hold
    // 24 groups of three ages, 0-71, and the two empty lines. A line added or dropped in any of
    // the three sections shifts the ages or cuts them short.
    ap_step();
    out_.text("    А с п е к т ы   натального  гороскопа    "_cp);
    ap_step();
    out_.text("1=goodw. 2=одностор. 3=слабый 4=средний 5=сильн"_cp);
    ap_step();
    ap_step();
    out_.text("    Д и н а м и ч е с к и й   р а с ч е т    "_cp);
    ap_step();
    ap_step();
    // The wait falls in the gap after age 47, which the 18th call has just written.
    out_.screen_wait();
}

// 14. The dynamic calculation: signs, houses and their difference.
void NatalListing::dynamic_table() {
    const std::string& bar = out_.command(15);
    int16_t signs[8], houses[8], diff[8];
    for (int k = 0; k < 8; ++k) {
        signs[k] = st_.dyn_signs[k][0];
        houses[k] = st_.dyn_houses[k][0];
        // Positive when the houses outweigh the signs: houses 30 and signs 36 give -6.
        diff[k] = int16_t(houses[k] - signs[k]);
    }
    out_.spc(13);
    out_.text("Кресты"_cp);
    out_.spc(16);
    out_.text("Темпераменты"_cp);
    ap_step();
    out_.spc(13);
    out_.text("Мотивации "_cp);
    out_.spc(15);
    out_.text("Поведение"_cp);
    ap_step();
    out_.text("     Всего "_cp + bar + " Кард Фикс Мут "_cp + bar + "Огонь Зем  Возд Вод"_cp);
    ap_step();
    out_.text("Знаки."_cp);
    dynamic_values(signs);
    ap_step();
    out_.text(" Дома "_cp);
    dynamic_values(houses);
    ap_step();
    out_.text("-----------+---------------+-------------------");
    ap_step();
    out_.text("Разн. "_cp);
    dynamic_values(diff);
    ap_step();
    out_.text(std::string(47, '='));
    ap_step();
}

void NatalListing::write() {
    headings();
    bodies_and_angles();
    aspect_grid();
    aspect_notes();
    dynamic_table();
    // 15. The rest of the page.
    if (out_.printing())
        for (int k = 0; k < 11; ++k) out_.empty_line();
}

}  // namespace

// A fresh object for each call starts the ages at 0 again.
void natal_listing(ListingOutput& out) { NatalListing(out).write(); }

}  // namespace orbi
