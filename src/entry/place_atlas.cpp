#include "entry/place_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "atlas/atlas_file.h"
#include "atlas/zone.h"
#include "entry/banner.h"
#include "entry/field_editor.h"
#include "entry/register_records.h"
#include "entry/text_encoding.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"

namespace orbi {

namespace {

constexpr std::size_t MOST_MATCHES = 500;
constexpr int LIST_ROWS = 23;  // rows 2-24
// A place of the register and one of the atlas are the same within this, in degrees.
constexpr double SAME_PLACE_DEGREES = 0.05;

DataFields& fields(Session& s) { return s.st.data_text[s.st.data_set]; }

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A place name of the form as the atlas writes it (UTF-8): in a name of Latin
// letters the bytes the keyboard types for ü ä ö Ä Ö Ü ß are those letters,
// not the Cyrillic ones the screen shows for them.
std::string atlas_name(const std::string& cp866) {
    int lacking = 0;
    return encode_text(cp866, TextEncoding::Utf8, lacking);
}

// The entered moment's local clock time: the data set's date and the digits of the time field.
atlas::ClockTime entered_clock(Session& s) {
    const int ds = s.st.data_set;
    atlas::ClockTime clock;
    clock.year = s.st.set_year[ds];
    clock.month = s.st.set_month[ds];
    clock.day = s.st.set_day[ds];
    std::string digits;
    for (char c : fields(s)[F_TIME])
        if (c >= '0' && c <= '9') digits += c;
    digits.resize(6, '0');
    clock.hour = std::min(23, std::stoi(digits.substr(0, 2)));
    clock.minute = std::min(59, std::stoi(digits.substr(2, 2)));
    clock.second = std::min(59, std::stoi(digits.substr(4, 2)));
    if (clock.month < 1 || clock.month > 12) clock.month = 1;
    if (clock.day < 1 || clock.day > 31) clock.day = 1;
    return clock;
}

// "UT+4", "UT+5:45", "UT-3:30", "UT+0:39:58".
std::string offset_text(int seconds) {
    const int size = std::abs(seconds);
    char text[32];
    if (size % 60 != 0)
        std::snprintf(text, sizeof text, "UT%c%d:%02d:%02d", seconds < 0 ? '-' : '+', size / 3600,
                      size / 60 % 60, size % 60);
    else if (size % 3600 != 0)
        std::snprintf(text, sizeof text, "UT%c%d:%02d", seconds < 0 ? '-' : '+', size / 3600, size / 60 % 60);
    else
        std::snprintf(text, sizeof text, "UT%c%d", seconds < 0 ? '-' : '+', size / 3600);
    return text;
}

// What the database says of the zone at the moment, for row 25 (CP866).
std::string zone_note(const atlas::ZoneAt& z) {
    std::string note = z.tz + ": " + offset_text(z.offset_seconds);
    if (z.lmt) return note + ", местное среднее время"_cp;
    note += z.dst ? ", летнее время"_cp : ", поясное время"_cp;
    if (z.gap) note += "; время пропущено при переводе часов"_cp;
    if (z.ambiguous) note += "; время было дважды при переводе часов"_cp;
    return note;
}

// A zone field's sign and digits alone: "-050000" for "-05:00:00" and "-05.0000".
std::string zone_digits(const std::string& zone) {
    std::string out;
    for (char c : zone)
        if ((c >= '0' && c <= '9') || c == '-' || c == '+') out += c;
    if (out.empty() || (out[0] != '-' && out[0] != '+')) out.insert(0, "+");
    out.resize(7, '0');
    return out;
}

void print_at(Session& s, int row, int col, const std::string& text) {
    s.con.locate(row, col);
    s.con.print(text);
}

void show_row_25(Session& s, const std::string& text) {
    normal_colors(s);
    s.con.locate(25, 1);
    const std::string shown = text_head(text, 79);
    s.con.print(shown);
    s.con.spc(79 - int(shown.size()));
}

// "UT+2, летнее" of a zone, for the question of a change of the clocks.
// A place chosen by the beginning of its name: the field takes the whole
// name the atlas has, as far as the field holds it, so that the chart and
// the place register name the place chosen and not the letters typed. A
// name with letters the screen has no byte for keeps the typed text.
void take_whole_name(Session& s, const std::string& matched) {
    const std::string name = to_cp866(matched);
    if (atlas_name(name) != matched) return;
    DataFields& f = fields(s);
    f[F_PLACE] = trimmed(text_head(name, PLACE_KEY_LENGTH));
    heading_colors(s);
    print_at(s, 14, 20, f[F_PLACE]);
    normal_colors(s);
    s.con.spc(PLACE_KEY_LENGTH - int(f[F_PLACE].size()));
}

std::string clocks_text(const atlas::ZoneAt& z) {
    return offset_text(z.offset_seconds) + (z.dst ? ", летнее"_cp : ", поясное"_cp);
}

// A clock time that the clocks skipped or showed twice: the user says which
// clocks the moment was on, before the change (1) or after it (2).
atlas::ZoneAt choose_clocks(Session& s, const atlas::ZoneAt& zone) {
    const atlas::ZoneAt after = atlas::after_change(zone);
    const std::string prompt =
        zone.gap ? "Перевод часов, время пропущено: "_cp : "Перевод часов, время дважды: "_cp;
    const char answer = ask_choice(
        s, prompt, "1", "="_cp + clocks_text(zone) + "  2="_cp + clocks_text(after) + " (1/2)", '1', "12");
    return answer == '2' ? after : zone;
}

// One place of the pick list: name, region, country, population, coordinates.
std::string list_row(const atlas::Match& m) {
    const atlas::Place& p = m.place;
    const auto column = [](std::string text, std::size_t width) {
        text = text_head(to_cp866(text), int(width));
        text.resize(width, ' ');
        return text;
    };
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%9u %s %s", p.population, atlas::form_latitude(p.lat).c_str(),
                  atlas::form_longitude(p.lon).c_str());
    return column(m.matched, 20) + "\xB3" + column(std::string(p.region), 20) + "\xB3" +
           column(std::string(p.country), 3) + "\xB3" + numbers;
}

// The pick list of several places; the index of the one chosen, or -1 for Esc.
int pick_place(Session& s, const std::vector<atlas::Match>& matches) {
    const ScreenImage kept = s.con.save_screen();
    const int count = int(matches.size());
    int top = 0, at = 0;
    const auto draw = [&] {
        key_colors(s);
        const std::string heading =
            text_head("Место               │Регион              │Стр│Население Широта   Долгота   "_cp, 80);
        print_at(s, 1, 1, heading);
        s.con.spc(80 - int(heading.size()));  // row 1 may hold the banner's ephemeris warning
        for (int row = 0; row < LIST_ROWS; ++row) {
            const int n = top + row;
            if (n == at)
                heading_colors(s);
            else
                normal_colors(s);
            s.con.locate(row + 2, 1);
            const std::string text = n < count ? list_row(matches[size_t(n)]) : "";
            s.con.print(text);
            s.con.spc(80 - int(text.size()));
        }
        key_colors(s);
        print_at(s, 25, 1,
                 "  \x18 \x19  PgUp  PgDn  "_cp + ENTER_SIGN + "=Выбор   Esc=Нет в списке   "_cp +
                     to_cp866(std::to_string(count)) + " мест(а) в атласе"_cp);
        s.con.spc(10);
        normal_colors(s);
    };
    int chosen = -1;
    for (bool done = false; !done;) {
        top = std::clamp(top, std::max(0, at - LIST_ROWS + 1), at);
        draw();
        const Key key = s.con.wait_key();
        if (key == KEY_UP)
            at = std::max(0, at - 1);
        else if (key == KEY_DOWN)
            at = std::min(count - 1, at + 1);
        else if (key == KEY_PGUP)
            at = std::max(0, at - LIST_ROWS), top = std::max(0, top - LIST_ROWS);
        else if (key == KEY_PGDN)
            at = std::min(count - 1, at + LIST_ROWS),
            top = std::min(std::max(0, count - LIST_ROWS), top + LIST_ROWS);
        else if (key == "\r")
            chosen = at, done = true;
        else if (key == "\x1b")
            done = true;
    }
    s.con.restore_screen(kept);
    return chosen;
}

}  // namespace

