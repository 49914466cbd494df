// The name register PERSON.TXT: the browser of the start choice "a" and the
// register step after a confirmed birth-data entry.
#include "entry/person_register.h"

#include <algorithm>

#include "entry/banner.h"
#include "entry/field_editor.h"
#include "entry/register_records.h"
#include "entry/register_screen.h"
#include "platform/cp866.h"
#include "state/colors.h"

namespace orbi {

using namespace registers;

namespace {

constexpr int PAGE = 23;       // records per page, on rows 2-24
constexpr int ROW_WIDTH = 70;  // cells a record takes on its row

// The two views: view 0 the person columns (names, date, time, summer flag),
// view 1 the first name followed by the place columns.
const Column& column_of(int f) { return *field_column(PERSON_LAYOUT, f); }
const int VIEW0_END = column_of(F_PLACE).offset;     // bytes 1-64
const int VIEW1_HEAD = column_of(F_SURNAME).offset;  // bytes 1-21
const int VIEW1_FROM = column_of(F_PLACE).offset;    // bytes 65-113
const int VIEW1_END = column_of(F_NOTES).offset;

std::string heading(int view) {
    return view == 0 ? "Name                │Vorname             │Datum      │Zeit   │Sommerzeit 1h /   "_cp
                     : "Name                │Ort                 │Zeitzone│Breite  │Laenge   │          "_cp;
}

std::string key_line() {
    return "  \x18 \x19 \x1A \x1B  PgUp  PgDn  Home  End  CTRL-Home  CTRL-End  " + ENTER_SIGN +
           "=Выход    s=Поиск  "_cp;
}

std::string search_prompt_line() { return "Ищу    "_cp + "\x10" + std::string(71, ' '); }

std::string search_result_line() {
    return "Ищу    "_cp + "\x10" + std::string(27, ' ') + "\x1A \x1B" + "  s=искать дальше "_cp + ENTER_SIGN +
           "=Законч. поиск"_cp;
}

// What a record shows on its row; the bar in view 0 leaves out the six blanks.
std::string view_text(const std::string& record, int view, bool bar) {
    if (view == 0) return record.substr(0, size_t(VIEW0_END)) + (bar ? "" : std::string(6, ' '));
    return record.substr(0, size_t(VIEW1_HEAD)) +
           record.substr(size_t(VIEW1_FROM), size_t(VIEW1_END - VIEW1_FROM));
}

void load_person(Session& s, const std::string& record) {
    DataFields& fields = s.st.data_text[s.st.data_set];
    for (const Column& c : PERSON_LAYOUT.columns)
        if (c.kind == ColumnKind::FIELD) fields[c.field] = record_field(PERSON_LAYOUT, record, c.field);
}

class Browser {
public:
    Browser(Session& s, RegisterFile& file) : s_(s), file_(file), count_(file.count()) {
        last_top_ = PAGE * ((count_ - 1) / PAGE) + 1;
    }

    // Runs until Enter; returns the record chosen.
    long long run() {
        s_.con.locate(25, 1);
        key_colors(s_);
        s_.con.print(key_line());
        s_.con.locate(1, 1);
        s_.con.print(heading(view_));
        normal_color(s_);
        draw_page();
        draw_bar();
        for (;;) {
            Key key = s_.con.wait_key();
            if (miss_shown_) {
                // The search's miss stood until this key.
                miss_shown_ = false;
                restore_key_line();
            }
            if (key == KEY_UP) {
                if (k_ > 1) --k_, draw_bar();
            } else if (key == KEY_DOWN) {
                if (k_ < count_) ++k_, draw_bar();
            } else if (key == KEY_RIGHT || key == KEY_LEFT) {
                switch_view(key);
            } else if (key == KEY_HOME) {
                k_ = t_, draw_bar();
            } else if (key == KEY_END) {
                k_ = t_ + PAGE - 1, draw_bar();
            } else if (key == KEY_CTRL_HOME) {
                if (t_ > 1) t_ = 1, redraw();
            } else if (key == KEY_CTRL_END) {
                if (last_top_ > t_) t_ = last_top_, redraw();
            } else if (key == KEY_PGUP) {
                if (t_ > 1) t_ -= PAGE, redraw();
            } else if (key == KEY_PGDN) {
                if (last_top_ > t_) t_ += PAGE, redraw();
            } else if (key == "s") {
                search();
            } else if (key == "\r") {
                return k_;
            }
        }
    }

private:
    int row_of(long long n) const { return int((n - 1) % PAGE) + 2; }
    long long page_bottom() const { return std::min(t_ + PAGE - 1, count_); }

