// The biorhythm's calendar and cycles, and the operation on a console driven
// by keys: the start date dialog, the curves on the screen and the printout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "biorhythm/biorhythms.h"
#include "biorhythm/cycles.h"
#include "platform/cp866.h"
#include "support/session.h"

using namespace orbi;
using namespace orbi::test;

namespace {

// --- calendar ---------------------------------------------------------------

TEST(BioCalendar, DayNumbersAndWeekdays) {
    struct Case {
        bio::Date date;
        int64_t number;
        int weekday;
    };
    const Case cases[] = {
        {{1, 1, 1}, 1, 1},                                                           // day 1 is a Monday
        {{31, 12, 1}, 365, 1},     {{1, 1, 2}, 366, 2}, {{12, 4, 1992}, 727300, 0},  // a Sunday
        {{1, 1, 2000}, 730120, 6},                                                   // a Saturday
        {{1, 3, 2000}, 730180, 3},  // 29 February 2000 lies between
        {{1, 3, 1900}, 693655, 4},  // 1900 has no 29 February
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.day) + "." + std::to_string(c.date.month) + "." +
                     std::to_string(c.date.year));
        EXPECT_EQ(bio::day_number(c.date), c.number);
        EXPECT_EQ(bio::weekday_of(bio::day_number(c.date)), c.weekday);
    }
    // Years before year 1 still count one day at a time.
    EXPECT_EQ(bio::day_number({1, 1, 1}) - bio::day_number({31, 12, 0}), 1);
    EXPECT_EQ(bio::day_number({1, 1, 0}) - bio::day_number({31, 12, -1}), 1);
}

TEST(BioCalendar, DateChecksInTheirOrder) {
    struct Case {
        bio::Date date;
        bio::DateFault fault;
    };
    const Case cases[] = {
        {{31, 13, 0}, bio::DateFault::month},  // the month is looked at first
        {{1, 0, 1990}, bio::DateFault::month},  {{40, 5, 0}, bio::DateFault::year},  // then the year
        {{31, 4, 1990}, bio::DateFault::day},   {{29, 2, 1900}, bio::DateFault::day},
        {{29, 2, 2000}, bio::DateFault::none},  {{29, 2, 1996}, bio::DateFault::none},
        {{0, 5, 1990}, bio::DateFault::day},    {{-3, 5, 1990}, bio::DateFault::day},
        {{31, 12, 1990}, bio::DateFault::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.day) + "." + std::to_string(c.date.month) + "." +
                     std::to_string(c.date.year));
        EXPECT_EQ(bio::check_date(c.date), c.fault);
    }
}

TEST(BioCalendar, NextDayOverMonthAndYearEnds) {
    struct Case {
        bio::Date from, to;
    };
    const Case cases[] = {
        {{28, 2, 2024}, {29, 2, 2024}}, {{29, 2, 2024}, {1, 3, 2024}},  {{28, 2, 2023}, {1, 3, 2023}},
        {{30, 4, 1990}, {1, 5, 1990}},  {{31, 12, 1999}, {1, 1, 2000}},
    };
    for (const Case& c : cases) {
        bio::Date d = c.from;
        bio::next_day(d);
        EXPECT_EQ(d, c.to) << c.from.day << "." << c.from.month << "." << c.from.year;
    }
    // February of the new year follows the new year's rule.
    bio::Date d{31, 12, 2023};
    for (int i = 0; i < 60; ++i) bio::next_day(d);
    EXPECT_EQ(d, (bio::Date{29, 2, 2024}));
}

TEST(BioCycles, PositionsAndWrap) {
    EXPECT_EQ(bio::cycles_at(0), (bio::Cycles{1, 1, 1}));
    EXPECT_EQ(bio::cycles_at(23), (bio::Cycles{1, 24, 24}));
    EXPECT_EQ(bio::cycles_at(23 * 28 * 33), (bio::Cycles{1, 1, 1}));
    bio::Cycles c{23, 28, 33};
    bio::next_day(c);
    EXPECT_EQ(c, (bio::Cycles{1, 1, 1}));
    // Day by day the positions follow the age.
    c = bio::cycles_at(100);
    for (int64_t age = 101; age < 1200; ++age) {
        bio::next_day(c);
        ASSERT_EQ(c, bio::cycles_at(age)) << age;
    }
    EXPECT_EQ(bio::cycles_at(0).physical_column(), 40);
    EXPECT_EQ(bio::cycles_at(5).intellectual_column(), 51);
}

// --- the operation ----------------------------------------------------------

