// The place register ORT.TXT: the lookup after the place field fills zone,
// latitude and longitude of a known place and remembers new or changed ones.
#include "entry/place_register.h"

#include "entry/banner.h"
#include "entry/chart_form.h"
#include "entry/field_editor.h"
#include "entry/place_atlas.h"
#include "entry/register_records.h"
#include "entry/register_screen.h"
#include "platform/cp866.h"
#include "state/colors.h"

namespace orbi {

using namespace registers;

namespace {

// The default zone of a new place: one hour east of Greenwich.
const std::string DEFAULT_ZONE = "-01:00:00";

// The zone in its editing form, hours, minutes and seconds separated by ":";
// an empty zone shows the two separators alone.
std::string zone_for_editing(const std::string& zone) {
    return zone.empty() ? "::" : zone_editing_form(zone, ":");
}

// The stored record of the data set's place: key, values and line end.
std::string place_record(const DataFields& fields) { return build_record(PLACE_LAYOUT, fields); }
std::string key_of(const std::string& record) { return record.substr(0, PLACE_KEY_LENGTH); }
std::string value_of(const std::string& record) {
    return record.substr(PLACE_KEY_LENGTH, PLACE_VALUE_LENGTH);
}

// Fields 6, 7 and 8 from the rest of a stored record (bytes 21-51).
void fill_from_rest(DataFields& fields, const std::string& rest) {
    std::string record = std::string(PLACE_KEY_LENGTH, ' ') + rest;
    record.resize(PLACE_LENGTH, '\0');
    for (int f : {F_ZONE, F_LAT, F_LON}) fields[f] = record_field(PLACE_LAYOUT, record, f);
}

// At (22, 4) whether the register holds the place, over what the row held.
// Both messages end at the inner box, however long the place name is.
void show_found(Session& s, const std::string& place, bool found) {
    normal_colors(s);
    s.con.locate(22, 4);
    s.con.spc(75);
    s.con.locate(22, 4);
    key_colors(s);
    print_in_box(s, place);
    normal_color(s);
    if (found) {
        print_in_box(s, " нашла,   подтвердите     "_cp);
        key_colors(s);
        print_in_box(s, ENTER_SIGN);
        normal_colors(s);
        print_in_box(s, " или внесите поправки"_cp);
    } else {
        print_in_box(s, " в банке мест отсутствует. Введите пояс, широту и долготу"_cp);
    }
}

// Whether the values typed differ from those of the stored place.
bool differs_from_stored(const FormState& form, const std::string& value) {
    return form.place_rest.compare(0, PLACE_VALUE_LENGTH, value) != 0;
}

struct StoredPlace {
    long long record = 0;      // 0 when the write failed
    bool held_before = false;  // the register held the name already: nothing was written
};

// A new place after the last one. Under the register's lock the name is
// looked up once more, so that a place another program stored since the
// lookup is not stored twice.
StoredPlace store_new_place(Session& s, RegisterFile& file, const std::string& name,
                            const std::string& record, std::string& error) {
    StoredPlace stored;
    if (hold_for_store(s, file, name, error)) {
        stored.record = find_key(file, key_of(record));
        stored.held_before = stored.record > 0;
        if (!stored.held_before) stored.record = file.append(record, error);
    }
    file.release();
    return stored;
}

}  // namespace

void look_up_place(Session& s, FormState& form) {
    DataFields& fields = s.st.data_text[s.st.data_set];
    RegisterFile file(s.dir, PLACE_FILE, PLACE_LENGTH);
    const long long count = file.count();
    const std::string key = key_of(place_record(fields));
    const bool changed = fields[F_PLACE] != form.place_before;

    // 1-2. Search, unless this pass keeps the place of the last one.
    if (count == 0) {
        form.place_found = false;
    } else if (form.place_rest.empty() || changed) {
        s.con.locate(25, 1);
        normal_colors(s);
        s.con.print("    Я ищу -->  "_cp);
        print_name(s, fields[F_PLACE]);
        normal_color(s);
        print_on_row(s, ", прошу ждать "_cp);
        long long n = find_key(file, key);
        form.place_found = n > 0;
        if (n > 0) {
            form.place_record = n;
            form.place_rest = file.get(n).substr(PLACE_KEY_LENGTH);
        }
    }

    // 3-4. What was found, and how many places there are.
    show_found(s, fields[F_PLACE], form.place_found);
    s.con.locate(25, 1);
    s.con.print_number(double(count));
    s.con.print(" мест(а) в банке данных!"_cp);
    s.con.spc(20);

    // 5. Fill the three values: from the register, else from the atlas.
    if (form.place_found && changed) {
        fill_from_rest(fields, form.place_rest);
        compare_with_atlas(s);
    }
    const bool from_atlas = !form.place_found && changed && fill_from_atlas(s);
    if (from_atlas && key_of(place_record(fields)) != key) {
        // The atlas completed the name to one the register may hold: then
        // the stored values stand, and the place is not stored twice.
        if (const long long n = find_key(file, key_of(place_record(fields))); n > 0) {
            form.place_found = true;
            form.place_record = n;
            form.place_rest = file.get(n).substr(PLACE_KEY_LENGTH);
            fill_from_rest(fields, form.place_rest);
            show_found(s, fields[F_PLACE], true);
            compare_with_atlas(s);
        }
    }
    if (form.place_found || !changed || from_atlas) {
        heading_colors(s);
        s.con.locate(17, 20);
        s.con.print(fields[F_LAT]);
        show_latitude_mark(s);
        heading_colors(s);
        s.con.locate(20, 19);
        s.con.print(fields[F_LON]);
        show_longitude_mark(s);
    } else {
        normal_colors(s);
        fields[F_ZONE] = DEFAULT_ZONE;
        fields[F_LAT].clear();
        fields[F_LON].clear();
        s.con.locate(17, 20);
        s.con.spc(8);
        s.con.locate(20, 19);
        s.con.spc(9);
        show_neutral_marks(s);
    }

    // 6. Edit them.
    fields[F_ZONE] = zone_for_editing(fields[F_ZONE]);
    s.con.locate(14, 53);
    edit_field(s, form, F_ZONE, 9);
    s.con.locate(17, 20);
    edit_field(s, form, F_LAT, 8);
    s.con.locate(20, 19);
    edit_field(s, form, F_LON, 9);

    // 7-9. Offer to save a new place or to update a changed one.
    const std::string record = place_record(fields);
    const std::string value = value_of(record);
    bool failed = false;
    std::string error;
    if (!form.place_found) {
        char answer =
            ask_choice(s, "Записать посл.  данные "_cp, "в банк мест "_cp, " ?          (j/n)", 'j', "jn");
        if (answer == 'j') {
            const StoredPlace stored = store_new_place(s, file, fields[F_PLACE], record, error);
            failed = stored.record == 0;
            if (!failed) {
                if (!stored.held_before && file.filled_partial()) report_partial_record(s, PLACE_FILE);
                form.place_found = true;
                form.place_record = stored.record;
                form.place_rest =
                    stored.held_before ? file.get(stored.record).substr(PLACE_KEY_LENGTH) : value;
            }
        }
        if (!failed && !differs_from_stored(form, value)) {
            s.con.locate(25, 1);
            print_name(s, fields[F_PLACE]);
            normal_color(s);
            print_on_row(s, " в регистре мест      "_cp);
            print_on_row(s, answer == 'n' ? "nicht !          " : "!          ");
            blanks_to(s, 79);  // the atlas's note on the zone may be longer
        }
    }
    // A stored place with other values, or a new one the register held by
    // the time it was written.
    if (!failed && form.place_found && differs_from_stored(form, value) && !fields[F_PLACE].empty()) {
        report_changed_data(s, fields[F_PLACE], " при сохранении заменят прежнее значение!"_cp);
        char answer =
            ask_choice(s, "Записать посл.  данные "_cp, "в банк мест "_cp, "Изменить?(j/n)"_cp, 'j', "jn");
        if (answer == 'j') {
            failed = !(hold_for_store(s, file, fields[F_PLACE], error) &&
                       file.put(form.place_record, record, error));
            file.release();
            if (!failed) form.place_rest = value;
        }
        if (!failed) {
            start_status_line(s, fields[F_PLACE]);
            print_on_row(s, " в регистре мест      "_cp);
            print_on_row(s, answer == 'n' ? "nicht изменено"_cp : "изменено"_cp);
            blanks_to(s, 78);
        }
    }
    if (failed && file.busy())
        report_busy_register(s, fields[F_PLACE]);
    else if (failed)
        report_failed_write(s, fields[F_PLACE], " - ошибка записи, регистр мест не изменен!"_cp);
    hold_status(s, failed);

    // 10. Clear the prompt and status lines; a failed write stays on the status line.
    normal_colors(s);
    if (!failed) {
        s.con.locate(25, 1);
        s.con.spc(78);
    }
    s.con.locate(22, 4);
    s.con.spc(75);
}

}  // namespace orbi