    void redraw() {
        draw_page();
        draw_bar();
    }

    void switch_view(const Key& key) {
        if ((key == KEY_RIGHT && view_ == 0) || (key == KEY_LEFT && view_ == 1)) {
            view_ = 1 - view_;
            redraw();
        }
    }

    void draw_page() {
        t_ = std::clamp(t_, 1LL, last_top_);
        long long b = page_bottom();
        k_ = t_ + ((k_ - t_) % PAGE + PAGE) % PAGE;
        k_ = std::clamp(k_, 1LL, count_);
        s_.con.locate(1, 1);
        key_colors(s_);
        s_.con.print(heading(view_));
        normal_color(s_);
        for (long long n = t_; n <= b; ++n) {
            s_.con.locate(row_of(n), 1);
            s_.con.print(view_text(file_.get(n), view_, false));
        }
        // The rows below the last record are blanked, from where it ended.
        int last_row = row_of(b);
        s_.con.locate(last_row, ROW_WIDTH + 1);
        s_.con.spc(COLS - ROW_WIDTH);
        for (int row = last_row + 1; row <= 24; ++row) {
            s_.con.locate(row, 1);
            s_.con.spc(COLS);
        }
    }

    void draw_bar() {
        if (k_ > count_) k_ = count_;
        if (k_ == t_ - 1) {
            t_ -= PAGE;
            draw_page();
        } else if (k_ == page_bottom() + 1) {
            t_ += PAGE;
            draw_page();
        }
        if (t_ == drawn_top_ && previous_ > 0) {
            normal_colors(s_);
            s_.con.locate(row_of(previous_), 1);
            s_.con.print(view_text(file_.get(previous_), view_, false));
        }
        heading_colors(s_);
        s_.con.locate(row_of(k_), 1);
        s_.con.print(view_text(file_.get(k_), view_, true));
        normal_colors(s_);
        drawn_top_ = t_;
        previous_ = k_;
    }

    void restore_key_line() {
        s_.con.locate(25, 1);
        key_colors(s_);
        s_.con.print(key_line());
        normal_color(s_);
    }

    // Key "s": a text is searched for from the current record on, byte for
    // byte in whole records; "s" on the result goes on from the record after.
    void search() {
        long long kept_top = t_, kept_k = k_;
        s_.con.locate(25, 1);
        key_colors(s_);
        s_.con.print(search_prompt_line());
        s_.con.locate(25, 9);
        std::string text = s_.con.input_line({}, true).substr(0, 20);
        long long from = k_;
        for (;;) {
            long long j = find_containing(file_, from, text);
            if (j == 0) {
                s_.con.locate(25, 9);
                s_.con.print(" *** " + text + " *** не нашла       "_cp);
                long long top = t_;
                t_ = kept_top;
                k_ = kept_k;
                if (t_ != top) draw_page();
                draw_bar();
                miss_shown_ = true;  // the key line comes back with the next key
                return;
            }
            k_ = j;
            long long top = PAGE * ((j - 1) / PAGE) + 1;
            if (top != t_) {
                t_ = top;
                draw_page();
            }
            draw_bar();
            s_.con.locate(25, 1);
            key_colors(s_);
            s_.con.print(search_result_line());
            if (!await_result(j)) return;
            kept_top = t_;
            kept_k = k_;
            from = j + 1;
        }
    }

    // Keys on a search result: true to search on, false when Enter ends the search.
    bool await_result(long long j) {
        for (;;) {
            Key key = s_.con.wait_key();
            if (key == "s" || key == "S") return true;
            if (key == "\r") {
                k_ = j;
                restore_key_line();
                return false;
            }
            if (key == KEY_RIGHT || key == KEY_LEFT) {
                switch_view(key);
            } else {
                s_.con.beep();
            }
        }
    }

