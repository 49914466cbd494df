// Whole runs of the program from a key script, asserting the screens at the
// rows and columns their layout fixes and the configuration files afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "run_fixture.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::string HINT = "1   ◄─┘";

}  // namespace

TEST(ProgramRun, FirstStartInEmptyDirectoryEndsAndSavesDataSets) {
    ProgramRun r;
    r.run(NEW_PERSON + "e<Enter>j");
    ASSERT_FALSE(r.keys_used_up);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.con().row_text(1), "Конец работы");
    EXPECT_EQ(r.dir.read("KONFIGP.DAT"), crlf_lines(REFERENCE_CONFIG_LINES));
    // The data sets as they stand at the end: the first person as entered, and
    // data set 2 with today at 01:00, the main menu's reset of the reference date.
    std::vector<std::string> want;
    for (int d = 0; d < 3; ++d)
        for (int f = 0; f < 11; ++f) want.push_back(r.st().data_text[d][f]);
    EXPECT_EQ(want[F_SURNAME], "Ivanov");
    EXPECT_EQ(want[F_PLACE], "Berlin");
    EXPECT_EQ(want[F_LAT], "+52.3105");
    EXPECT_EQ(want[2 * 11 + F_DATE], "05.03. 2024");
    EXPECT_EQ(want[2 * 11 + F_TIME], "01.0000");
    EXPECT_EQ(r.dir.read("KONFIG.DAT"), crlf_lines(want));
}

TEST(ProgramRun, EndWithoutSavingLeavesKonfigDat) {
    ProgramRun r;
    r.dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    r.run(NEW_PERSON + "e<Enter>n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.con().row_text(1), "Конец работы");
    EXPECT_EQ(r.dir.read("KONFIG.DAT"), crlf_lines(numbered_data_lines()));
}

TEST(ProgramRun, FailedSaveAtTheEndKeepsTheOldFileAndSaysSo) {
    ProgramRun r;
    r.dir.write("KONFIGP.DAT", crlf_lines(REFERENCE_CONFIG_LINES));
    r.dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    r.prepare(NEW_PERSON + "e<Enter>jjn").data_dir().simulate_full_disk(true);
    r.run("");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.con().row_text(1), "Конец работы");
    EXPECT_EQ(r.dir.read("KONFIG.DAT"), crlf_lines(numbered_data_lines()));
}

TEST(ProgramRun, ShortKonfigDatStopsBeforeTheFirstScreen) {
    ProgramRun r;
    std::vector<std::string> lines = numbered_data_lines();
    lines.resize(30);
    r.dir.write("KONFIG.DAT", crlf_lines(lines));
    r.run("e<Enter>j");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.error.find("KONFIG.DAT: line 31"), std::string::npos) << r.error;
    EXPECT_EQ(r.dir.read("KONFIG.DAT"), crlf_lines(lines));
    EXPECT_FALSE(r.dir.exists("KONFIGP.DAT"));
}

TEST(ProgramRun, MainMenuLayout) {
    ProgramRun r;
    r.run(NEW_PERSON);
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(1, 29, 24), " ORBIMETER  Version 2.1 ");
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(r.text(5, 7, 28), "Одним гороскопом            ");
    EXPECT_EQ(r.text(5, 47, 28), " Двумя гороскопами          ");
    struct Item {
        int row, col;
        const char* text;
        int key_col;
        const char* key;
    };
    const Item items[] = {
        {7, 8, "Радик", 32, " 1"},         {7, 48, "Радик", 72, " 2"},
        {10, 8, "Мест.дома", 32, " 7"},    {10, 48, "Composit", 72, " 8"},
        {12, 8, "Транзиты", 32, "11"},     {12, 48, "Partner-Tripel-Plot", 72, "19"},
        {13, 48, "Прогрессии", 72, "21"},  {15, 48, "Новый 1-й гороскоп", 72, " p"},
        {18, 8, "РадиксМундан", 32, "17"}, {18, 48, "Конфигурация", 72, " k"},
        {20, 8, "Биоритмы", 32, "20"},     {20, 48, "Exit", 72, " e"},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.text);
        EXPECT_EQ(r.text(it.row, it.col, int(to_cp866(it.text).size())), it.text);
        EXPECT_EQ(r.text(it.row, it.key_col, 2), it.key);
        EXPECT_EQ(r.con().cell(it.row, it.key_col + 1).fg, 10);  // key colour
    }
    EXPECT_EQ(r.con().row_text(14).substr(0, 3), "║");  // row 14, right column blank
    EXPECT_EQ(r.con().cell(5, 7).fg, 0);
    EXPECT_EQ(r.con().cell(5, 7).bg, 7);
    EXPECT_EQ(r.con().cell(7, 8).fg, 15);
    EXPECT_EQ(r.con().cell(7, 8).bg, 1);
    EXPECT_EQ(r.text(22, 8, 10), "   Цифра  ");
    EXPECT_EQ(r.text(22, 32, 7), HINT);
    EXPECT_EQ(r.st().data_text[2][F_DATE], "05.03. 2024");
    EXPECT_EQ(r.st().data_text[2][F_TIME], "01.0000");
}

