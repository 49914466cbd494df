// The birth-data entry form: a new data set typed in, the last one reviewed or
// one taken from the name register, corrected until "ok?" is answered "j".
#include "entry/chart_form.h"

#include <cstdlib>
#include <string>

#include "astro/calendar.h"
#include "chart/date_texts.h"
#include "entry/banner.h"
#include "entry/field_editor.h"
#include "entry/person_register.h"
#include "entry/place_register.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"

namespace orbi {

namespace {

// Points into the session's own storage, so writing through it changes the current data set at
// once; the set is looked up again on each call.
std::string* fields(Session& s) { return s.st.data_text[s.st.data_set]; }

void print_at(Session& s, int row, int col, const std::string& text) {
    s.con.locate(row, col);
    s.con.print(text);
}

// The banner and the title line with the chart label; leaves normal colours.
void show_title(Session& s) {
    normal_colors(s);
    show_banner(s);
    // The five added characters are " *** ", so the title ends at column 78 whatever the label's
    // length: a label of 10 starts at column 64 and covers 64-78, clear of the frame in column 80.
    s.con.locate(4, 79 - (int(s.st.chart_label.size()) + 5));
    heading_colors(s);
    s.con.print(s.st.chart_label + " *** ");
    normal_colors(s);
}

void show_start_menu(Session& s) {
    show_title(s);
    print_at(s, 11, 36, "Ваш выбор:"_cp);
    const char* lines[] = {"Ввести новые данные       ", "Последний гороскоп        ",
                           "Загрузить из банка данных "};
    const char letters[] = {'n', 'l', 'a'};
    // The labels are padded to 26 characters, so the key letters line up in column 53.
    for (int i = 0; i < 3; ++i) {
        normal_colors(s);
        print_at(s, 13 + i, 27, to_cp866(lines[i]));
        key_colors(s);
        s.con.print(std::string(1, letters[i]));
    }
    normal_colors(s);
}

void show_date_time_block(Session& s, const FormState& form) {
    normal_colors(s);
    print_at(s, 7, 18, "Дн.Мс.ёГод "_cp);
    print_at(s, 8, 10, " Дата:"_cp);
    print_at(s, 10, 20, "чс:мн:ск"_cp);
    print_at(s, 10, 54, "j/n");
    print_at(s, 11, 10, "  время:"_cp);
    print_at(s, 11, 43, "Летнее время   (1 час)   "_cp);
    const std::string date = fields(s)[F_DATE];
    // show_weekday works from the day, month and year numbers, not from the text, so they are
    // brought up to date before it is called.
    set_date_numbers(s.st, s.st.data_set, date);
    heading_colors(s);
    print_at(s, 8, 18, date);
    show_weekday(s);
    // show_weekday leaves normal colours behind.
    heading_colors(s);
    print_at(s, 11, 20, time_editing_form(fields(s)[F_TIME], form.separator));
    print_at(s, 11, 55, fields(s)[F_SUMMER]);
    normal_colors(s);
}

void show_place_block(Session& s, const FormState& form) {
    normal_colors(s);
    print_at(s, 13, 53, "ёчс:мн:ск"_cp);
    print_at(s, 14, 10, "МСТ:"_cp);
    print_at(s, 14, 43, "Час.пояс:           (Москва -2   "_cp);
    print_at(s, 15, 64, "зима, -3 лето"_cp);
    print_at(s, 16, 20, "ёгр.мнск"_cp);
    print_at(s, 16, 64, "итп.)"_cp);
    print_at(s, 17, 10, "Широта:             (северная +/южная    -)"_cp);
    print_at(s, 19, 19, "ё гр.мнск"_cp);
    print_at(s, 20, 10, "Долгота:           (восточная -/западная +)"_cp);
    heading_colors(s);
    print_at(s, 14, 20, fields(s)[F_PLACE]);
    print_at(s, 14, 53, zone_editing_form(fields(s)[F_ZONE], form.separator));
    print_at(s, 17, 20, fields(s)[F_LAT]);
    print_at(s, 20, 19, fields(s)[F_LON]);
    // A new data set has no latitude or longitude yet, and the mark functions would highlight
    // south and west for an empty text.
    if (form.start_choice != 'n') {
        show_latitude_mark(s);
        show_longitude_mark(s);
    }
    normal_colors(s);
}

void show_person_form(Session& s, const FormState& form) {
    show_title(s);
    print_at(s, 5, 10, "Фамилия:"_cp);
    print_at(s, 5, 43, " Имя:"_cp);
    show_date_time_block(s, form);
    show_place_block(s, form);
    print_at(s, 19, 54, "Заметки:  "_cp);
    heading_colors(s);
    print_at(s, 5, 20, fields(s)[F_SURNAME]);
    print_at(s, 5, 50, fields(s)[F_FIRST_NAME]);
    print_at(s, 20, 54, fields(s)[F_NOTES]);
    normal_colors(s);
}

// Row 25 says when the data set's date is one the calendar does not have and
// which day is charted; a notice shown before is taken away once the date exists.
void show_date_notice(Session& s, FormState& form) {
    const int ds = s.st.data_set;
    // An empty date gets no notice; otherwise the numbers must already match the text, as
    // set_date_numbers leaves them.
    const std::string notice =
        fields(s)[F_DATE].empty() ? "" : date_notice(s.st.set_day[ds], s.st.set_month[ds], s.st.set_year[ds]);
    // With nothing to say and no date notice standing, row 25 is left alone, so a message put
    // there by other code is not wiped.
    if (notice.empty() && !form.date_notice) return;
    normal_colors(s);
    s.con.locate(25, 1);
    s.con.print(notice);
    // Padding to 79 columns removes the rest of a longer text shown before.
    s.con.spc(79 - int(notice.size()));
    form.date_notice = !notice.empty();
}

// The field editor takes its screen position from the cursor when it starts, so the cursor has to
// be set directly before the call.
void edit_at(Session& s, FormState& form, int row, int col, int field, int max_length) {
    s.con.locate(row, col);
    edit_field(s, form, field, max_length);
}

// Date, weekday, clock time and summer time.
void edit_date_and_time(Session& s, FormState& form) {
    edit_at(s, form, 8, 18, F_DATE, 11);
    // Accepting the date has just refreshed its numbers, so weekday and notice now follow the new
    // date.
    show_weekday(s);
    show_date_notice(s, form);
    // A reference, so the stored text itself is put into the form with separators. The editor
    // turns it back when the time is accepted: 14.3000 is edited as 14:30:00 and stored as 14.3000
    // again.
    std::string& time = fields(s)[F_TIME];
    time = time_editing_form(time, form.separator);
    heading_colors(s);
    print_at(s, 11, 20, time);
    edit_at(s, form, 11, 20, F_TIME, 8);
    edit_at(s, form, 11, 55, F_SUMMER, 1);
}

// The place, then the lookup in the place register, which edits zone, latitude and longitude.
void edit_place(Session& s, FormState& form) {
    // Kept before editing, because the editor writes the new place over the old text.
    form.place_before = fields(s)[F_PLACE];
    edit_at(s, form, 14, 20, F_PLACE, 20);
    look_up_place(s, form);
}

// The form's data set is complete: a close from now on saves it as it stands.
void form_completed(Session& s) { s.st.form_data_set = -1; }

void enter_birth_data(Session& s, FormState& form) {
    for (;;) {
        show_start_menu(s);
        // A key pressed while a notice stood before this screen is no answer to it.
        s.con.flush_keys();
        form.start_choice = ask_choice(s, "Выбор(n/l/a)"_cp, "", "", 'a', "nla");
        if (form.start_choice == 'n') {
            for (std::string& text : s.st.data_text[s.st.data_set]) text.clear();
            form.separator.clear();
        }
        // An empty register has nothing to load: the choice is asked again.
        if (form.start_choice != 'a' || browse_person_register(s, form)) break;
    }
    show_person_form(s, form);
    bool edit = true;
    if (form.start_choice == 'a') {
        const int ds = s.st.data_set;
        s.st.set_time[ds] = to_number(fields(s)[F_TIME]);
        s.st.set_zone[ds] = to_number(fields(s)[F_ZONE]);
        s.st.set_lat[ds] = to_number(fields(s)[F_LAT]);
        s.st.set_lon[ds] = to_number(fields(s)[F_LON]);
        edit = false;
        if (!set_date_numbers(s.st, ds, fields(s)[F_DATE])) {
            // A stored year the form cannot hold: the data are corrected first.
            s.con.locate(25, 1);
            normal_colors(s);
            s.con.print("Год в записи вне -9999 ... 9999: исправьте дату"_cp);
            edit = true;
        }
    }
    for (;;) {
        if (edit) {
            edit_at(s, form, 5, 20, F_SURNAME, 20);
            edit_at(s, form, 5, 50, F_FIRST_NAME, 20);
            edit_date_and_time(s, form);
            edit_place(s, form);
            edit_at(s, form, 20, 54, F_NOTES, 24);
            normal_colors(s);
            s.con.locate(25, 1);
            s.con.spc(79);
        }
        show_date_notice(s, form);
        if (ask_ok(s) == 'j') break;
        form.separator = ":";
        edit = true;
    }
    form_completed(s);
    store_person(s, form);
}

void enter_reference_data(Session& s, FormState& form) {
    show_title(s);
    print_at(s, 7, 10, "Bezugs-");
    print_at(s, 10, 10, "Bezugs-");
    show_date_time_block(s, form);
    normal_colors(s);
    print_at(s, 13, 10, "Aufenthalts-");
    show_place_block(s, form);
    if (!form.notice.empty()) {
        normal_colors(s);
        print_at(s, 25, 1, text_head(form.notice, 79));
    }
    do {
        edit_date_and_time(s, form);
        edit_place(s, form);
        show_date_notice(s, form);
    } while (ask_ok(s) != 'j');
    form_completed(s);
}

void enter_residence(Session& s, FormState& form) {
    show_title(s);
    print_at(s, 13, 10, "Aufenthalts-");
    show_place_block(s, form);
    do {
        edit_place(s, form);
    } while (ask_ok(s) != 'j');
    form_completed(s);
}

}  // namespace

// Takes the parts by position, counted from 1, so a text that already has colons comes out the
// same with ":" as separator.
std::string time_editing_form(const std::string& stored, const std::string& separator) {
    if (stored.empty()) return stored;
    return text_mid(stored, 1, 2) + separator + text_mid(stored, 4, 2) + separator + text_tail(stored, 2);
}

// The sign moves each part one place to the right of the clock time's: -05.3000 becomes -05:30:00.
std::string zone_editing_form(const std::string& stored, const std::string& separator) {
    if (stored.empty()) return stored;
    return text_mid(stored, 1, 3) + separator + text_mid(stored, 5, 2) + separator + text_tail(stored, 2);
}

// Reads the numbers of the data set, so the caller has to set them from the date text first.
void show_weekday(Session& s) {
    const int ds = s.st.data_set;
    normal_colors(s);
    s.con.locate(8, 43);
    s.con.print("---------> ");
    if (fields(s)[F_DATE].empty()) {
        // No date yet: no weekday to name.
        s.con.spc(10);
        return;
    }
    const int w =
        astro::weekday_index(astro::day_number(s.st.set_day[ds], s.st.set_month[ds], s.st.set_year[ds]));
    // The remainder of a negative index is negative in C++; adding 7 brings it into 0-6, so -3
    // gives 4.
    s.con.print(s.st.weekday_name[size_t(((w % 7) + 7) % 7)]);
}

void enter_chart_data(Session& s, int mode, std::string_view notice) {
    FormState form;
    form.mode = mode;
    form.notice = notice;
    // Until the form is completed its data set is half typed: the last
    // complete one is kept for a close meanwhile.
    s.st.form_data_set = s.st.data_set;
    for (int f = 0; f < DATA_FIELDS; ++f) s.st.form_before[f] = s.st.data_text[s.st.data_set][f];
    if (mode == 2) {
        enter_reference_data(s, form);
    } else if (mode == 3) {
        enter_residence(s, form);
    } else {
        enter_birth_data(s, form);
    }
}

}  // namespace orbi
