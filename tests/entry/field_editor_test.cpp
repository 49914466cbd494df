// The field editor through the screen: keys typed into one field, the stored
// text, its numeric copy and what the field shows at its entry position.
#include "entry/field_editor.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace orbi::test {
namespace {

struct FieldPlace {
    int row, col, max_length;
};

// Entry positions and maximum lengths of the form's fields 0-9.
constexpr FieldPlace PLACES[10] = {{5, 20, 20},  {5, 50, 20}, {8, 18, 11}, {11, 20, 8}, {11, 55, 1},
                                   {14, 20, 20}, {14, 53, 9}, {17, 20, 8}, {20, 19, 9}, {20, 54, 24}};

class FieldEditorTest : public SessionTest {
protected:
    // Types the bytes of `keys_cp866`, each one key, into field f; true when the field was accepted.
    bool edit(int f, std::string_view keys_cp866) {
        for (char ch : keys_cp866) key(Key(1, ch));
        con.locate(PLACES[f].row, PLACES[f].col);
        return completes([&] { edit_field(s, form, f, PLACES[f].max_length); });
    }
    // What the field area shows: the text and the "_" mark, trailing blanks removed.
    std::string shown(int f) const {
        std::string t = to_cp866(at(PLACES[f].row, PLACES[f].col, PLACES[f].max_length + 1));
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return to_utf8(t);
    }
};

struct Accepted {
    int field;
    const char* keys;
    const char* stored;
    double number;  // the numeric copy (unused for fields without one)
};

double numeric_copy(const ChartState& st, int field) {
    switch (field) {
        case F_TIME:
            return st.set_time[0];
        case F_ZONE:
            return st.set_zone[0];
        case F_LAT:
            return st.set_lat[0];
        case F_LON:
            return st.set_lon[0];
        case F_DATE:
            return st.set_year[0];
        default:
            return 0;
    }
}

TEST_F(FieldEditorTest, MasksSupplySeparatorsZerosAndSigns) {
    const Accepted cases[] = {
        {F_DATE, "1205\r", "12.05. 1900", 1900},
        {F_DATE, "120590\r", "12.05. 1990", 1990},
        {F_DATE, "1205907", "12.05. 1990", 1990},  // one key more on the full field accepts it
        {F_DATE, "45\r", "04.05. 1900", 1900},     // leading zeros for days and months from 4 and 2
        {F_DATE, "1.1.\r", "01.01. 1900", 1900},   // "." after one digit supplies the leading zero
        {F_DATE, "..\r", "01.01. 1900", 1900},
        {F_DATE, "3104\r", "31.04. 1900", 1900},  // 31 April passes: only February is checked
        {F_DATE, "2902\r", "29.02. 1900", 1900},
        {F_DATE, "1510\b\b1582\r", "15.10. 1582", 1582},
        {F_DATE, "1503\b\b\b-0044\r", "15.03.-0044", -44},
        {F_DATE, "1503\b\b.+0044\r", "15.03.+0044", 44},  // "." ignored at 8, a sign replaces the blank
        {F_TIME, "14\r", "14.0000", 14},
        {F_TIME, "1430\r", "14.3000", 14.3},
        {F_TIME, "14:\r", "14.0000", 14},
        {F_TIME, "97\r", "09.0700", 9.07},
        {F_TIME, "245959\r", "24.5959", 24.5959},
        {F_TIME, "1430.7\r", "14.3007", 14.3007},  // "." at position 7 is ignored
        {F_TIME, "1\b2.\r", "02.0000", 2},
        {F_ZONE, "-2:\r", "-02.0000", -2},
        {F_ZONE, "2:\r", "-02.0000", -2},  // east of Greenwich unless "+" is typed
        {F_ZONE, "+1:30\r", "+01.3000", 1.3},
        {F_ZONE, "5\r", "-05.0000", -5},
        {F_ZONE, "1+:\r", "+01.0000", 1},  // a sign later replaces the first one
        {F_LAT, "48\r", "+48.0000", 48},
        {F_LAT, "s33\r", "-33.0000", -33},
        {F_LAT, "5231.05\r", "+52.3105", 52.3105},
        {F_LAT, "5.7\r", "+05.0700", 5.07},  // "." pads the degrees; 7 minutes get their 0
        {F_LAT, "48s\r", "-48.0000", -48},
        {F_LON, "01130\r", "-011.3000", -11.3},  // 11° 30' east
        {F_LON, "1130\r", "-113.0000", -113},    // without the leading 0: 113° east
        {F_LON, "w7.\r", "+007.0000", 7},
        {F_LON, "13.24\r", "-013.2400", -13.24},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.keys);
        keys.keys.clear();
        text(c.field).clear();
        ASSERT_TRUE(edit(c.field, c.keys));
        EXPECT_EQ(to_utf8(text(c.field)), c.stored);
        EXPECT_NEAR(numeric_copy(st, c.field), c.number, 1e-9);
    }
}

