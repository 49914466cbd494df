// The biorhythm dialog: start screen, start date, output menu, the curves on
// the screen (rows 1-24 scrolling) and on the printer (channel 1 on "LPT1:").
#include "biorhythm/biorhythms.h"

#include <algorithm>
#include <cmath>

#include "biorhythm/cycles.h"
#include "entry/banner.h"
#include "entry/prompts.h"
#include "platform/channel.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"
#include "state/config_files.h"

namespace orbi {

namespace {

constexpr char ESC = 27, SO = 14, LF = 10, CR = 13, FF = 12;

// Colours of the biorhythm screens.
constexpr int GREEN = 2, BLACK = 0, GREY = 7, YELLOW = 14, RED = 4;
constexpr int BLINK_BLACK = 16, BLINK_LIGHT_RED = 28, BLINK_LIGHT_CYAN = 27;

// The largest count of days one output takes: the count is a 16-bit number.
constexpr int MAX_DAYS = 32767;

// How the user leaves an output or a menu.
enum class Next { end, start_screen, more };

std::string blanks(int n) { return std::string(size_t(std::max(n, 0)), ' '); }

std::string trim_right(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string trim(std::string_view text) {
    size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = text.find_last_not_of(' ');
    return std::string(text.substr(a, b - a + 1));
}

// A typed "e" ends the operation wherever a date part or a day count is asked.
bool is_end_answer(std::string_view text) { return lower_case(trim(text)) == "e"; }

int nearest_int(double value) {
    double r = std::nearbyint(value);
    if (!(r > -2e9 && r < 2e9)) return 0;
    return int(r);
}

// The day count as typed: its number taken to the nearest whole number; 0,
// negative or no number draws no lines.
int day_count(std::string_view text) {
    int n = nearest_int(to_number(text));
    return std::clamp(n, 0, MAX_DAYS);
}

// The date as "##_." "##_." "####" write it.
std::string date_columns(const bio::Date& d) {
    const double dm[2] = {double(d.day), double(d.month)};
    return format_using("##_.", dm) + format_using("####", double(d.year));
}

class Biorhythm {
public:
    Biorhythm(Session& s, int set) : s_(s), con_(s.con), channels_(s.con, s.dir), set_(set) {}

    void run();

private:
    void field_colors() { heading_colors(s_); }
    void plain_colors() { con_.color(GREEN, BLACK); }
    std::string key();

    bool read_birth_date();
    void report_bad_birth_date();
    void start_heading();
    void show_birth_line();
    void name_rows();
    bool date_dialog();
    void show_date_parts();
    Next output_menu();

    Next screen_output();
    void legend(int row);
    Next printer_output();
    bool open_printer();
    void printer_heading();
    void print_day();
    Next continue_menu();
    void ask_days_screen(int name_col, std::string_view title);
    void end();

    Session& s_;
    Console& con_;
    Channels channels_;
    int set_;
    std::string name_;

    bio::Date birth_;
    int64_t birth_number_ = 0;
    int birth_weekday_ = 0;
    std::string birth_day_text_, birth_month_text_, birth_year_text_;

    bio::Date start_;
    int64_t start_number_ = 0;
    bio::Date run_date_;
    bio::Cycles cycles_;
    bool printer_used_ = false;
    std::string printer_error_;

    // The date dialog: texts, the parts still to ask and their error marks.
    std::string part_text_[3];
    bool mark_[3] = {false, false, false};
};

// One key, lower-cased.
std::string Biorhythm::key() { return lower_case(con_.input_chars(1)); }

void Biorhythm::run() {
    printer_used_ = false;
    for (;;) {
        // Start screen.
        con_.color(GREEN, BLACK);
        con_.cls();
        con_.locate(1, 1);
        field_colors();
        con_.print(blanks(25) + "         БИОРИТМЫ             "_cp + blanks(25));
        plain_colors();
        const std::string* text = s_.st.data_text[set_];
        name_ = text[F_SURNAME] + " " + text[F_FIRST_NAME];
        con_.locate(10, 1);
        con_.print(blanks(80));
        con_.locate(20, 5);
        con_.print("На основе даты рождения будет рассчитан Ваш личный биоритм             "_cp);
        if (!read_birth_date()) {
            report_bad_birth_date();
            return end();
        }
        // Until the start date lies on or after the birth date.
        for (;;) {
            show_birth_line();
            con_.locate(8, 15);
            plain_colors();
            con_.print("Прошу ввести    "_cp);
            field_colors();
            con_.print("  Дату начала отсчета  "_cp);
            plain_colors();
            con_.print_line("     ");
            if (!date_dialog()) return end();
            if (start_number_ - birth_number_ >= 0) break;
            con_.locate(19, 1);
            con_.print(blanks(80));
            con_.locate(20, 1);
            con_.color(BLINK_LIGHT_RED, BLACK);
            con_.print("    Дата начала отсчета лежит ПЕРЕД днем Вашего рождения! Введите новую дату!"_cp);
            plain_colors();
            con_.pause(1.5);
        }
        Next next = output_menu();
        if (next == Next::end) return end();
    }
}

// The birth date of the data set, a year 1-99 read as 1901-1999. False when
// the date cannot be counted (the entry form lets such a date through).
bool Biorhythm::read_birth_date() {
    const ChartState& st = s_.st;
    birth_ = {st.set_day[set_], st.set_month[set_], st.set_year[set_]};
    if (birth_.year >= 1 && birth_.year <= 99) birth_.year += 1900;
    if (bio::check_date(birth_) != bio::DateFault::none) return false;
    birth_number_ = bio::day_number(birth_);
    birth_weekday_ = bio::weekday_of(birth_number_);
    birth_day_text_ = to_text(birth_.day);
    birth_month_text_ = to_text(birth_.month);
    birth_year_text_ = to_text(birth_.year);
    return true;
}

// The name on row 19 and a cleared row under it: the 80 blanks after the name
// are a row of their own, so nothing of an earlier text stays on row 20.
void Biorhythm::name_rows() {
    con_.locate(19, 1);
    con_.print(blanks(80));
    con_.locate(19, 15);
    con_.print(name_);
    con_.locate(20, 1);
    con_.print(blanks(80));
}

void Biorhythm::report_bad_birth_date() {
    name_rows();
    con_.locate(20, 5);
    con_.color(BLINK_LIGHT_RED, BLACK);
    con_.print("Дата рождения "_cp + two_digits(birth_.day) + "." + two_digits(birth_.month) + "." +
               trim(to_text(birth_.year)) + " невозможна: биоритм рассчитать нельзя!"_cp);
    plain_colors();
    con_.locate(21, 5);
    con_.print("Исправьте данные (p или s в главном меню)."_cp);
    con_.locate(24, 1);
    field_colors();
    con_.print("         Прошу нажать любую клавишу                    "_cp);
    plain_colors();
    con_.wait_key();
}

void Biorhythm::show_birth_line() {
    name_rows();
    con_.locate(20, 19);
    con_.print("День Вашего рождения - "_cp);
    con_.color(BLINK_BLACK, GREY);
    con_.print(" " + trim_right(s_.st.weekday_name[size_t(birth_weekday_)]) + " ");
    con_.newline();
}

// The rows of the three date parts and how many characters each keeps.
constexpr int PART_ROW[3] = {11, 13, 15};
constexpr size_t PART_WIDTH[3] = {2, 2, 4};

void Biorhythm::show_date_parts() {
    static const char* const LABEL[3] = {"День     ", "Месяц    ", "Год      "};
    for (int k = 0; k < 3; ++k) {
        con_.locate(PART_ROW[k], 20);
        con_.print(to_cp866(LABEL[k]) + part_text_[k] + "    ");
        con_.locate(PART_ROW[k], 35);
        if (mark_[k]) {
            con_.color(BLINK_BLACK, GREY);
        } else {
            con_.color(BLACK, BLACK);
        }
        con_.print(" Ошибка "_cp);
        plain_colors();
    }
}

// The start date, part by part, until month, year and day name a day of the
// calendar. False when "e" ends the operation.
bool Biorhythm::date_dialog() {
    bool ask[3] = {true, true, true};
    for (int k = 0; k < 3; ++k) {
        part_text_[k].clear();
        mark_[k] = false;
    }
    for (;;) {
        show_date_parts();
        for (int k = 0; k < 3; ++k) {
            if (!ask[k]) continue;
            con_.locate(PART_ROW[k], 27);
            std::string typed = con_.input_line("", true);
            if (is_end_answer(typed)) return false;
            part_text_[k] = text_head(typed + blanks(int(PART_WIDTH[k])), PART_WIDTH[k]);
        }
        start_.day = nearest_int(to_number(part_text_[0]));
        start_.month = nearest_int(to_number(part_text_[1]));
        start_.year = nearest_int(to_number(part_text_[2]));
        if (start_.year >= 1 && start_.year <= 99) start_.year += 1900;
        for (int k = 0; k < 3; ++k) {
            ask[k] = false;
            mark_[k] = false;
        }
        int refused = -1;
        switch (bio::check_date(start_)) {
            case bio::DateFault::day:
                refused = 0;
                break;
            case bio::DateFault::month:
                refused = 1;
                break;
            case bio::DateFault::year:
                refused = 2;
                break;
            case bio::DateFault::none:
                break;
        }
        if (refused < 0) break;
        mark_[refused] = true;
        ask[refused] = true;
    }
    start_number_ = bio::day_number(start_);
    show_date_parts();
    return true;
}

Next Biorhythm::output_menu() {
    con_.locate(20, 5);
    con_.print("    Теперь Вы можете вывести рассчитанные кривые на экран или принтер    "_cp);
    run_date_ = start_;
    con_.locate(24, 1);
    field_colors();
    con_.print("      s=Старт  b=Вывод на экран     d=На принтер      "_cp + ENTER_SIGN +
               "=Закончить с биоритмами"_cp);
    plain_colors();
    for (;;) {
        std::string k = key();
        if (k == "s") return Next::start_screen;
        if (k == "\r") return Next::end;
        if (k == "b" || k == "d") {
            // Every output from this menu starts again at the start date.
            run_date_ = start_;
            cycles_ = bio::cycles_at(start_number_ - birth_number_);
            return k == "b" ? screen_output() : printer_output();
        }
    }
}

// The title, the name and the day-count question of both outputs.
void Biorhythm::ask_days_screen(int name_col, std::string_view title) {
    con_.color(GREY, BLACK);
    con_.cls();
    con_.locate(8, 26);
    con_.print(title);
    con_.locate(10, name_col);
    field_colors();
    con_.print(name_);
    plain_colors();
    con_.locate(12, 10);
    con_.print("Введите число дней и нажмите клавишу "_cp + ENTER_SIGN + "         ");
    con_.newline();
    con_.locate(12, 64);
}

void Biorhythm::legend(int row) {
    const int field_fg = config_color(s_.st, CFG_HEADING_FG);
    con_.locate(row, 1);
    field_colors();
    con_.print(" физический ритм       = о"_cp);
    con_.color(GREEN);
    con_.print("o");
    con_.color(field_fg);
    con_.print(" эмоциональный ритм   = "_cp);
    con_.color(YELLOW);
    con_.print("+");
    con_.color(field_fg);
    con_.print(" интеллектуальный ритм="_cp);
    con_.color(RED);
    con_.print("*");
    con_.color(field_fg);
    con_.print("   ");
    plain_colors();
}

Next Biorhythm::screen_output() {
    for (;;) {
        ask_days_screen(26, "Б И О Р И Т М Ы    для :"_cp);
        std::string typed = con_.input_line();
        if (is_end_answer(typed)) return Next::end;
        const int n = day_count(typed);
        con_.cls();
        legend(25);
        legend(1);
        con_.locate(2, 17);
        field_colors();
        con_.print("  Отрицат. область     :     Положит. область "_cp);
        plain_colors();
        int r = 2;
        for (int day = 0; day < n; ++day) {
            if (r < 24) ++r;
            con_.locate(r, 1);
            con_.color(GREY, BLACK);
            con_.print(date_columns(run_date_) + blanks(29) + ":");
            // Where symbols share a column the later covers the earlier.
            con_.locate(r, cycles_.physical_column());
            con_.color(config_color(s_.st, CFG_TEXT_FG));
            con_.print("o");
            con_.locate(r, cycles_.emotional_column());
            con_.color(YELLOW);
            con_.print("+");
            con_.locate(r, cycles_.intellectual_column());
            con_.color(RED);
            con_.print("*");
            // On row 24 this line end scrolls rows 1-24: the newest day stays in view.
            con_.newline();
            bio::next_day(run_date_);
            bio::next_day(cycles_);
        }
        con_.color(GREY, BLACK);
        if (r == 24) {
            con_.newline();
            legend(23);
        } else {
            legend(r + 1);
        }
        con_.color(GREY, BLACK);
        con_.locate(25, 1);
        con_.print(blanks(79));
        Next next = continue_menu();
        if (next != Next::more) return next;
    }
}

Next Biorhythm::continue_menu() {
    con_.locate(24, 1);
    field_colors();
    con_.print(blanks(20) + "s=Старт w=дополнить"_cp + ENTER_SIGN + "=Закончить        "_cp + blanks(20));
    plain_colors();
    for (;;) {
        std::string k = key();
        if (k == "s") return Next::start_screen;
        if (k == "w") return Next::more;
        if (k == "\r") return Next::end;
    }
}

// Channel 1 on the printer. A printout after "s" goes on on the channel
// the first one opened: one print job for the whole operation.
bool Biorhythm::open_printer() {
    if (channels_.is_open(1)) return true;
    std::string error;
    if (channels_.open_channel(1, "LPT1:", ChannelMode::output, 0, error)) return true;
    con_.color(GREY, BLACK);
    con_.cls();
    con_.locate(12, 10);
    con_.color(BLINK_LIGHT_RED, BLACK);
    con_.print("Принтер не работает!"_cp);
    con_.color(GREY, BLACK);
    con_.locate(14, 10);
    con_.print(text_head(error, PRINTER_NOTICE_WIDTH));
    con_.locate(24, 1);
    field_colors();
    con_.print("         Прошу нажать любую клавишу                    "_cp);
    plain_colors();
    con_.wait_key();
    return false;
}

void Biorhythm::printer_heading() {
    const std::string esc_so = {ESC, SO};
    const std::string lf(1, LF);
    channels_.write_line(1, esc_so + "          Биоритмы     для:"_cp);
    channels_.write_channel(1, lf);
    channels_.write_line(1, esc_so + "  " + printable_text(name_));
    channels_.write_line(1, lf + esc_so + " Дата рождения "_cp +
                                trim_right(s_.st.weekday_name[size_t(birth_weekday_)]) + ", " +
                                birth_day_text_ + "." + birth_month_text_ + "." + birth_year_text_);
    channels_.write_line(1, lf);
    // The width of 80 ends each of the two rules.
    channels_.write_channel(1, std::string(80, '-'));
    channels_.write_line(1, blanks(23) + "физическое состояние: кривая    o"_cp);
    channels_.write_line(1, blanks(23) + "эмоциональное состояние: кривая +"_cp);
    channels_.write_line(1, blanks(23) + "интеллектуальное состояние:     *"_cp);
    channels_.write_channel(1, std::string(80, '-'));
    channels_.write_line(1, lf);
    channels_.write_line(1, blanks(30) + "отрицат.  :  положит."_cp);
    channels_.write_channel(1, lf);
}

// One day on paper: the date line with ":" in column 41, then one line per
// symbol, v blanks putting the symbol in column v + 1.
void Biorhythm::print_day() {
    const std::string cr(1, CR);
    channels_.write_line(1, blanks(6) + date_columns(run_date_) + blanks(24) + ":");
    channels_.write_line(1, blanks(cycles_.physical_column()) + "o" + cr);
    channels_.write_line(1, blanks(cycles_.emotional_column()) + "+" + cr);
    channels_.write_line(1, blanks(cycles_.intellectual_column()) + "*" + cr + std::string(1, LF));
}

Next Biorhythm::printer_output() {
    if (!open_printer()) return Next::start_screen;
    printer_used_ = true;
    channels_.set_width(1, 80);
    printer_heading();
    for (;;) {
        ask_days_screen(23, "Б И О Р И Т М Ы     для :"_cp);
        std::string typed = con_.input_line();
        if (is_end_answer(typed)) return Next::end;
        const int n = day_count(typed);
        con_.locate(12, 10);
        con_.color(BLINK_LIGHT_RED, BLACK);
        con_.print("               Биоритмы распечатываются!                "_cp);
        plain_colors();
        channels_.set_width(1, 255);
        for (int day = 0; day < n; ++day) {
            print_day();
            bio::next_day(run_date_);
            bio::next_day(cycles_);
        }
        con_.locate(12, 10);
        con_.color(BLINK_LIGHT_CYAN, BLACK);
        con_.print("         Прошу нажать любую клавишу                    "_cp);
        plain_colors();
        Next next = continue_menu();
        if (next != Next::more) return next;
    }
}

// Enter in a menu or "e" in a dialog: the closing line and the form feed when
// the printer was used, every channel closed.
void Biorhythm::end() {
    con_.cls();
    std::string error;
    if (printer_used_ && channels_.is_open(1)) {
        channels_.write_channel(1, std::string{CR, LF});
        channels_.write_channel(1, blanks(34 - channels_.column(1)) + "*** E n d e ***" + std::string(1, FF));
    }
    for (int n = 1; n <= 2; ++n) {
        std::string e;
        if (!channels_.close_channel(n, e) && error.empty()) error = e;
    }
    if (error.empty()) {
        if (!printer_used_) return;
        // The pages exist only now that the job has ended: named once written.
        // The main menu afterwards says it again.
        s_.st.menu_notice = print_notice(s_.dir, channels_.last_paper());
        con_.locate(25, 1);
        con_.color(GREY, BLACK);
        con_.print(text_head(s_.st.menu_notice, 79));
        plain_colors();
        con_.present();
        con_.pause(2.2);
        return;
    }
    // The printout did not reach the printer: say so instead of returning as if it had.
    con_.locate(12, 10);
    con_.color(BLINK_LIGHT_RED, BLACK);
    con_.print("Распечатка не удалась!"_cp);
    con_.color(GREY, BLACK);
    con_.locate(14, 10);
    con_.print(text_head(error, PRINTER_NOTICE_WIDTH));
    con_.locate(24, 1);
    field_colors();
    con_.print("         Прошу нажать любую клавишу                    "_cp);
    plain_colors();
    con_.wait_key();
    con_.cls();
}

}  // namespace

void biorhythms(Session& s, int slot) {
    Biorhythm run(s, std::clamp(slot, 0, DATA_SETS - 1));
    run.run();
}

}  // namespace orbi
