// The chart pages of the task menu drawn from a chart state: the angle texts,
// the equatorial turn, the rows and columns of each page, and pages of a state
// with broken numbers showing only finite ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astro/angles.h"
#include "chart/chart_compute.h"
#include "chart/dynamic.h"
#include "chart/half_sums.h"
#include "chart/orbs.h"
#include "platform/format.h"
#include "shell/cross_pages.h"
#include "shell/grid_page.h"
#include "shell/half_sums.h"
#include "shell/position_pages.h"
#include "shell/task_menu.h"
#include "support/fixture_person.h"
#include "support/session.h"

using namespace orbi;

namespace {

// Mueller, Anna, 12.05.1990 14:30 in Berlin, computed into slot 0 with Koch houses.
struct PageTest : test::SessionTest {
    // The data must be entered before compute_chart, and the chart must exist before
    // compute_aspects; clear_aspects in between removes entries a former chart could leave behind.
    void SetUp() override {
        test::enter_mueller(st, 0, 12, 5, 1990);
        st.version_text = "2.1";
        // Twelve labels of exactly three characters, read by position: "AC " for house 1, " 2 "
        // for house 2, "IC " for house 4. A lost blank would shift the labels after it.
        st.house_labels = "AC  2  3 IC  5  6 DC  8  9 MC 11 12 ";  // as the start-up sets them
        st.title = "Радкс"_cp;
        st.subtitle = " <-карта"_cp;
        st.chart_label = "Карта1"_cp;
        st.operation = 1;
        compute_chart(st, 0, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
    }
    // No cell of rows 1-25 holds a sign of a broken number.
    void expect_only_finite_numbers() {
        // The percent sign counts as a broken number too, so this check only suits pages that
        // print no percent sign of their own.
        for (int r = 1; r <= 25; ++r) {
            const std::string text = row(r);
            EXPECT_EQ(text.find("NaN"), std::string::npos) << r << ": " << text;
            EXPECT_EQ(text.find("Inf"), std::string::npos) << r << ": " << text;
            EXPECT_EQ(text.find('%'), std::string::npos) << r << ": " << text;
        }
    }
};

}  // namespace

TEST(AngleTexts, CarriesAndSigns) {
    struct Case {
        double x;
        const char* dms;
        const char* deg_min;
    };
    // 5.119166667 is 5° and 7.15', so 7'09" in full and 07 when rounded to minutes. An empty text
    // means that the function is not asked about that value.
    const Case cases[] = {
        {5.119166667, " 5°07'09\"", "  5°07"},
        {29 + 59 / 60.0 + 59.6 / 3600, "30°00'00\"", " 30°00"},  // carries stop at 30 degrees
        {29 + 59 / 60.0 + 40 / 3600.0, "29°59'40\"", " 30°00"},
        {0.2, " 0°12'00\"", "  0°12"},
        {-5.5, "-5°30'00\"", ""},
        {359.99, "", "359°59"},
        {123.999, "", "124°00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        if (*c.dms) {
            EXPECT_EQ(to_utf8(dms_text(c.x)), c.dms);
        }
        if (*c.deg_min) {
            EXPECT_EQ(to_utf8(deg_min_text(c.x)), c.deg_min);
        }
    }
    ChartState st;
    test::load_reference_state(st);
    // The value is 119°59'59.6", still Cancer, which spans 90 to 120. The sign is fixed before
    // rounding: the carry shows 30° of Cancer, not 0° of Leo.
    EXPECT_EQ(to_utf8(lon_text(st, 90 + 29 + 59 / 60.0 + 59.6 / 3600)), "30°00'00\" Рак");
    EXPECT_EQ(to_utf8(lon_text(st, 0)), " 0°00'00\" Овн");
    EXPECT_EQ(to_utf8(lon_text(st, 359.5)), "29°30'00\" Рыб");
}

TEST(AngleTexts, EquatorialAgreesWithTheSphericalFormulas) {
    ChartState st;
    test::load_reference_state(st);
    // The state holds the obliquity in radians, while to_equatorial takes and returns degrees.
    st.obliquity = 23.44 * astro::RAD_PER_DEG;
    struct Case {
        double lon, lat;
    };
    // Longitudes 90 and 270 make the cosine vanish, where an arctangent of a quotient would divide
    // by zero. The latitudes of 80 and -60 stretch the tangent term.
    const Case cases[] = {{0, 0},         {90, 0},         {180, 0}, {270, 0},   {51.56, 0},
                          {261.6, -3.78}, {226.26, 15.99}, {10, 80}, {300, -60}, {0, 5}};
    double worst = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lon);
        const double l = c.lon * M_PI / 180, b = c.lat * M_PI / 180, e = 23.44 * M_PI / 180;
        // atan2 keeps the quadrant but answers from -180 to 180, so negative values are raised by
        // 360 to match the program's range.
        double ra =
            std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l)) * 180 / M_PI;
        if (ra < 0) ra += 360;
        const double decl =
            std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l)) * 180 / M_PI;
        const Equatorial q = to_equatorial(st, c.lon, c.lat);
        ASSERT_TRUE(std::isfinite(q.ra) && std::isfinite(q.decl));
        double d_ra = std::fabs(q.ra - ra);
        // Right ascension wraps at 360: 359.999999 against 0 is a difference of 0.000001, not of
        // nearly a full circle. The first case lies exactly on this seam.
        d_ra = std::min(d_ra, 360 - d_ra);
        // PI is 3.14159265 in the program: a few millionths of a degree apart.
        EXPECT_LT(d_ra, 0.00001);
        EXPECT_NEAR(q.decl, decl, 0.00001);
        worst = std::max({worst, d_ra, std::fabs(q.decl - decl)});
    }
    // The largest deviation goes into the test report only; the limits above decide whether the
    // test passes.
    RecordProperty("worst_degrees", std::to_string(worst));
}

