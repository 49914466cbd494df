// The data-entry form through the screen: the start menu, the labels and
// templates at their places, the three modes, the weekday and the "ok?" loop.
#include "entry/chart_form.h"

#include <gtest/gtest.h>

#include "support/records.h"
#include "support/session.h"

namespace orbi::test {
namespace {

struct Label {
    int row, col;
    const char* text;
};

// The labels, templates and hints of the date/time block and the place block.
const Label DATE_TIME_BLOCK[] = {
    {7, 18, "Дн.Мс.ёГод "}, {8, 10, " Дата:"},        {10, 20, "чс:мн:ск"},    {10, 54, "j/n"},
    {11, 10, "  время:"},   {11, 43, "Летнее время"}, {11, 57, " (1 час)   "},
};
const Label PLACE_BLOCK[] = {
    {13, 53, "ёчс:мн:ск"},     {14, 10, "МСТ:"},          {14, 43, "Час.пояс: "},
    {14, 63, "(Москва -2   "}, {15, 64, "зима, -3 лето"}, {16, 20, "ёгр.мнск"},
    {16, 64, "итп.)"},         {17, 10, "Широта:"},       {17, 30, "("},
    {17, 49, "  -)"},          {19, 19, "ё гр.мнск"},     {20, 10, "Долгота:"},
    {20, 50, " +)"},
};

// A full data set in its stored forms.
const Person MUELLER{"Anna",   "Mueller",  "12.05. 1990", "14.3000",   "n",
                     "Berlin", "-01.0000", "+52.3105",    "-013.2400", "Notiz"};

class ChartFormTest : public SessionTest {
protected:
    ChartFormTest() { st.chart_label = "Радикс"_cp; }

    bool enter(int mode) {
        return completes([&] { enter_chart_data(s, mode); });
    }