    Session& s_;
    RegisterFile& file_;
    long long count_;
    long long last_top_;
    long long t_ = 1, k_ = 1;
    int view_ = 0;
    long long drawn_top_ = 0;  // page top at the last bar drawing
    long long previous_ = 0;   // the current record at the last bar drawing
    bool miss_shown_ = false;  // a search's miss stands on row 25
};

// The data set's names as the status line shows them: surname, blank, first name.
std::string names_of(const DataFields& fields) { return fields[F_SURNAME] + " " + fields[F_FIRST_NAME]; }

// The status line after a write was asked for: success, a declined answer, a
// register another program was writing, or a failed write.
void report_store(Session& s, const DataFields& fields, bool wrote, bool busy, std::string_view outcome) {
    if (!wrote && busy) {
        report_busy_register(s, names_of(fields));
    } else if (!wrote) {
        report_failed_write(s, names_of(fields), " - ошибка записи, регистр имен не изменен!"_cp);
    } else {
        start_status_line(s, names_of(fields));
        print_on_row(s, " записан в регистр имен "_cp);
        print_on_row(s, outcome);
    }
    hold_status(s, !wrote);
}

// A new record after the last one; false when the write failed.
bool append_person(Session& s, RegisterFile& file, const DataFields& fields, const std::string& record,
                   std::string& error) {
    const bool appended = hold_for_store(s, file, names_of(fields), error) && file.append(record, error) != 0;
    file.release();
    if (appended && file.filled_partial()) report_partial_record(s, PERSON_FILE);
    return appended;
}

// Record n written anew; false when the write failed.
bool replace_person(Session& s, RegisterFile& file, long long n, const DataFields& fields,
                    const std::string& record, std::string& error) {
    const bool written = hold_for_store(s, file, names_of(fields), error) && file.put(n, record, error);
    file.release();
    return written;
}

}  // namespace

bool browse_person_register(Session& s, FormState& form) {
    normal_colors(s);
    s.con.cls();
    RegisterFile file(s.dir, PERSON_FILE, PERSON_LENGTH);
    if (file.count() == 0) {
        s.con.locate(11, 20);
        s.con.print("Momentan keine Eintraege im Namensregister"_cp);
        s.con.locate(13, 30);
        s.con.print("Нажмите любую клавишу "_cp);
        s.con.wait_key();
        return false;
    }
    Browser browser(s, file);
    long long chosen = browser.run();
    load_person(s, file.get(chosen));
    form.person_record = chosen;
    return true;
}

void store_person(Session& s, FormState& form) {
    const DataFields& fields = s.st.data_text[s.st.data_set];
    RegisterFile file(s.dir, PERSON_FILE, PERSON_LENGTH);
    const long long count = file.count();
    std::string record = build_record(PERSON_LAYOUT, fields);
    std::string_view text = std::string_view(record).substr(0, PERSON_TEXT_LENGTH);

    long long found = 0;
    if (count > 0) {
        if (form.start_choice == 'a' && form.person_record >= 1 && form.person_record <= count) {
            found = form.person_record;
        } else {
            normal_colors(s);
            s.con.locate(25, 1);
            s.con.print("Ищу в регистре имен     ..."_cp);
            blanks_to(s, 78);
            found = find_key(file, text.substr(0, PERSON_KEY_LENGTH));
            s.con.locate(25, 1);
            s.con.spc(40);
        }
    }

    std::string error;
    if (found == 0) {
        char answer =
            ask_choice(s, "Записать посл.  данные "_cp, "в банк имен   "_cp, " ?          (j/n)", 'j', "jn");
        bool wrote = true;
        if (answer == 'j') wrote = append_person(s, file, fields, record, error);
        report_store(s, fields, wrote, file.busy(), answer == 'n' ? "nicht !          " : "!          ");
    } else if (file.get(found).compare(0, PERSON_TEXT_LENGTH, text) != 0) {
        report_changed_data(s, names_of(fields), " были изменены  !"_cp);
        blanks_to(s, 78);
        char answer =
            ask_choice(s, "Текущие данные сохранить      <s>, не сохранять    <n>, заменить <e>?"_cp, "", "",
                       's', "sne");
        bool wrote = true;
        if (answer == 's') wrote = append_person(s, file, fields, record, error);
        if (answer == 'e') wrote = replace_person(s, file, found, fields, record, error);
        const std::string outcome = answer == 's'   ? "!          "
                                    : answer == 'e' ? "заменен"_cp
                                                    : "не сохранен      "_cp;
        report_store(s, fields, wrote, file.busy(), outcome);
    }
    normal_colors(s);
    s.con.locate(22, 4);
    s.con.spc(75);
}

}  // namespace orbi