TEST_F(PageTest, PositionPageRowsAndColumns) {
    EquatorialTable table;
    // Drawing the page also fills the table with right ascensions and declinations, which the loop
    // at the end compares with the screen.
    draw_position_page(s, 0, table);
    EXPECT_EQ(at(4, 34, 13), "Радкс <-карта");
    EXPECT_EQ(at(4, 68, 10), "Карта1 ***");
    EXPECT_EQ(at(7, 3, 62), "Планеты:   Долгота           Широта │ Прям. восх. Склон.│  Кох");
    EXPECT_EQ(at(8, 3, 11), "Солнце :   ");
    EXPECT_EQ(at(18, 3, 11), "Узлы   :   ");
    EXPECT_EQ(at(5, 55, 10), "Вертекс:  ");
    EXPECT_EQ(at(6, 55, 10), "OstPunkt: ");
    EXPECT_EQ(at(5, 34, 11), "Зв. время: ");
    EXPECT_EQ(at(6, 34, 11), "DT:        ");
    // Row 19: only the twelfth house, its bar under the others.
    EXPECT_EQ(at(19, 3, 56), std::string(56, ' '));
    // House k stands on row 7 + k, so house 12 reaches row 19, while the eleven bodies end on row
    // 18.
    EXPECT_EQ(at(19, 59, 6), "│  12 ");
    EXPECT_EQ(at(8, 59, 6), "│  AC ");
    EXPECT_EQ(at(11, 59, 6), "│  IC ");
    // Mercury and Saturn run backwards on that day.
    EXPECT_EQ(at(10, 27, 2), " R");
    EXPECT_EQ(at(14, 27, 2), " R");
    EXPECT_EQ(at(8, 27, 2), "  ");
    // The columns are the declination's hemisphere and the tables the builder fills.
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        // A declination of exactly zero counts as north.
        EXPECT_EQ(at(8 + i, 55, 2), table.decl[i] < 0 ? " S" : " N");
        EXPECT_TRUE(std::isfinite(table.ra[i]) && table.ra[i] >= 0 && table.ra[i] < 360);
    }
    EXPECT_EQ(at(22, 5, 10), std::string(10, ' '));  // no footer after the radix
}