    void expect_labels(const Label* labels, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const std::string want = labels[i].text;
            EXPECT_EQ(at(labels[i].row, labels[i].col, int(to_cp866(want).size())), want)
                << "at " << labels[i].row << ", " << labels[i].col;
        }
    }
    template <size_t N>
    void expect_labels(const Label (&labels)[N]) {
        expect_labels(labels, N);
    }
};

TEST_F(ChartFormTest, StartMenuOfBirthData) {
    EXPECT_FALSE(enter(1));
    EXPECT_EQ(at(4, 68, 11), "Радикс *** ");  // column 79 - (6 + 5)
    expect_colours(4, 68, FIELD_FG, FIELD_BG);
    EXPECT_EQ(at(11, 36, 10), "Ваш выбор:");
    EXPECT_EQ(at(13, 27, 27), "Ввести новые данные       n");
    EXPECT_EQ(at(14, 27, 27), "Последний гороскоп        l");
    EXPECT_EQ(at(15, 27, 27), "Загрузить из банка данных a");
    expect_colours(15, 53, EMPHASIS_FG, NORMAL_BG);
    expect_colours(15, 52, NORMAL_FG, NORMAL_BG);
    EXPECT_EQ(at(22, 4, 16), "Выбор(n/l/a)  a_");
}

TEST_F(ChartFormTest, NewDataSetStartsEmptyWithoutSeparators) {
    set_person(st, MUELLER, 0);
    st.data_text[0][F_SPARE] = "x";
    type("n");
    EXPECT_FALSE(enter(1));
    for (int f = 0; f < DATA_FIELDS; ++f) EXPECT_EQ(text(f), "") << "field " << f;
    EXPECT_EQ(at(5, 10, 8), "Фамилия:");
    EXPECT_EQ(at(5, 43, 5), " Имя:");
    EXPECT_EQ(at(19, 54, 10), "Заметки:  ");
    expect_labels(DATE_TIME_BLOCK);
    expect_labels(PLACE_BLOCK);
    // Time and zone show empty; the hints keep their plain form without marks.
    EXPECT_EQ(at(11, 20, 8), std::string(8, ' '));
    EXPECT_EQ(at(14, 53, 9), std::string(9, ' '));
    EXPECT_EQ(at(17, 30, 23), "(северная +/южная    -)");
    EXPECT_EQ(at(20, 29, 24), "(восточная -/западная +)");
    expect_colours(17, 31, NORMAL_FG, NORMAL_BG);
    // Editing starts at the surname.
    EXPECT_EQ(at(5, 20, 1), "_");
}

TEST_F(ChartFormTest, TypedFieldsAreStoredAsTheyAreAccepted) {
    type("nmueller\ranna\r1205\r14\rn\rberlin\r");
    EXPECT_FALSE(enter(1));
    EXPECT_EQ(text(F_SURNAME), "Mueller");
    EXPECT_EQ(text(F_FIRST_NAME), "anna");
    EXPECT_EQ(text(F_DATE), "12.05. 1900");
    EXPECT_EQ(st.set_day[0], 12);
    EXPECT_EQ(st.set_month[0], 5);
    EXPECT_EQ(st.set_year[0], 1900);
    EXPECT_EQ(text(F_TIME), "14.0000");
    EXPECT_DOUBLE_EQ(st.set_time[0], 14);
    EXPECT_EQ(text(F_SUMMER), "n");
    EXPECT_EQ(text(F_PLACE), "Berlin");
    EXPECT_EQ(at(5, 20, 8), "Mueller ");
    EXPECT_EQ(at(8, 18, 11), "12.05. 1900");
    EXPECT_EQ(at(8, 43, 11), "---------> ");
    EXPECT_EQ(at(11, 20, 8), "14:00:00");
    EXPECT_EQ(at(11, 55, 1), "n");
    EXPECT_EQ(at(14, 20, 6), "Berlin");
}

TEST_F(ChartFormTest, LastDataSetShowsItsTextsWithSeparatorsAndMarks) {
    set_person(st, MUELLER, 0);
    type("l");
    EXPECT_FALSE(enter(1));
    EXPECT_EQ(at(5, 20, 7), "Mueller");
    EXPECT_EQ(at(5, 50, 4), "Anna");
    EXPECT_EQ(at(8, 18, 11), "12.05. 1990");
    EXPECT_EQ(at(11, 20, 8), "14:30:00");
    EXPECT_EQ(at(11, 55, 1), "n");
    EXPECT_EQ(at(14, 20, 6), "Berlin");
    EXPECT_EQ(at(14, 53, 9), "-01:00:00");
    EXPECT_EQ(at(17, 20, 8), "+52.3105");
    EXPECT_EQ(at(20, 19, 9), "-013.2400");
    EXPECT_EQ(at(20, 54, 5), "Notiz");
    expect_colours(14, 53, FIELD_FG, FIELD_BG);
    // North and east stand out.
    expect_colours(17, 31, FIELD_FG, FIELD_BG);
    expect_colours(17, 42, NORMAL_FG, NORMAL_BG);
    expect_colours(20, 31, FIELD_FG, FIELD_BG);
    expect_colours(20, 42, NORMAL_FG, NORMAL_BG);
}

TEST_F(ChartFormTest, WeekdayFollowsTheCalendarSwitch) {
    set_person(st, MUELLER, 0);
    struct Case {
        const char* date;
        const char* weekday;
    };
    for (const Case& c : {Case{"04.10. 1582", "Четверг   "}, Case{"15.10. 1582", "Пятница   "},
                          Case{"12.04. 1992", "Воскрес.  "}}) {
        SCOPED_TRACE(c.date);
        keys.keys.clear();
        text(F_DATE) = c.date;
        type("l");
        EXPECT_FALSE(enter(1));
        EXPECT_EQ(at(8, 43, 21), std::string("---------> ") + c.weekday);
        expect_colours(8, 43, NORMAL_FG, NORMAL_BG);
    }
    // A typed date gets its weekday as soon as it is accepted.
    keys.keys.clear();
    type("l\r\r0410\b\b1582\r");
    EXPECT_FALSE(enter(1));
    EXPECT_EQ(at(8, 43, 21), "---------> Четверг   ");
}

TEST_F(ChartFormTest, ReferenceDataShowOnlyDateTimeAndPlace) {
    st.data_set = 2;
    set_person(st, MUELLER, 2);
    EXPECT_FALSE(enter(2));
    EXPECT_EQ(at(4, 68, 11), "Радикс *** ");
    EXPECT_EQ(inside(5), "");
    EXPECT_EQ(at(7, 10, 7), "Bezugs-");
    EXPECT_EQ(at(10, 10, 7), "Bezugs-");
    EXPECT_EQ(at(13, 10, 12), "Aufenthalts-");
    expect_labels(DATE_TIME_BLOCK);
    expect_labels(PLACE_BLOCK);
    EXPECT_EQ(at(8, 18, 12), "12.05. 1990_");  // editing starts at the date
    EXPECT_EQ(at(11, 20, 8), "14:30:00");
    EXPECT_EQ(at(19, 54, 10), std::string(10, ' '));  // no note
    EXPECT_EQ(at(20, 54, 5), std::string(5, ' '));
}

TEST_F(ChartFormTest, ResidenceShowsOnlyThePlace) {
    st.data_set = 1;
    set_person(st, MUELLER, 1);
    EXPECT_FALSE(enter(3));
    for (int row : {5, 7, 8, 10, 11}) EXPECT_EQ(inside(row), "") << "row " << row;
    EXPECT_EQ(at(13, 10, 12), "Aufenthalts-");
    expect_labels(PLACE_BLOCK);
    EXPECT_EQ(at(14, 20, 7), "Berlin_");  // editing starts at the place
    EXPECT_EQ(at(17, 20, 8), "+52.3105");
}

TEST_F(ChartFormTest, OkNoKeepsTheTextsAndEnterAcceptsThem) {
    // The place is in the register, so its lookup asks nothing and only edits the values.
    root.write("ORT.TXT", place_bytes("Berlin", "-01.0000", "+52.3105", "-013.2400"));
    st.data_set = 2;
    set_person(st, MUELLER, 2);
    auto pass = [&] {
        type("\r\r\r\r");  // date, time, summer time, place
        type("\r\r\r");    // zone, latitude, longitude
    };
    pass();
    type("n");
    pass();
    type("j");
    ASSERT_TRUE(completes([&] { enter_chart_data(s, 2); }));
    EXPECT_TRUE(keys.keys.empty());
    std::string* f = st.data_text[2];
    EXPECT_EQ(f[F_DATE], "12.05. 1990");
    EXPECT_EQ(f[F_TIME], "14.3000");
    EXPECT_EQ(f[F_SUMMER], "n");
    EXPECT_EQ(f[F_PLACE], "Berlin");
    EXPECT_EQ(f[F_ZONE], "-01.0000");
    EXPECT_EQ(f[F_LAT], "+52.3105");
    EXPECT_EQ(f[F_LON], "-013.2400");
    EXPECT_EQ(st.set_year[2], 1990);
    EXPECT_DOUBLE_EQ(st.set_time[2], 14.3);
    EXPECT_EQ(at(11, 20, 8), "14:30:00");
    EXPECT_EQ(at(22, 4, 75), std::string(75, ' '));
}

TEST_F(ChartFormTest, BirthDataLoopEndsOnlyWithOk) {
    root.write("ORT.TXT", place_bytes("Berlin", "-01.0000", "+52.3105", "-013.2400"));
    set_person(st, MUELLER, 0);
    auto pass = [&] {
        type("\r\r\r\r\r\r");  // surname, first name, date, time, summer time, place
        type("\r\r\r");        // zone, latitude, longitude
        type("\r");            // note
    };
    type("l");
    pass();
    type("n");
    pass();
    type("j");
    type("n");  // the register step: do not write the new person
    ASSERT_TRUE(enter(1));
    EXPECT_TRUE(keys.keys.empty());
    EXPECT_EQ(text(F_SURNAME), "Mueller");
    EXPECT_EQ(text(F_TIME), "14.3000");
    EXPECT_EQ(text(F_NOTES), "Notiz");
}

TEST_F(ChartFormTest, RegisterChoiceWithAnEmptyRegisterAsksTheStartChoiceAgain) {
    set_person(st, MUELLER, 0);
    const std::string before[] = {text(F_SURNAME), text(F_DATE), text(F_LON)};
    type("a");
    type(" ");  // the notice that the register is empty
    EXPECT_FALSE(enter(1));
    // Back at the start choice, not on a form of nothing.
    EXPECT_EQ(at(22, 4, 12), "Выбор(n/l/a)");
    EXPECT_EQ(at(11, 36, 10), "Ваш выбор:");
    EXPECT_EQ(text(F_SURNAME), before[0]);
    EXPECT_EQ(text(F_DATE), before[1]);
    EXPECT_EQ(text(F_LON), before[2]);
    EXPECT_TRUE(root.read("PERSON.TXT").empty());
}

TEST_F(ChartFormTest, EditingForms) {
    EXPECT_EQ(time_editing_form("14.3000", ":"), "14:30:00");
    EXPECT_EQ(zone_editing_form("-02.0000", ":"), "-02:00:00");
    EXPECT_EQ(zone_editing_form("+01.3015", ""), "+013015");
    EXPECT_EQ(time_editing_form("", ":"), "");
}

}  // namespace
}  // namespace orbi::test