// A session whose first person is Ivanov Ivan, born on 12 April 1992, the
// printer sink the file LPT1.PRN of the test's data directory.
struct Bio : TestSession {
    explicit Bio(int day = 12, int month = 4, int year = 1992) {
        unsetenv("ORBIMETER_PRINTER");
        text(F_SURNAME) = "Ivanov";
        text(F_FIRST_NAME) = "Ivan";
        st.set_day[0] = int16_t(day);
        st.set_month[0] = int16_t(month);
        st.set_year[0] = int16_t(year);
    }
    // Runs the operation over the keys (key-script syntax); true when it returned.
    bool run(std::string_view script) {
        keys.push_script(script);
        return completes([&] { biorhythms(s, 0); });
    }
    std::string printed() const { return root.read("LPT1.PRN"); }
};

// The keys of a start date.
std::string date_keys(const std::string& day, const std::string& month, const std::string& year) {
    return day + "<Enter>" + month + "<Enter>" + year + "<Enter>";
}

TEST(Biorhythms, StartScreenNamesTheBirthWeekday) {
    Bio b;
    EXPECT_FALSE(b.run(""));
    EXPECT_EQ(b.at(1, 26, 30), "         БИОРИТМЫ             ");
    b.expect_colours(1, 1, FIELD_FG, FIELD_BG);
    EXPECT_EQ(b.at(19, 15, 11), "Ivanov Ivan");
    EXPECT_EQ(b.row(20), std::string(18, ' ') + "День Вашего рождения -  Воскрес.");
    EXPECT_TRUE(b.con.cell(20, 43).blink);
    EXPECT_EQ(b.at(8, 15, 44), "Прошу ввести      Дату начала отсчета       ");
    EXPECT_EQ(b.at(11, 20, 15), "День   ?       ");
    EXPECT_EQ(b.at(11, 35, 8), " Ошибка ");
    EXPECT_EQ(b.con.cell(11, 36).fg, b.con.cell(11, 36).bg);  // the mark is off: black on black
}

TEST(Biorhythms, StartOnTheBirthDatePutsAllSymbolsOnTheZeroLine) {
    Bio b;
    EXPECT_FALSE(b.run(date_keys("12", "4", "92") + "b1<Enter>"));
    EXPECT_EQ(b.row(2), std::string(16, ' ') + "  Отрицат. область     :     Положит. область");
    EXPECT_EQ(b.row(3), "12. 4.1992" + std::string(29, ' ') + "*");
    EXPECT_EQ(b.con.cell(3, 40).fg, 4);                       // the intellectual "*" covers the other two
    EXPECT_EQ(b.at(4, 1, 26), " физический ритм       = о");  // the legend under the last day
    EXPECT_EQ(b.at(1, 1, 26), " физический ритм       = о");
    EXPECT_EQ(b.at(24, 21, 19), "s=Старт w=дополнить");
}

TEST(Biorhythms, TwentyThreeDaysLaterThePhysicalCycleIsBackAtZero) {
    Bio b;
    EXPECT_FALSE(b.run(date_keys("5", "5", "1992") + "b2<Enter>"));
    // Physical day 1 on column 40, emotional and intellectual on cycle day 24.
    EXPECT_EQ(b.row(3), " 5. 5.1992" + std::string(17, ' ') + "*  +        o");
    EXPECT_EQ(b.con.cell(3, 40).fg, NORMAL_FG);  // "o" in the normal foreground
    EXPECT_EQ(b.con.cell(3, 31).fg, 14);
    EXPECT_EQ(b.con.cell(3, 28).fg, 4);
    EXPECT_EQ(b.at(4, 1, 10), " 6. 5.1992");
    EXPECT_EQ(b.at(4, 43, 1), "o");
}

TEST(Biorhythms, RunsOverLeapDayAndYearEnd) {
    Bio b(1, 1, 1990);
    EXPECT_FALSE(b.run(date_keys("27", "2", "2024") + "b4<Enter>" + "w3<Enter>"));
    // "w" goes on from where the first four days ended.
    EXPECT_EQ(b.at(3, 1, 10), " 2. 3.2024");
    Bio y(1, 1, 1990);
    EXPECT_FALSE(y.run(date_keys("30", "12", "99") + "b3<Enter>"));
    EXPECT_EQ(y.at(3, 1, 10), "30.12.1999");
    EXPECT_EQ(y.at(4, 1, 10), "31.12.1999");
    EXPECT_EQ(y.at(5, 1, 10), " 1. 1.2000");
    Bio l(1, 1, 1990);
    EXPECT_FALSE(l.run(date_keys("27", "2", "2024") + "b4<Enter>"));
    EXPECT_EQ(l.at(5, 1, 10), "29. 2.2024");
    EXPECT_EQ(l.at(6, 1, 10), " 1. 3.2024");
}