TEST_F(FieldEditorTest, DateCopiesAndShownText) {
    ASSERT_TRUE(edit(F_DATE, "120590\r"));
    EXPECT_EQ(st.set_day[0], 12);
    EXPECT_EQ(st.set_month[0], 5);
    EXPECT_EQ(st.set_year[0], 1990);
    EXPECT_EQ(shown(F_DATE), "12.05. 1990");
    EXPECT_EQ(sink.beeps, 0);
}

TEST_F(FieldEditorTest, PartialTextsWhileTyping) {
    struct Partial {
        int field;
        const char* keys;
        const char* shown;
    };
    const Partial cases[] = {
        {F_DATE, "12", "12._"},    {F_DATE, "1205", "12.05. 19_"}, {F_DATE, "7", "07._"},
        {F_TIME, "97", "09:07:_"}, {F_TIME, "14:", "14:00:_"},     {F_ZONE, "5", "-05:_"},
        {F_ZONE, "-2", "-2_"},     {F_LAT, "s33", "-33._"},        {F_LAT, ".", "+00._"},
        {F_LON, ".", "-000._"},    {F_LON, "\x94\x31", "-1_"},  // ö counts as east
        {F_LON, "w1", "+1_"},
    };
    for (const Partial& c : cases) {
        SCOPED_TRACE(c.keys);
        keys.keys.clear();
        EXPECT_FALSE(edit(c.field, c.keys));
        EXPECT_EQ(shown(c.field), c.shown);
    }
}

TEST_F(FieldEditorTest, RefusedKeysAndShortFieldsBeep) {
    struct Refusal {
        int field;
        const char* keys;
        const char* shown;
        int beeps;
    };
    const Refusal cases[] = {
        {F_DATE, ".\r", "01._", 1},               // too short to complete
        {F_DATE, "1x-", "1_", 2},                 // a letter and an early sign
        {F_DATE, "1205.", "12.05. 19_", 1},       // "." refused at position 10
        {F_DATE, "1205\b\b..1", "12.05. 1_", 0},  // "." ignored at positions 8 and 9
        {F_TIME, "1x", "1_", 1},
        {F_ZONE, "-2\r", "-2_", 1},  // "-", 2 and Enter only beep
        {F_ZONE, ":", "_", 1},
        {F_LAT, "n4x", "+4_", 1},
        {F_LON, "s", "_", 1},
        {F_SURNAME, "\r", "_", 1},  // an empty surname is not accepted
        {F_SURNAME, "M1", "M_", 1},
        {F_SUMMER, "x", "_", 1},
        {F_NOTES, "a\x01", "a_", 1},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.keys);
        keys.keys.clear();
        sink.beeps = 0;
        EXPECT_FALSE(edit(c.field, c.keys));
        EXPECT_EQ(shown(c.field), c.shown);
        EXPECT_EQ(sink.beeps, c.beeps);
    }
}

TEST_F(FieldEditorTest, RefusedValuesAreShortenedAndEditingGoesOn) {
    struct Value {
        int field;
        const char* keys;
        const char* shown;
    };
    const Value cases[] = {
        {F_DATE, "3102\r", "_"},                               // 31 February: emptied
        {F_DATE, "3002\r", "_"},     {F_DATE, "0005\r", "_"},  // day 0
        {F_DATE, "1213\r", "12.1_"},                           // month 13: first four characters stay
        {F_DATE, "1200\r", "12.0_"}, {F_TIME, "25\r", "2_"},   // hours above 24: first character stays
    };
    for (const Value& c : cases) {
        SCOPED_TRACE(c.keys);
        keys.keys.clear();
        sink.beeps = 0;
        EXPECT_FALSE(edit(c.field, c.keys));
        EXPECT_EQ(shown(c.field), c.shown);
        EXPECT_EQ(sink.beeps, 1);
    }
    // The corrected value then passes.
    keys.keys.clear();
    ASSERT_TRUE(edit(F_DATE, "1213\r2\r"));
    EXPECT_EQ(to_utf8(text(F_DATE)), "12.12. 1900");
}

