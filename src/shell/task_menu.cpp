/*
 * Runs the menu as a loop: draw, read one letter, carry it out, draw again, until "z" leaves.
 * Reading the letter also settles shown_slot, the chart the pages are to show, so it has to come
 * before the command runs. The drawing commands set to_plotter themselves before they draw,
 * because the value stays from one command to the next. The listings have conditions of their own
 * and go back to the menu with a message when these are not met.
 */
#include "shell/task_menu.h"

#include <string_view>

#include "astro/houses.h"
#include "graphics/quadrant.h"
#include "graphics/wheel.h"
#include "listings/print_listing.h"
#include "platform/cp866.h"
#include "platform/shell_ops.h"
#include "shell/cross_pages.h"
#include "shell/grid_page.h"
#include "shell/half_sums.h"
#include "shell/page_heading.h"
#include "shell/plot_output.h"
#include "shell/position_pages.h"
#include "state/colors.h"
#include "state/operations.h"

namespace orbi {

namespace {

// One key character at the end of each text.
const char* const ITEMS[12] = {"Графикаg",
                               "Плотp",
                               "Табло данныхl",
                               "Прогр. радиксаr",
                               "Прогр. лунной картыm",
                               "Эфемериды   + Дома  e",
                               "Кресты + Темпераментыk",
                               "Динамический расчет  d",
                               "Аспектыa",
                               "Полусуммы h",
                               "Динамич. квадрант   q",
                               "Вернуться к осн. меню z"};

// Waits for a key so that the text can be read before the caller returns and the menu is drawn
// over it.
void guard_message(Session& s, int col, std::string_view text) {
    s.con.cls();
    s.con.locate(12, col);
    s.con.print(text);
    wait_key(s);
}

// The chart wheel on the plotter, with the printer port sent to the
// plotter's serial port for the time of the drawing.
void plotter_command(Session& s) {
    // A configured "2" gives "COM2:". The port has to be set before plot_wheel draws and is reset
    // after it, so that later printing does not go to the plotter.
    s.dir.set_printer_port("COM" + s.st.config[CFG_PLOTTER_PORT] + ":");
    s.con.cls();
    s.st.to_plotter = 1;
    plot_wheel(s);
    s.dir.set_printer_port("");
}

// The pages and drawings of the task menu; afterwards the menu comes again.
void run_command(Session& s, char key) {
    ChartState& st = s.st;
    switch (key) {
        case 'g':
            st.to_plotter = 0;
            draw_wheel(s);
            break;  // chart wheel on the screen
        case 'p':
            plotter_command(s);
            break;
        case 'l':
        case 'r':
        case 'm':
            listing_command(s, key);
            break;
        case 'e':
            position_page(s);
            break;
        // A command without a menu item: read_task_command accepts "n" although ITEMS does not
        // list it.
        case 'n':
            planet_page(s);
            break;
        case 'k':
            crosses_page(s);
            break;
        case 'd':
            dynamic_page(s);
            break;
        case 'a':
            aspect_page(s);
            break;
        case 'h':
            half_sums_page(s);
            break;
        case 'q':
            st.to_plotter = 0;
            draw_dynamic_quadrant(s);
            break;
        default:
            break;  // "b": the menu again
    }
}

}  // namespace

void show_task_menu(Session& s) {
    show_page_heading(s, "Задание"_cp);
    show_menu_items(s, ITEMS, 12, 8, 38, 1);
    show_menu_notice(s);
}

std::string read_task_command(Session& s) {
    ChartState& st = s.st;
    // Drops keys pressed during the previous page, which would otherwise be taken as the next
    // command.
    s.con.flush_keys();
    s.con.locate(22, 8);
    s.con.print("    Буква     "_cp);
    std::string key = key_loop(s, 22, 38, "g", "gplrmekdahqbzn");
    normal_color(s);
    // Reset for each command, so that an earlier "s" does not carry over to commands that do not
    // ask, such as "a".
    st.shown_slot = 0;
    if (st.slot == 1 && key.size() == 1 && std::string_view("enkdh").find(key[0]) != std::string_view::npos) {
        s.con.locate(22, 8);
        s.con.print("для первого или второго гороскопа? (p/s)"_cp);
        if (key_loop(s, 22, 50, "p", "ps") == "s") st.shown_slot = 1;
        normal_color(s);
    }
    return key;
}

void task_menu(Session& s) {
    for (;;) {
        show_task_menu(s);
        std::string key = read_task_command(s);
        if (key == "z") return;
        run_command(s, key[0]);
    }
}

void listing_command(Session& s, char letter) {
    ChartState& st = s.st;
    if (st.house_system != astro::KOCH) {
        guard_message(s, 17, "Эта команда работает только с домами Коха!    "_cp);
        return;
    }
    if (st.operation != OP_RADIX && st.operation != OP_LOCAL_HOUSES) {
        guard_message(s, 13, "Эта команда работает только с Радиксом и Мест. домами!"_cp);
        return;
    }
    s.con.locate(22, 8);
    s.con.print("Хотите распечатать?       (j/n) "_cp);
    // Both answers go on to print_listing, which is given the letter; only "j" brings the waiting
    // and finished messages.
    std::string answer = key_loop(s, 22, 41, "n", "jn");
    normal_colors(s);
    if (answer == "j") {
        s.con.locate(22, 8);
        s.con.print("Прошу подождать!                   "_cp);
    }
    std::string paper;
    bool done = print_listing(s, letter, answer[0], st.printer, &paper);
    if (answer == "j" && done) {
        s.con.locate(22, 8);
        s.con.print("готово!                         "_cp);
        // Kept in the state because the menu is drawn again after this returns, and show_task_menu
        // then shows the notice.
        st.menu_notice = print_notice(s.dir, paper);
    }
}

}  // namespace orbi