TEST(Biorhythms, LongRunsScrollWithTheLegendOnRow23) {
    Bio b;
    EXPECT_FALSE(b.run(date_keys("12", "4", "1992") + "b25<Enter>"));
    // Day k of the run ends on row k - 3: the headings and three days have left.
    EXPECT_EQ(b.at(1, 1, 10), "15. 4.1992");
    EXPECT_EQ(b.at(22, 1, 10), " 6. 5.1992");
    EXPECT_EQ(b.at(23, 1, 26), " физический ритм       = о");
    EXPECT_EQ(b.row(25), "");
    // Twenty-one days still fit below the headings.
    Bio s;
    EXPECT_FALSE(s.run(date_keys("12", "4", "1992") + "b21<Enter>"));
    EXPECT_EQ(s.at(1, 1, 26), " физический ритм       = о");
    EXPECT_EQ(s.at(3, 1, 10), "12. 4.1992");
    EXPECT_EQ(s.at(23, 1, 10), " 2. 5.1992");
}

TEST(Biorhythms, RefusedDatePartsSetTheirMark) {
    struct Case {
        const char *day, *month, *year;
        int mark_row;
    };
    const Case cases[] = {
        {"1", "13", "1990", 13}, {"1", "0", "1990", 13}, {"31", "4", "1990", 11},
        {"29", "2", "1900", 11}, {"1", "1", "0", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "." + c.month + "." + c.year);
        Bio b;
        EXPECT_FALSE(b.run(date_keys(c.day, c.month, c.year)));
        for (int row : {11, 13, 15}) {
            const Cell& mark = b.con.cell(row, 36);
            EXPECT_EQ(mark.blink, row == c.mark_row) << "row " << row;
            EXPECT_EQ(mark.fg, 0);
            EXPECT_EQ(mark.bg, row == c.mark_row ? 7 : 0) << "row " << row;
        }
        EXPECT_EQ(b.at(11, 36, 6), "Ошибка");
        // Only the refused part is asked again.
        EXPECT_EQ(b.con.cursor_row(), c.mark_row);
        EXPECT_EQ(b.con.cursor_col(), 29);
    }
    // The corrected part is taken and the dialog goes on to the output menu.
    Bio b;
    EXPECT_FALSE(b.run(date_keys("31", "4", "2000") + "30<Enter>"));
    EXPECT_EQ(b.at(24, 7, 7), "s=Старт");
    EXPECT_FALSE(b.con.cell(11, 36).blink);
}

TEST(Biorhythms, EEndsTheOperationInEveryPart) {
    const std::vector<std::string> scripts = {"e<Enter>",
                                              "1<Enter>e<Enter>",
                                              "1<Enter>1<Enter>E<Enter>",
                                              date_keys("1", "1", "2000") + "be<Enter>",
                                              date_keys("1", "1", "2000") + "de<Enter>",
                                              date_keys("1", "1", "2000") + "<Enter>",
                                              date_keys("1", "1", "2000") + "b3<Enter><Enter>"};
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        Bio b;
        EXPECT_TRUE(b.run(script));
        EXPECT_EQ(b.keys.keys_left(), 0u);
        EXPECT_EQ(b.row(1), "");
    }
}

TEST(Biorhythms, StartBeforeBirthIsRefusedAndAskedAgain) {
    Bio b;
    EXPECT_FALSE(b.run(date_keys("11", "4", "1992")));
    // The message stood on the screen; the date is asked anew, from the day.
    EXPECT_EQ(b.con.cursor_row(), 11);
    EXPECT_EQ(b.at(11, 29, 2), "  ");
    EXPECT_FALSE(b.run(date_keys("12", "4", "1992")));
    EXPECT_EQ(b.at(24, 7, 7), "s=Старт");
}

TEST(Biorhythms, ImpossibleBirthDateIsReportedAndEndsTheOperation) {
    for (int year : {0, 1901}) {
        SCOPED_TRACE(year);
        Bio b(29, 2, int16_t(year));
        std::string seen;
        b.keys.on_poll = [&] { seen = b.row(20); };
        EXPECT_TRUE(b.run("x"));
        EXPECT_NE(seen.find(year == 0 ? "29.02.0 невозможна" : "29.02.1901 невозможна"), std::string::npos)
            << seen;
        EXPECT_EQ(b.keys.keys_left(), 0u);
    }
    // Two-digit birth years are years of the 1900s: 29 February 96 is a day.
    Bio b(29, 2, 96);
    EXPECT_FALSE(b.run(""));
    EXPECT_EQ(b.row(20), std::string(18, ' ') + "День Вашего рождения -  Четверг");
}