bool fill_from_atlas(Session& s) {
    DataFields& f = fields(s);
    const std::string name = trimmed(atlas_name(f[F_PLACE]));
    if (name.empty()) return false;
    std::string error;
    const atlas::Atlas* a = atlas::program_atlas(error);
    if (!a) return false;  // the form goes on as without an atlas
    std::vector<atlas::Match> matches = a->find(name, MOST_MATCHES);
    if (matches.empty()) return false;
    // A name typed whole means the places of that name; its beginning, all that begin so.
    if (matches.front().whole) std::erase_if(matches, [](const atlas::Match& m) { return !m.whole; });
    int chosen = 0;
    if (matches.size() > 1) chosen = pick_place(s, matches);
    if (chosen < 0) return false;
    const atlas::Match& m = matches[size_t(chosen)];
    if (!m.whole) take_whole_name(s, m.matched);
    atlas::ZoneAt zone;
    if (!atlas::place_zone_at(m.place, entered_clock(s), zone, error)) {
        // No clock history for the place (the zone module missing, a zone
        // the system's database lacks): the values are typed as without it.
        show_row_25(s, "Пояс места неизвестен ("_cp + std::string(m.place.zone) +
                           "): введите пояс, широту и долготу"_cp);
        return false;
    }
    if ((zone.gap || zone.ambiguous) && !zone.lmt) zone = choose_clocks(s, zone);
    f[F_ZONE] = atlas::form_zone_field(zone);
    f[F_SUMMER] = atlas::form_summer(zone);
    f[F_LAT] = atlas::form_latitude(m.place.lat);
    f[F_LON] = atlas::form_longitude(m.place.lon);
    heading_colors(s);
    print_at(s, 11, 55, f[F_SUMMER]);
    print_at(s, 14, 53, f[F_ZONE]);
    // Row 22: the place as the atlas has it, to be confirmed or corrected.
    s.con.locate(22, 4);
    key_colors(s);
    const std::string matched = text_head(to_cp866(m.matched), 30);
    s.con.print(matched);
    normal_color(s);
    s.con.print(text_head(", " + to_cp866(std::string(m.place.country)) + " из атласа: подтвердите "_cp +
                              ENTER_SIGN + " или внесите поправки"_cp,
                          75 - int(matched.size())));
    if (s.con.cursor_col() < 79) s.con.spc(79 - s.con.cursor_col());
    show_row_25(s, zone_note(zone));
    return true;
}