TEST_F(FieldEditorTest, EscAfterARefusedDateBringsItBackAndEnterRefusesItAgain) {
    text(F_DATE) = "01.01. 1990";
    EXPECT_FALSE(edit(F_DATE, "3102\r\x1b"));
    EXPECT_EQ(shown(F_DATE), "31.02. 1900_");  // the refused text was already stored
    EXPECT_EQ(to_utf8(text(F_DATE)), "31.02. 1900");
    keys.keys.clear();
    key("\r");
    sink.beeps = 0;
    con.locate(8, 18);
    EXPECT_FALSE(completes([&] { edit_field(s, form, F_DATE, 11); }));
    EXPECT_EQ(shown(F_DATE), "_");
    EXPECT_EQ(sink.beeps, 1);
}

TEST_F(FieldEditorTest, FirstKeyReplacesBackspaceCorrectsEscRestores) {
    text(F_PLACE) = "Berlin";
    ASSERT_TRUE(edit(F_PLACE, "\r"));
    EXPECT_EQ(text(F_PLACE), "Berlin");  // Enter keeps the old text

    keys.keys.clear();
    ASSERT_TRUE(edit(F_PLACE, "hamburg\r"));
    EXPECT_EQ(text(F_PLACE), "Hamburg");  // the first key replaced it, capitalised

    keys.keys.clear();
    ASSERT_TRUE(edit(F_PLACE, "\b\bx\r"));
    EXPECT_EQ(text(F_PLACE), "Hambux");

    keys.keys.clear();
    ASSERT_TRUE(edit(F_PLACE, "abc\x1b\r"));
    EXPECT_EQ(text(F_PLACE), "Hambux");
}

TEST_F(FieldEditorTest, NamesAndNotes) {
    // ü typed as its CP437 byte keeps it: it is Б, a capital already.
    ASSERT_TRUE(edit(F_SURNAME,
                     "\x81"
                     "ber\r"));
    EXPECT_EQ(text(F_SURNAME),
              "\x81"
              "ber");
    keys.keys.clear();
    ASSERT_TRUE(edit(F_FIRST_NAME, "anna-maria\r"));
    EXPECT_EQ(text(F_FIRST_NAME), "anna-maria");  // the first name keeps lower case
    keys.keys.clear();
    ASSERT_TRUE(edit(F_PLACE, "\x94rebro\r"));
    EXPECT_EQ(text(F_PLACE)[0], '\x94');  // ö (Ф) keeps its byte
    keys.keys.clear();
    ASSERT_TRUE(edit(F_NOTES, "\r"));  // an empty note is accepted
    EXPECT_EQ(text(F_NOTES), "");
    keys.keys.clear();
    ASSERT_TRUE(edit(F_NOTES, "Geb. 3 Uhr, ca.\r"));
    EXPECT_EQ(text(F_NOTES), "Geb. 3 Uhr. ca.");  // "," and "/" are taken as "." in every field
}

TEST_F(FieldEditorTest, TextWithTwoNulsIsOfferedEmpty) {
    text(F_SURNAME) = std::string("\0\0abc", 5);
    EXPECT_FALSE(edit(F_SURNAME, ""));
    EXPECT_EQ(shown(F_SURNAME), "_");
    keys.keys.clear();
    EXPECT_FALSE(edit(F_SURNAME, "\b\r"));  // nothing to erase or accept: both keys beep
    EXPECT_EQ(sink.beeps, 2);
    keys.keys.clear();
    ASSERT_TRUE(edit(F_SURNAME, "x\r"));
    EXPECT_EQ(text(F_SURNAME), "X");
}