// The printer heading as the printout begins, from the layout of its lines.
std::string printed_heading(const std::string& weekday, const std::string& date_texts) {
    const std::string esc_so = "\x1b\x0e";
    std::string h;
    h += esc_so + "          Биоритмы     для:"_cp + "\r\n";
    h += "\n";
    h += esc_so + "  Ivanov Ivan\r\n";
    h += "\n" + esc_so + " Дата рождения "_cp + to_cp866(weekday) + ", " + date_texts + "\r\n";
    h += "\n\r\n";
    h += std::string(80, '-') + "\r\n";  // the width of 80 breaks the line
    h += std::string(23, ' ') + "физическое состояние: кривая    o\r\n"_cp;
    h += std::string(23, ' ') + "эмоциональное состояние: кривая +\r\n"_cp;
    h += std::string(23, ' ') + "интеллектуальное состояние:     *\r\n"_cp;
    h += std::string(80, '-');
    h += "\n\r\n";
    h += std::string(30, ' ') + "отрицат.  :  положит.\r\n"_cp;
    h += "\n";
    return h;
}

std::string printed_day(const std::string& date, int p, int e, int i) {
    return "      " + date + std::string(24, ' ') + ":\r\n" + std::string(size_t(p), ' ') + "o\r\r\n" +
           std::string(size_t(e), ' ') + "+\r\r\n" + std::string(size_t(i), ' ') + "*\r\n\r\n";
}

const std::string CLOSING = "\r\n" + std::string(33, ' ') + "*** E n d e ***\f";

TEST(Biorhythms, PrintoutOfTenDays) {
    Bio b;
    EXPECT_TRUE(b.run(date_keys("12", "4", "1992") + "d10<Enter><Enter>"));
    const std::string out = b.printed();
    const std::string heading = printed_heading("Воскрес.", " 12. 4. 1992");
    ASSERT_EQ(out.substr(0, heading.size()), heading);
    std::string days;
    const char* dates[10] = {"12. 4.1992", "13. 4.1992", "14. 4.1992", "15. 4.1992", "16. 4.1992",
                             "17. 4.1992", "18. 4.1992", "19. 4.1992", "20. 4.1992", "21. 4.1992"};
    for (int k = 0; k < 10; ++k) {
        bio::Cycles c = bio::cycles_at(k);
        days += printed_day(dates[k], c.physical_column(), c.emotional_column(), c.intellectual_column());
    }
    EXPECT_EQ(out.substr(heading.size()), days + CLOSING);
    // On paper the zero value 40 stands in column 41, under the ":".
    const size_t first_o = out.find("o\r\r\n", heading.size());
    const size_t line_start = out.rfind('\n', first_o) + 1;
    EXPECT_EQ(first_o - line_start + 1, 41u);
}

TEST(Biorhythms, SecondPrintoutAfterStartGoesOnTheSameJob) {
    Bio b;
    EXPECT_TRUE(b.run(date_keys("12", "4", "1992") + "d1<Enter>" + "s" + date_keys("5", "5", "1992") +
                      "d1<Enter>w1<Enter><Enter>"));
    const std::string heading = printed_heading("Воскрес.", " 12. 4. 1992");
    EXPECT_EQ(b.printed(), heading + printed_day("12. 4.1992", 40, 40, 40) + heading +
                               printed_day(" 5. 5.1992", 40, 31, 28) + printed_day(" 6. 5.1992", 43, 32, 27) +
                               CLOSING);
}

TEST(Biorhythms, ScreenOnlyRunsPrintNothing) {
    Bio b;
    EXPECT_TRUE(b.run(date_keys("12", "4", "1992") + "b5<Enter><Enter>"));
    EXPECT_FALSE(b.root.exists("LPT1.PRN"));
}

TEST(Biorhythms, DayCountsThatDrawNoLines) {
    for (const char* count : {"0", "-4", "x", ""}) {
        SCOPED_TRACE(count);
        Bio b;
        EXPECT_FALSE(b.run(date_keys("12", "4", "1992") + "b" + count + "<Enter>"));
        EXPECT_EQ(b.at(3, 1, 26), " физический ритм       = о");
        EXPECT_EQ(b.at(24, 21, 19), "s=Старт w=дополнить");
    }
}

TEST(Biorhythms, FailedPrinterIsReported) {
    Bio b;
    setenv("ORBIMETER_PRINTER", "|/nonexistent/printer-program", 1);
    EXPECT_FALSE(b.run(date_keys("12", "4", "1992") + "d"));
    unsetenv("ORBIMETER_PRINTER");
    EXPECT_NE(b.row(12).find("Принтер не работает!"), std::string::npos);
    // After a key the start screen comes back.
    EXPECT_FALSE(b.run("x"));
    EXPECT_EQ(b.at(1, 26, 30), "         БИОРИТМЫ             ");
}

}  // namespace