void compare_with_atlas(Session& s) {
    DataFields& f = fields(s);
    const std::string name = trimmed(atlas_name(f[F_PLACE]));
    if (name.empty()) return;
    std::string error;
    const atlas::Atlas* a = atlas::program_atlas(error);
    if (!a) return;
    const double lat = astro::sexa_to_dec(to_number(f[F_LAT]));
    const double lon = -astro::sexa_to_dec(to_number(f[F_LON]));
    for (const atlas::Match& m : a->find(name, MOST_MATCHES)) {
        if (!m.whole) break;  // the whole names come first
        if (std::fabs(m.place.lat - lat) > SAME_PLACE_DEGREES ||
            std::fabs(m.place.lon - lon) > SAME_PLACE_DEGREES)
            continue;
        atlas::ZoneAt zone;
        if (!atlas::place_zone_at(m.place, entered_clock(s), zone, error)) return;
        if (zone_digits(f[F_ZONE]) != zone_digits(atlas::form_zone_field(zone)) ||
            f[F_SUMMER] != atlas::form_summer(zone))
            show_row_25(s, "Атлас: "_cp + zone_note(zone) + " ("_cp + atlas::form_zone_field(zone) + " " +
                               atlas::form_summer(zone) + ")");
        return;
    }
}

}  // namespace orbi