TEST_F(PageTest, PositionPageSuffixAndFooter) {
    struct Case {
        const char* system;
        const char* suffix;
        int op;
        bool footer;
    };
    // The suffix follows the name from column 62. Behind the thirteen letters of the longest name
    // it starts at column 75, where "<--дома" would run to column 81; "-HS" ends at 77. The
    // operations 10 and 16 show the footer, 1 and 17 do not.
    const Case cases[] = {{"Кох", "<--дома", 1, false},
                          {"Плацидус", "<--дома", 10, true},
                          {"Региомонтанус", "-HS", 16, true},
                          {"Кох", "<--дома", 17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        st.house_system_name = to_cp866(c.system);
        st.operation = int16_t(c.op);
        st.footer_text = "Транзит на 01.01.2000"_cp;
        EquatorialTable table;
        draw_position_page(s, 0, table);
        const std::string name = c.system;
        // Columns are counted in code page 866 bytes, one for each screen cell; the UTF-8 name
        // would count two for each Cyrillic letter.
        const int col = 62 + int(to_cp866(name).size());
        EXPECT_EQ(at(7, 62, int(to_cp866(name).size())), name);
        EXPECT_EQ(at(7, col, int(to_cp866(c.suffix).size())), c.suffix);
        // One comparison covers both outcomes: the footer must be there when expected and must be
        // missing otherwise, although footer_text is set in every case.
        EXPECT_EQ(at(22, 5, 21) == "Транзит на 01.01.2000", c.footer);
    }
}

TEST_F(PageTest, PlanetPageHousesStartOneRowAbove) {
    st.operation = 11;
    st.footer_text = "Транзит"_cp;
    // The trailing blank belongs to the name here, since the suffix is joined directly to it.
    st.house_system_name = "Кох "_cp;
    draw_planet_page(s);
    EXPECT_EQ(at(5, 22, 8), "Планеты ");
    EXPECT_EQ(at(5, 59, 11), "Кох <--дома");
    // The umlauts stand as the German code page's bytes.
    EXPECT_EQ(con.cell(7, 34).ch, 0x81);
    EXPECT_EQ(con.cell(7, 43).ch, 0x84);
    EXPECT_EQ(at(8, 8, 20), "      --------   ---");
    // House k stands on row 8 + k and body i on row 10 + i, so house 12 and the eleventh body
    // share row 20.
    EXPECT_EQ(at(9, 58, 3), " 1.");
    EXPECT_EQ(at(20, 58, 3), "12.");
    EXPECT_EQ(at(10, 5, 9), "Солнце : ");
    EXPECT_EQ(at(20, 5, 9), "Узлы   : ");
    // Mercury: retrograde mark, then the Erdnähe column.
    EXPECT_EQ(at(12, 34, 7), " R    0");
    EXPECT_EQ(at(22, 5, 7), "Транзит");
    // Sun's longitude in d.mmss: sign and degrees agree with the position.
    const double lon = st.body_lon[0][0];
    // The four columns hold the three places before the point and the point itself, where stoi
    // stops. Only whole degrees are compared, since the digits behind the point are minutes and
    // seconds.
    EXPECT_EQ(std::stoi(to_cp866(at(10, 14, 4))), int(lon));
}

TEST_F(PageTest, AspectPageOneChartAndComparison) {
    clear_aspects(st);
    // The first index is the body named first, and the pair is printed in that order. The stored
    // class is not the printed strength: 7 shows as 5, 6 as 4, 3 as 2 and 2 as 1.
    st.aspect_kind[0][1] = 1, st.aspect_class[0][1] = 7;
    st.aspect_kind[2][11] = 4, st.aspect_class[2][11] = 3;
    st.aspect_kind[5][3] = 5, st.aspect_class[5][3] = 2;  // lower triangle: a comparison only
    st.aspect_kind[9][10] = 7, st.aspect_class[9][10] = 6;
    st.slot = 0;
    draw_aspect_page(s);
    EXPECT_EQ(at(5, 37, 7), "Аспекты");
    EXPECT_EQ(at(7, 9, 13), "Сое Со-Лу  5 ");
    EXPECT_EQ(at(7, 35, 13), "Ква Ме-AC  2 ");
    EXPECT_EQ(at(7, 61, 13), "Опп Пл-Уз  4 ");
    // Three entries fill row 7 at columns 9, 35 and 61. The entry left out in a single chart
    // leaves no gap, so row 8 stays empty.
    EXPECT_EQ(at(8, 9, 13), std::string(13, ' '));
    EXPECT_EQ(at(20, 17, 47), "1=goodw. 2=одностор. 3=слабый 4=средн. 5=сильн.");
    st.slot = 1;
    draw_aspect_page(s);
    // With slot 1 the whole table is read row by row. The entry of row 5 now comes third and
    // pushes the one of row 9 to the next line.
    EXPECT_EQ(at(7, 61, 13), "Трн Юп-Ве  1 ");
    EXPECT_EQ(at(8, 9, 13), "Опп Пл-Уз  4 ");
}

TEST_F(PageTest, AspectPageWrapsAfterFortyTwoEntries) {
    clear_aspects(st);
    st.slot = 1;
    // Entry k + 1 lies at row k / 12, column k % 12. Entry 43 is k = 42, so row 3 and column 6,
    // printed as "Ве-Са"; entry 3 is k = 2, "Со-Ме".
    for (int k = 0; k < 44; ++k) st.aspect_kind[k / 12][k % 12] = 1, st.aspect_class[k / 12][k % 12] = 7;
    draw_aspect_page(s);
    // Entries 43 and 44 overwrite the first two of row 7; the third is entry 3.
    EXPECT_EQ(at(7, 9, 13), "Сое Ве-Са  5 ");
    EXPECT_EQ(at(7, 35, 13), "Сое Ве-Ур  5 ");
    EXPECT_EQ(at(7, 61, 13), "Сое Со-Ме  5 ");
    EXPECT_EQ(at(8, 9, 13), "Сое Со-Ве  5 ");
}

TEST(HalfSums, ShorterArcAndOpposition) {
    // The points are 181 degrees apart, so the mean 100.5 lies on the longer arc and 180 is added.
    // The swapped order must give the same result.
    EXPECT_DOUBLE_EQ(half_sum(10, 191), 280.5);
    EXPECT_DOUBLE_EQ(half_sum(191, 10), 280.5);
    // The mean 185 lies on the longer arc; 185 + 180 = 365 comes back into the circle as 5.
    EXPECT_DOUBLE_EQ(half_sum(350, 20), 5);
    EXPECT_DOUBLE_EQ(half_sum(10, 190), 100);  // exactly opposite: the plain mean
    EXPECT_DOUBLE_EQ(half_sum(100, 120), 110);
}

TEST(HalfSums, CellRoundsMinutesWithinTheSign) {
    ChartState st;
    test::load_reference_state(st);
    // 29°59'40" of Cancer rounds to 30°00 and keeps Cancer.
    const std::string entry = to_text(90 + 29 + 59 / 60.0 + 40 / 3600.0) + "Со/Лу"_cp;
    EXPECT_EQ(to_utf8(half_sum_cell(st, entry)), "30°00 Рак Со/Лу");
    // An entry is a number as text followed by a name of exactly five characters, so a single body
    // is padded with blanks. 280.5 - 270 gives 10°30 of Capricorn.
    EXPECT_EQ(to_utf8(half_sum_cell(st, to_text(280.5) + " Ма  "_cp)), "10°30 Коз  Ма  ");
    EXPECT_EQ(to_utf8(half_sum_cell(st, to_text(0.01) + "Со/Лу"_cp)), " 0°01 Овн Со/Лу");
}

TEST_F(PageTest, HalfSumsSortedInFourColumns) {
    auto entries = half_sum_entries(st, 0);
    // Thirteen points, the eleven bodies with AC and MC, give 13 * 12 / 2 = 78 pairs at 0 to 77,
    // then the thirteen single points at 78 to 90.
    EXPECT_EQ(to_utf8(text_tail(entries[0], 5)), "Со/Лу");
    EXPECT_EQ(to_utf8(text_tail(entries[77], 5)), "AC/MC");
    EXPECT_EQ(to_utf8(text_tail(entries[78], 5)), " Со  ");
    EXPECT_EQ(to_utf8(text_tail(entries[90], 5)), " MC  ");
    sort_half_sums(entries);
    // The order is checked on the numbers, since as plain text "100" would come before "20".
    for (size_t k = 1; k < entries.size(); ++k)
        EXPECT_LE(to_number(entries[k - 1]), to_number(entries[k])) << k;

    draw_half_sums_page(s);
    EXPECT_EQ(at(1, 1, 14), "* Полусуммы  *");
    EXPECT_EQ(con.cell(1, 1).fg, test::EMPHASIS_FG);
    EXPECT_EQ(con.cell(1, 3).fg, test::FIELD_FG);
    EXPECT_EQ(at(2, 1, 21), "  гр.мн    Полусуммы ");
    // Column k starts at 3 + 20k; entry 1 at row 3, entry 24 at the top of the second.
    EXPECT_EQ(at(3, 3, 15), to_utf8(half_sum_cell(st, entries[0])));
    EXPECT_EQ(at(25, 3, 15), to_utf8(half_sum_cell(st, entries[22])));
    EXPECT_EQ(at(3, 23, 15), to_utf8(half_sum_cell(st, entries[23])));
    EXPECT_EQ(at(3, 63, 15), to_utf8(half_sum_cell(st, entries[69])));
    // Three columns of 23 entries take 69 of the 91; the remaining 22 fill rows 3 to 24 of the
    // fourth column and leave row 25 blank.
    EXPECT_EQ(at(24, 63, 15), to_utf8(half_sum_cell(st, entries[90])));
    EXPECT_EQ(at(25, 63, 15), std::string(15, ' '));
}

TEST_F(PageTest, CrossesAndDynamicPages) {
    draw_crosses_page(s);
    EXPECT_EQ(at(5, 29, 23), "Кресты и темпераменты  ");
    EXPECT_EQ(at(11, 29, 21), "       КАРД  ФИКС  МУ");
    double counts[3][4];
    // The counts are indexed by cross, then by element, while the page shows one element on each
    // row.
    count_crosses(st, 0, counts);
    double total = 0;
    const char* names[4] = {" Огонь  ", " Земля  ", " Воздух ", " Вода   "};
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(at(12 + e, 29, 8), names[e]);
        // Twelve columns hold three counts of two characters and two gaps of three.
        EXPECT_EQ(at(12 + e, 37, 12), to_utf8(to_text(counts[0][e]) + "   " + to_text(counts[1][e]) + "   " +
                                              to_text(counts[2][e])));
        total += counts[0][e] + counts[1][e] + counts[2][e];
    }
    // The eleven bodies are each counted in exactly one cell of cross and element.
    EXPECT_EQ(total, 11);
    EXPECT_EQ(st.mod_base, 360);

    // Index 0 is the total and the difference is houses minus signs: 120 - 114 = 6. Indices 1 to 3
    // are the crosses and 4 to 7 the elements, which makes 5 earth.
    st.dyn_signs[0][0] = 114, st.dyn_houses[0][0] = 120;
    st.dyn_signs[5][0] = 53, st.dyn_houses[5][0] = 16;  // earth: 16 - 53 = -37
    draw_dynamic_page(s);
    EXPECT_EQ(at(5, 30, 21), "Динамический расчет  ");
    EXPECT_EQ(at(11, 15, 52), "         сумма    Крд  Фкс  Мут  Огон  Зем  Воз Вода");
    EXPECT_EQ(at(12, 15, 16), " Знаки    114   ");
    EXPECT_EQ(at(13, 15, 16), " Дома     120   ");
    EXPECT_EQ(at(14, 15, 16), "разность    6   ");
    // Total, three crosses of five, two blanks, then earth as the second element.
    EXPECT_EQ(at(14, 53, 5), " -37 ");
    EXPECT_EQ(at(12, 53, 5), "  53 ");
}

