/*
 * Draws the main menu and turns the typed answer into a command letter or an operation number.
 * read_menu_choice repeats the input until menu_choice returns one of the two; both being zero
 * means the answer was no use. Showing the menu also changes the chart state, since it resets
 * labels and the moment of data set 2.
 */
#include "shell/main_menu.h"

#include "entry/banner.h"
#include "entry/prompts.h"
#include "platform/clock.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"
#include "state/config_files.h"

namespace orbi {

namespace {

// Each item is one text whose last two characters are its key.
const char* const LEFT_ITEMS[14] = {"Радик 1",       "Дома   3",      "Лунный     5",  "Мест.дома  7",
                                    "Переезд    9",  "Транзиты11",    "Прогрессии 12", "Солн. дуги 13",
                                    "Соляр14",       "Лунар15",       "Септар16",      "РадиксМундан17",
                                    "Tripel-Plot18", "Биоритмы    20"};
// Items with the same index share a screen row with LEFT_ITEMS. The blank item leaves its row
// empty yet still has the two characters that show_item cuts off.
const char* const RIGHT_ITEMS[14] = {"Радик 2",
                                     "Дома   4",
                                     "Лунные     6",
                                     "Composit 8",
                                     "Combin10",
                                     "Partner-Tripel-Plot19",
                                     "Прогрессии 21",
                                     "Транзиты за год22",
                                     "Новый 1-й гороскоп p",
                                     "Новый 2-й гороскоп   s",
                                     "Тип домов  h",
                                     "Конфигурация  k",
                                     "  ",
                                     "Exit e"};

// Conversion comes first because CP866 has one byte per letter, so cutting two bytes cuts two
// characters: "Транзиты11" splits into the name and "11". A text shorter than two characters would
// make the length wrap round.
void show_item(Session& s, int row, int col, int key_col, const char* utf8) {
    std::string item = to_cp866(utf8);
    s.con.locate(row, col);
    s.con.print(item.substr(0, item.size() - 2));
    s.con.tab(key_col);
    key_color(s);
    s.con.print(item.substr(item.size() - 2));
    normal_colors(s);
}

// Today as the date field of a data set: "DD.MM. YYYY" from the clock's "MM-DD-YYYY".
std::string today_field() {
    std::string d = system_date();
    // A shorter text is handed back as it is, since the cuts below rely on ten characters.
    if (d.size() < 10) return d;
    return d.substr(3, 2) + "." + d.substr(0, 2) + ". " + d.substr(6, 4);
}

}  // namespace

bool menu_answer_accepted(std::string_view answer) {
    if (std::string_view("psehk\r").find(answer) != std::string_view::npos) return true;
    // The limits apply to the value before it is made whole, so 22.3 is refused rather than taken
    // as 22.
    double v = to_number(answer);
    return v >= 1 && v <= LAST_OPERATION;
}

MenuChoice menu_choice(std::string_view answer) {
    MenuChoice c;
    if (!menu_answer_accepted(answer)) return c;
    if (answer.empty() || answer == "\r") {
        c.operation = 1;
    } else if (answer.size() == 1 && std::string_view("psehk").find(answer[0]) != std::string_view::npos) {
        c.command = answer[0];
    } else {
        // A text such as "ps" passes the acceptance test but is no single letter and lands here;
        // the second range check leaves operation at 0 unless a valid number results.
        int n = nearest_int16(to_number(answer));
        if (n >= 1 && n <= LAST_OPERATION) c.operation = n;
    }
    return c;
}

void show_main_menu(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    st.chart_label = to_cp866("Карта1");
    st.subtitle = to_cp866(" <-карта");
    // Each drawing of the menu overwrites date and time of this data set, so a moment entered
    // there earlier is lost; its other fields are not touched here.
    st.data_text[2][F_DATE] = today_field();
    st.data_text[2][F_TIME] = "01.0000";
    show_banner(s);

    con.locate(4, 36);
    con.print("Работа с: "_cp);
    heading_colors(s);
    con.locate(5, 7);
    con.print("Одним гороскопом"_cp + std::string(12, ' '));
    con.locate(5, 47);
    con.print(" Двумя гороскопами"_cp + std::string(10, ' '));
    normal_colors(s);
    // Fourteen rows from 7 to 20 leave row 22 free for the question.
    for (int i = 0; i < 14; ++i) {
        show_item(s, 7 + i, 8, 32, LEFT_ITEMS[i]);
        show_item(s, 7 + i, 48, 72, RIGHT_ITEMS[i]);
    }
    show_menu_notice(s);
}

MenuChoice read_menu_choice(Session& s) {
    Console& con = s.con;
    // Keys pressed before the question appears are dropped, so they cannot choose an operation by
    // accident.
    con.flush_keys();
    con.locate(22, 8);
    con.print("   Цифра  "_cp);
    for (;;) {
        // The command letters are compared in lower case only, so "P" has to become "p" first.
        std::string answer = lower_case(hinted_input(s, 22, 32));
        normal_color(s);
        MenuChoice c = menu_choice(answer);
        if (c.command || c.operation) return c;
    }
}

}  // namespace orbi