TEST(ProgramRun, MainMenuAnswers) {
    struct Case {
        const char* answer;
        int operation;
    };
    // 0: rejected, the hint is shown again and the menu waits.
    const Case cases[] = {{"", 1},     {"ps", 0},  {"1.5", 2}, {"2.5", 2},   {"0.6", 0},
                          {"22.6", 0}, {"21", 21}, {"3", 3},   {"psehk", 0}, {"x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ProgramRun r;
        // Operation 2 first asks for the second person, 21 for the reference date.
        r.run(NEW_PERSON + c.answer + "<Enter>" + (c.operation == 2 ? NEW_PERSON : "") +
              (c.operation == 21 ? NEW_REFERENCE : ""));
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_EQ(r.st().operation, c.operation);
        if (c.operation == 0) {
            EXPECT_EQ(r.text(22, 32, 7), HINT);
            EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
        } else {
            EXPECT_EQ(r.text(5, 37, 7), "Задание");
        }
    }
}

TEST(ProgramRun, UpperCaseLettersWork) {
    ProgramRun r;
    r.run(NEW_PERSON + "E<Enter>");
    EXPECT_EQ(r.text(22, 8, 30), "Cохранить     имена?     (j/n)");
    EXPECT_EQ(r.text(22, 40, 2), "j_");

    ProgramRun k;
    k.run(NEW_PERSON + "K<Enter>");
    EXPECT_EQ(k.text(11, 36, 10), " Менять   ");
    EXPECT_EQ(k.text(13, 34, 14), "конфигурацию? ");

    ProgramRun p;
    p.run(NEW_PERSON + "P<Enter>" + NEW_PERSON);  // a new first chart, then the menu again
    EXPECT_EQ(p.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(p.text(22, 32, 7), HINT);
}

TEST(ProgramRun, OperationHeadingAndTaskMenu) {
    ProgramRun r;
    r.run(NEW_PERSON + "<Enter>");
    // "Радкс <-карта" has 13 characters: heading column 40 - 6.
    EXPECT_EQ(r.text(4, 34, 13), "Радкс <-карта");
    EXPECT_EQ(r.text(4, 68, 11), "Карта1 *** ");
    EXPECT_EQ(r.con().cell(4, 34).bg, 7);
    EXPECT_EQ(r.text(5, 37, 7), "Задание");
    EXPECT_EQ(r.text(8, 8, 7), "Графика");
    EXPECT_EQ(r.text(13, 8, 20), "Эфемериды   + Дома  ");
    EXPECT_EQ(r.text(13, 38, 1), "e");
    EXPECT_EQ(r.text(19, 8, 21), "Вернуться к осн. меню");
    EXPECT_EQ(r.text(19, 38, 1), "z");
    EXPECT_EQ(r.con().cell(19, 38).fg, 10);
    EXPECT_EQ(r.text(22, 8, 14), "    Буква     ");
    EXPECT_EQ(r.text(22, 38, 2), "g_");
    EXPECT_TRUE(r.con().cell(22, 39).blink);  // colour 31: white, blinking

    ProgramRun two;
    two.run(NEW_PERSON + "2<Enter>" + NEW_PERSON);
    // "Радкс-сравнить": 14 characters, column 33; "Карта 2 " ends at column 73.
    EXPECT_EQ(two.text(4, 33, 14), "Радкс-сравнить");
    EXPECT_EQ(two.text(4, 66, 13), "Карта 2  *** ");
}

TEST(ProgramRun, SecondPersonIsAskedForOncePerRun) {
    ProgramRun r;
    r.run(NEW_PERSON + "2<Enter>" + NEW_PERSON + "z4<Enter>");
    EXPECT_EQ(r.st().have_second, 1);
    EXPECT_EQ(r.st().operation, 4);
    EXPECT_EQ(r.text(5, 37, 7), "Задание");  // operation 4 went straight on: no second entry

    ProgramRun first;
    first.run(NEW_PERSON + "4<Enter>");
    EXPECT_EQ(first.st().data_set, 1);  // the form is open for the second person
    EXPECT_EQ(first.text(4, 66, 13), "Карта 2  *** ");
}

TEST(ProgramRun, TaskMenuKeysAndReturn) {
    ProgramRun r;
    // An unknown key is ignored; "b", a page after its key and a listing shown
    // on the screen after its five keys, and the wheel after the two keys of its
    // print question, lead back to the menu; "z" returns.
    r.run(NEW_PERSON +
          "1<Enter>xba<Enter>e<Enter>gxx"
          "ln<Enter><Enter><Enter><Enter><Enter>"
          "z");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
}

TEST(ProgramRun, ConfigurationDialogWritesEntriesOneToFour) {
    ProgramRun r;
    std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
    lines[4] = " j";
    lines[13] = "l,blank";
    lines[29] = "15";
    r.dir.write("KONFIGP.DAT", crlf_lines(lines));
    r.dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    // Printer 2, card 4, orb 0 and 101 refused, then 30; save.
    r.run(NEW_PERSON +
          "k<Enter>j24"
          "0<Enter>101<Enter>30<Enter>"
          "j");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");  // back in the main menu
    EXPECT_EQ(r.st().printer, 2);
    EXPECT_EQ(r.st().card, 4);
    std::vector<std::string> want = lines;
    want[0] = "2";
    want[1] = "4";  // a "4" chosen in the dialog is saved as "4"
    want[2] = "30";
    EXPECT_EQ(r.dir.read("KONFIGP.DAT"), crlf_lines(want));
    EXPECT_EQ(r.dir.read("KONFIG.DAT"), crlf_lines(numbered_data_lines()));
}

TEST(ProgramRun, ConfigurationDialogPages) {
    ProgramRun r;
    r.run(NEW_PERSON + "k<Enter>j");
    EXPECT_EQ(r.text(6, 7, 34), " Выбор принтера:                  ");
    EXPECT_EQ(r.text(8, 8, 16), "NEC P5/P6/P7 (+)");
    EXPECT_EQ(r.text(8, 39, 1), "1");
    EXPECT_EQ(r.text(11, 8, 7), "Toshiba");
    EXPECT_EQ(r.text(22, 8, 10), "   Цифра  ");
    EXPECT_EQ(r.text(22, 20, 2), "1_");

    ProgramRun c;
    c.run(NEW_PERSON + "k<Enter>j<Enter>");
    EXPECT_EQ(c.text(6, 7, 34), " Графическая карта:               ");
    EXPECT_EQ(c.text(10, 8, 29), "EGA      (640*350, цветн.)   ");
    EXPECT_EQ(c.text(10, 39, 1), "3");
    EXPECT_EQ(c.text(12, 39, 1), "5");

    ProgramRun o;
    o.run(NEW_PERSON + "k<Enter>j<Enter><Enter>");
    EXPECT_EQ(o.text(6, 7, 37), " Величина орба для 2-го гороскопа:   ");
    EXPECT_EQ(o.text(8, 8, 59), "     Задайте параметр  0 ... 100 для относительного размера");
    EXPECT_EQ(o.text(10, 8, 42), "В отдельных случаях он мжет достигать  100");
    EXPECT_EQ(o.text(22, 8, 4), "Ввод");
    EXPECT_EQ(o.text(22, 39, 2), "50");

    ProgramRun no;  // "n": back to the menu, nothing written
    no.run(NEW_PERSON + "k<Enter>n");
    EXPECT_EQ(no.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(no.dir.read("KONFIGP.DAT"), crlf_lines(REFERENCE_CONFIG_LINES));
}

TEST(ProgramRun, VgaCardIsDrivenAsEgaAndSavedSo) {
    ProgramRun r;
    std::vector<std::string> lines = REFERENCE_CONFIG_LINES;
    lines[1] = "4";
    r.dir.write("KONFIGP.DAT", crlf_lines(lines));
    r.dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    r.prepare(NEW_PERSON + "h<Enter>3<Enter>j" + NEW_PERSON);
    r.run("");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.st().card, 3);
    EXPECT_EQ(r.st().house_system, 3);
    std::vector<std::string> want = lines;
    want[1] = "3";
    want[3] = " 3";  // the house system as the screen prints it, with its leading blank
    EXPECT_EQ(r.dir.read("KONFIGP.DAT"), crlf_lines(want));
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");  // a new first chart, then the menu
}

TEST(ProgramRun, HouseSystemDialog) {
    ProgramRun r;
    r.run(NEW_PERSON + "h<Enter>");
    EXPECT_EQ(r.text(6, 7, 23), " Какая система домов?  ");
    EXPECT_EQ(r.text(8, 8, 5), "Кох  ");
    EXPECT_EQ(r.text(8, 27, 2), " 1");
    EXPECT_EQ(r.text(15, 8, 14), "Топоцентрич.  ");
    EXPECT_EQ(r.text(16, 27, 2), " 9");
    EXPECT_EQ(r.text(22, 28, 7), HINT);

    ProgramRun d;  // 0 and 10 refused, an empty answer is 1; not saved
    d.dir.write("KONFIGP.DAT", crlf_lines(REFERENCE_CONFIG_LINES));
    d.run(NEW_PERSON + "h<Enter>0<Enter>10<Enter><Enter>n");
    ASSERT_TRUE(d.keys_used_up);
    EXPECT_EQ(d.st().house_system, 1);
    EXPECT_EQ(d.st().config[CFG_HOUSE_SYSTEM], " 1");
    EXPECT_EQ(d.dir.read("KONFIGP.DAT"), crlf_lines(REFERENCE_CONFIG_LINES));
}
