/*
 * Puts the configuration questions on the text console and keeps each answer as text in st.config.
 * configuration_dialog runs the printer, card and orb pages in turn, house_system_dialog runs its
 * own page, and both end in ask_save_configuration. The printer, card and house-system numbers in
 * the chart state are set along with their entries, so the two must change together. Entries
 * change in memory as soon as a page is answered; the save question only decides whether they also
 * go to disk.
 */
#include "shell/config_dialog.h"

#include <string_view>

#include "entry/banner.h"
#include "entry/prompts.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"
#include "state/config_files.h"

namespace orbi {

namespace {

// The banner and a page heading at row 6, column 7; leaves normal colours.
void show_page(Session& s, std::string_view heading) {
    show_banner(s);
    heading_colors(s);
    s.con.locate(6, 7);
    s.con.print(heading);
    normal_colors(s);
}

// A choice page: heading at row 6, the items from row 8 with their key (the
// last character) at column 39, then the digit question.
// The current entry is the default, so that Enter keeps it; "1" when it is
// none of the allowed digits.
std::string choice_page(Session& s, std::string_view heading, const char* const* items, int count,
                        std::string_view allowed, const std::string& current) {
    show_page(s, heading);
    show_menu_items(s, items, count, 8, 39, 1);
    // The length is tested first, so an empty entry never reaches current[0]. With "1234" allowed,
    // "3" stays the default, while "7" or "12" gives way to "1".
    const bool usable = current.size() == 1 && allowed.find(current[0]) != std::string_view::npos;
    return ask_key(s, "   Цифра  "_cp, usable ? current : "1", allowed);
}

// Zero is refused and 100 is allowed: 0.5 and 100 pass, 0 and 101 do not.
bool orb_accepted(const std::string& answer) {
    const double v = to_number(answer);
    return v > 0 && v <= 100;
}

// The digit ending each text must agree with the count and the allowed digits that
// configuration_dialog passes along; a further printer needs all three changed.
const char* const PRINTERS[4] = {"NEC P5/P6/P7 (+)1", "IBM Proprinter, STAR2", "EPSON3", "Toshiba4"};
const char* const CARDS[5] = {"AGA, CGA (640*200, monochrom)1", "Hercules (720*348, monochrom)2",
                              "EGA      (640*350, цветн.)   3", "VGA      (800*600, цветн.)   4",
                              "Atari    (640*200, monochrom)5"};
// The position counted from 1 is the number stored, and house_system_dialog accepts just 1 to 9,
// so the order of these texts is fixed by saved configurations.
const char* const HOUSE_SYSTEMS[9] = {"Кох  1",          "Плацидус 2",      "Равн. 3",
                                      "Региомонтанус 4", "Кампанус 5",      "Порфирий 6",
                                      "Моринус 7",       "Топоцентрич.  8", "Мерид.   9"};

void orb_page(Session& s) {
    Console& con = s.con;
    show_page(s, " Величина орба для 2-го гороскопа:   "_cp);
    con.locate(8, 8);
    con.print("     Задайте параметр  "_cp);
    key_color(s);
    con.print("0 ... 100");
    normal_colors(s);
    con.print(" для относительного размера"_cp);
    con.locate(9, 8);
    con.print("орбов у второго гороскопа по отношению к первому гороскопу."_cp);
    con.locate(10, 8);
    con.print("В отдельных случаях он мжет достигать  100"_cp);
    con.locate(11, 8);
    con.print("Рекомендованное значение 50"_cp);
    con.locate(22, 8);
    con.print("Ввод"_cp);
    // The current orb is shown and Enter keeps it.
    const std::string& entry = s.st.config[CFG_SECOND_ORBS];
    // A stored entry that is out of range or longer than ten characters is not offered; 50 takes
    // its place.
    const std::string current = orb_accepted(entry) && entry.size() <= 10 ? entry : std::string("50");
    std::string answer;
    for (;;) {
        answer = boxed_input(s, 22, 39, current);
        // The default has already passed orb_accepted or is 50, so Enter ends the loop.
        if (answer.empty()) answer = current;
        if (orb_accepted(answer)) break;
    }
    normal_colors(s);
    s.st.config[CFG_SECOND_ORBS] = answer;
}

}  // namespace

void ask_save_configuration(Session& s) {
    // Answering n returns without undoing anything: the changed entries stay in force in memory.
    if (ask_key(s, "Сохранить конфигурацию?        (j/n)"_cp, "j", "jn") != "j") return;
    std::string error;
    if (save_configuration(s.st, s.dir, error)) return;
    normal_colors(s);
    s.con.locate(22, 8);
    std::string text = "KONFIGP.DAT не записан! Клавиша..."_cp;
    s.con.print(text);
    // Blanks up to the end of the row cover whatever stood there behind the message.
    s.con.spc(79 - s.con.cursor_col());
    wait_key(s);
}

void configuration_dialog(Session& s) {
    ChartState& st = s.st;
    show_banner(s);
    s.con.locate(11, 36);
    s.con.print(" Менять   "_cp);
    s.con.locate(13, 34);
    s.con.print("конфигурацию? "_cp);
    // Leaving here keeps every entry as it was and skips the save question.
    if (ask_key(s, "Выбор(j/n)  "_cp, "j", "jn") != "j") return;

    st.config[CFG_PRINTER] =
        choice_page(s, " Выбор принтера:                  "_cp, PRINTERS, 4, "1234", st.config[CFG_PRINTER]);
    // The number is read back from the entry, so the entry has to be stored first.
    st.printer = nearest_int16(config_value(st, CFG_PRINTER));
    // A "4" chosen here stays "4" until the next start drives it as card 3.
    st.config[CFG_CARD] =
        choice_page(s, " Графическая карта:               "_cp, CARDS, 5, "12345", st.config[CFG_CARD]);
    st.card = nearest_int16(config_value(st, CFG_CARD));
    orb_page(s);
    ask_save_configuration(s);
}

void house_system_dialog(Session& s) {
    ChartState& st = s.st;
    Console& con = s.con;
    show_page(s, " Какая система домов?  "_cp);
    show_menu_items(s, HOUSE_SYSTEMS, 9, 8, 27, 2);
    con.locate(22, 8);
    con.print("   Цифра  "_cp);
    // Zero forces the first pass; a system already set to 1-9 would otherwise skip the question.
    st.house_system = 0;
    while (st.house_system <= 0 || st.house_system >= 10) {
        std::string answer = hinted_input(s, 22, 28);
        // The answer becomes a whole number before the loop tests it, so the range check sees the
        // very value that is kept.
        st.house_system = answer.empty() ? 1 : nearest_int16(to_number(answer));  // Enter gives 1
    }
    normal_colors(s);
    // Written only after the loop, so a rejected answer never reaches the configuration.
    st.config[CFG_HOUSE_SYSTEM] = to_text(st.house_system);
    ask_save_configuration(s);
}

}  // namespace orbi