TEST_F(PageTest, BrokenNumbersNeverReachAPage) {
    st.body_lon[0][0] = std::nan("");
    st.body_lat[1][0] = std::numeric_limits<float>::infinity();
    st.house_cusp[1][0] = std::nan("");
    st.house_cusp[10][0] = -std::numeric_limits<double>::infinity();
    st.sidereal_hours[0] = std::nan("");
    st.vertex[0] = std::nan("");
    st.delta_t[0] = std::nan("");
    EquatorialTable table;
    // The pages share one screen, so each is searched before the next is drawn over it.
    draw_position_page(s, 0, table);
    expect_only_finite_numbers();
    draw_planet_page(s);
    expect_only_finite_numbers();
    draw_half_sums_page(s);
    expect_only_finite_numbers();
    draw_crosses_page(s);
    expect_only_finite_numbers();
}

TEST_F(PageTest, SecondChartShownAfterTheSlotQuestion) {
    // A comparison left slot 1: the Sun of the second chart at 0°30' Leo.
    for (int b = 0; b < BODIES; ++b) st.body_lon[b][1] = st.body_lon[b][0];
    for (int k = 1; k <= 12; ++k) st.house_cusp[k][1] = st.house_cusp[k][0];
    // Body longitudes are in degrees: 120.5 is half a degree past 120, where Leo begins. The value
    // differs from slot 0, so the row proves which chart is shown.
    st.body_lon[0][1] = 120.5;
    st.slot = 1;
    const std::string saved_name = st.body_name[11];
    type("es");  // position page, then "s" for the second chart; the page waits
    // The keys run out while the page waits for one, so the menu does not complete; that is the
    // expected end.
    EXPECT_FALSE(test::completes([&] { task_menu(s); }));
    EXPECT_EQ(st.shown_slot, 1);
    EXPECT_EQ(at(8, 14, 13), " 0°30'00\" Лев");
    // The name must be put back even though the menu was left in the middle of its wait.
    EXPECT_EQ(st.body_name[11], saved_name);  // "GMT" only while the page is up

    keys.keys.clear();
    // "n" opens the planet page and "p" picks the first chart, although st.slot still stands at 1.
    type("np");
    EXPECT_FALSE(test::completes([&] { task_menu(s); }));
    EXPECT_EQ(st.shown_slot, 0);
    EXPECT_EQ(at(10, 14, 8), to_utf8(format_using("###.####", astro::dec_to_sexa(st.body_lon[0][0]))));
}