TEST_F(FieldEditorTest, SummerTimeLettersHintAndTable) {
    EXPECT_FALSE(edit(F_SUMMER, ""));
    EXPECT_EQ(at(25, 1, 20), "s = Да - j, нет - n ");
    expect_colours(25, 1, EMPHASIS_FG, NORMAL_BG);
    expect_colours(25, 2, NORMAL_FG, NORMAL_BG);

    struct Letter {
        const char* keys;
        const char* stored;
    };
    for (const Letter& c : {Letter{"J\r", "j"}, Letter{"Y\r", "j"}, Letter{"y\r", "j"}, Letter{"N\r", "n"},
                            Letter{"jn", "j"}}) {
        SCOPED_TRACE(c.keys);
        keys.keys.clear();
        ASSERT_TRUE(edit(F_SUMMER, c.keys));
        EXPECT_EQ(text(F_SUMMER), c.stored);
        EXPECT_EQ(at(25, 1, 30), std::string(30, ' '));  // the hint is cleared
    }

    // "s" shows the table and the form comes back exactly as it was.
    keys.keys.clear();
    text(F_SUMMER).clear();
    con.color(7, 0);
    con.cls();
    ASSERT_TRUE(edit(F_SUMMER, "j\r"));
    const ScreenImage without_table = con.save_screen();
    const int beeps = sink.beeps;

    keys.keys.clear();
    text(F_SUMMER).clear();
    con.color(7, 0);
    con.cls();
    ASSERT_TRUE(edit(F_SUMMER, "s\x1bj\r"));
    EXPECT_EQ(text(F_SUMMER), "j");
    EXPECT_EQ(sink.beeps, beeps);  // "s" does not beep
    EXPECT_TRUE(con.save_screen().cells == without_table.cells);
}

TEST_F(FieldEditorTest, FieldAndCursorMarkColours) {
    text(F_DATE) = "12.05. 1990";
    EXPECT_FALSE(edit(F_DATE, ""));
    expect_colours(8, 18, FIELD_FG, FIELD_BG);
    EXPECT_EQ(at(8, 29, 1), "_");
    EXPECT_EQ(con.cell(8, 29).fg, 15);  // colour 31: 15 blinking
    EXPECT_TRUE(con.cell(8, 29).blink);
    EXPECT_EQ(con.cursor_row(), 8);
    EXPECT_EQ(con.cursor_col(), 29);
    EXPECT_FALSE(con.cursor_visible());

    keys.keys.clear();
    ASSERT_TRUE(edit(F_DATE, "\r"));
    EXPECT_EQ(at(8, 18, 12), "12.05. 1990 ");
    expect_colours(8, 29, NORMAL_FG, NORMAL_BG);  // the "_" gives way to a normal blank
}

TEST_F(FieldEditorTest, HemisphereMarksFollowTheTypedSign) {
    EXPECT_FALSE(edit(F_LAT, "s"));
    EXPECT_EQ(at(17, 31, 18), "северная +/южная  ");
    expect_colours(17, 31, NORMAL_FG, NORMAL_BG);
    expect_colours(17, 42, FIELD_FG, FIELD_BG);  // "южная" stands out

    keys.keys.clear();
    EXPECT_FALSE(edit(F_LAT, "4"));
    expect_colours(17, 31, FIELD_FG, FIELD_BG);  // a digit first: north
    expect_colours(17, 39, NORMAL_FG, NORMAL_BG);

    // The longitude marks rewrite the hint's own words, from column 30.
    keys.keys.clear();
    EXPECT_FALSE(edit(F_LON, "W"));
    EXPECT_EQ(at(20, 30, 20), "восточная -/западная");
    expect_colours(20, 30, NORMAL_FG, NORMAL_BG);
    expect_colours(20, 42, FIELD_FG, FIELD_BG);

    keys.keys.clear();
    EXPECT_FALSE(edit(F_LON, "1"));
    EXPECT_EQ(at(20, 30, 20), "восточная -/западная");
    expect_colours(20, 30, FIELD_FG, FIELD_BG);
    expect_colours(20, 42, NORMAL_FG, NORMAL_BG);
}

TEST_F(FieldEditorTest, MarksOfTheStoredSignsAndNeutral) {
    text(F_LAT) = "-33.5200";
    text(F_LON) = "-011.3000";
    show_latitude_mark(s);
    show_longitude_mark(s);
    expect_colours(17, 42, FIELD_FG, FIELD_BG);
    expect_colours(20, 30, FIELD_FG, FIELD_BG);
    show_neutral_marks(s);
    EXPECT_EQ(at(17, 31, 18), "северная +/южная  ");
    EXPECT_EQ(at(20, 30, 20), "восточная -/западная");
    for (int col = 31; col < 49; ++col) expect_colours(17, col, NORMAL_FG, NORMAL_BG);
    for (int col = 30; col < 50; ++col) expect_colours(20, col, NORMAL_FG, NORMAL_BG);
}

TEST_F(FieldEditorTest, BackspaceOnAFullFieldLeavesTheHintBesideIt) {
    // The "(" of the hints stands right after the zone's and longitude's cells.
    for (int f : {F_ZONE, F_LON}) {
        SCOPED_TRACE(f);
        const FieldPlace p = PLACES[f];
        con.locate(p.row, p.col + p.max_length + 1);
        con.print("(");
        keys.keys.clear();
        EXPECT_FALSE(edit(f, f == F_ZONE ? "-010000\b" : "-0132400\b"));
        EXPECT_EQ(at(p.row, p.col + p.max_length + 1, 1), "(");
        EXPECT_EQ(shown(f), f == F_ZONE ? "-01:00:0_" : "-013.240_");
    }
}