namespace orbi::test {
namespace {

// A date the calendar in force lacks is taken (stored records may hold one)
// and row 25 says which day is charted, once the date is accepted and again
// before "ok?"; 30.02 is refused by the field itself.
TEST_F(ChartFormTest, DateTheCalendarLacksIsNamedOnRow25) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* notice;
    };
    const Case cases[] = {
        {"2902", "29.02. 1900", "29.02.1900 нет в календаре: расчет на 01.03.1900"},
        {"290291", "29.02. 1991", "29.02.1991 нет в календаре: расчет на 01.03.1991"},
        {"2902\b\b2000", "29.02. 2000", ""},
        {"2902\b\b1500", "29.02. 1500", ""},  // a Julian leap year
        {"310490", "31.04. 1990", "31.04.1990 нет в календаре: расчет на 01.05.1990"},
        {"300290\r010390", "01.03. 1990", ""},  // 30.02 is not accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        keys.keys.clear();
        set_person(st, MUELLER, 0);
        type(std::string("l\r\r") + c.typed + "\r");
        EXPECT_FALSE(enter(1));  // waiting in the clock time
        EXPECT_EQ(text(F_DATE), c.stored);
        const std::string notice = c.notice;
        EXPECT_EQ(at(25, 1, 79), notice + std::string(79 - to_cp866(notice).size(), ' '));
    }
    // At "ok?" of the whole birth-data pass (whose end clears row 25) the notice
    // stands again; the reference form says the same.
    root.write("ORT.TXT", place_bytes("Berlin", "-01.0000", "+52.3105", "-013.2400"));
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        keys.keys.clear();
        st.data_set = mode == 1 ? 0 : 2;
        set_person(st, MUELLER, st.data_set);
        st.data_text[st.data_set][F_DATE] = "31.04. 1990";
        type(mode == 1 ? "l\r\r\r\r\r\r\r\r\r\r" : "\r\r\r\r\r\r\r");
        EXPECT_FALSE(completes([&] { enter_chart_data(s, mode); }));
        EXPECT_EQ(at(22, 4, 9), "ok? (j/n)");
        EXPECT_EQ(at(25, 1, 48), "31.04.1990 нет в календаре: расчет на 01.05.1990");
    }
}

}  // namespace
}  // namespace orbi::test