TEST_F(FieldEditorTest, ExtendedKeysBeepAndLeaveTheText) {
    text(F_SURNAME) = "Mueller";
    for (const Key& k : {KEY_LEFT, KEY_HOME, KEY_END, KEY_UP}) key(k);
    ASSERT_TRUE(edit(F_SURNAME, "\r"));
    EXPECT_EQ(text(F_SURNAME), "Mueller");
    EXPECT_EQ(sink.beeps, 4);
    // After one, the first typed key still replaces the text.
    keys.keys.clear();
    key(KEY_RIGHT);
    ASSERT_TRUE(edit(F_SURNAME, "Neu\r"));
    EXPECT_EQ(text(F_SURNAME), "Neu");
}

TEST_F(FieldEditorTest, CyrillicLettersInTheNameFields) {
    struct Case {
        int field;
        const char* typed;   // UTF-8
        const char* stored;  // UTF-8
    };
    const Case cases[] = {
        {F_SURNAME, "иванов", "Иванов"},  {F_SURNAME, "юрьев", "Юрьев"},
        {F_SURNAME, "ёлкина", "Ёлкина"},  {F_PLACE, "санкт-петербург", "Санкт-петербург"},
        {F_FIRST_NAME, "борис", "борис"}, {F_SURNAME, "Щукин", "Щукин"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        keys.keys.clear();
        ASSERT_TRUE(edit(c.field, to_cp866(c.typed) + "\r"));
        EXPECT_EQ(to_utf8(text(c.field)), c.stored);
    }
    EXPECT_EQ(sink.beeps, 0);
    // The German letters keep their bytes; a first ß reads as "с" and becomes "С".
    keys.keys.clear();
    ASSERT_TRUE(edit(F_SURNAME, "\xe1x\r"));
    EXPECT_EQ(text(F_SURNAME), "\x91x");
    // Digits and other signs stay refused.
    keys.keys.clear();
    ASSERT_TRUE(edit(F_SURNAME, "a1\xb3\r"));
    EXPECT_EQ(text(F_SURNAME), "A");
    EXPECT_EQ(sink.beeps, 2);
}

TEST_F(FieldEditorTest, AskChoiceShowsPromptAndDefault) {
    type("X\rq");
    char answer = 0;
    ASSERT_TRUE(completes([&] { answer = ask_choice(s, "Выбор(n/l/a)"_cp, "", "", 'a', "nla"); }));
    EXPECT_EQ(answer, 'a');  // "X" is not allowed; Enter takes the default
    EXPECT_EQ(at(22, 4, 12), "Выбор(n/l/a)");
    EXPECT_EQ(at(22, 18, 2), "a_");

    keys.keys.clear();
    type("N");
    ASSERT_TRUE(
        completes([&] { answer = ask_choice(s, "Записать "_cp, "в банк"_cp, " ?(j/n)", 'j', "jn"); }));
    EXPECT_EQ(answer, 'n');  // lower-cased
    EXPECT_EQ(at(22, 4, 22), "Записать в банк ?(j/n)");
    expect_colours(22, 13, EMPHASIS_FG, NORMAL_BG);
    expect_colours(22, 19, NORMAL_FG, NORMAL_BG);
    EXPECT_EQ(at(22, 4 + 22 + 2, 1), "n");  // the answer at column length + 6
    EXPECT_EQ(at(22, 50, 29), std::string(29, ' '));
}

TEST_F(FieldEditorTest, AskOk) {
    char answer = 0;
    EXPECT_FALSE(completes([&] { answer = ask_ok(s); }));
    EXPECT_EQ(at(22, 4, 14), "ok? (j/n)   j_");

    for (auto [keys_utf8, want] : {std::pair{"\r", 'j'}, std::pair{"J", 'j'}, std::pair{"xN", 'n'}}) {
        keys.keys.clear();
        type(keys_utf8);
        ASSERT_TRUE(completes([&] { answer = ask_ok(s); }));
        EXPECT_EQ(answer, want);
        EXPECT_EQ(at(22, 4, 75), std::string(75, ' '));
    }
}

}  // namespace
}  // namespace orbi::test
