#include "state/config_files.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/cp866.h"
#include "platform/format.h"
#include "state/name_tables.h"

namespace orbi {

const char* const REFERENCE_CONFIG[CONFIG_ENTRIES] = {
    "1", "3", "50", "1", "j", "3", "6", "1", "16158", "10612", "n",  "n",  "n", "l", "33", "j",  "1", "1",
    "g", "p", "1",  "1", "j", "j", "l", "n", "n",     "j",     "14", "15", "1", "0", "7",  "10", "31"};

const int FIELD_WIDTH[DATA_FIELDS] = {20, 20, 11, 7, 1, 20, 8, 8, 9, 24, 24};

namespace {

constexpr const char* CRLF = "\r\n";

// The colour entries and the largest value each takes: foregrounds 0-15, the
// cursor mark 0-31 (16 added for blinking), backgrounds 0-7.
struct ColourEntry {
    int entry, highest;
};
constexpr ColourEntry COLOUR_ENTRIES[] = {{CFG_TEXT_FG, 15},   {CFG_TEXT_BG, 7}, {CFG_HEADING_FG, 15},
                                          {CFG_HEADING_BG, 7}, {CFG_KEY_FG, 15}, {CFG_CURSOR_FG, 31}};

bool whole_number_in(const std::string& text, int highest) {
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::stoi(text) <= highest;
}

// The numeric entries besides the house system and the colours: the range
// each is used in, far enough for every configuration a user writes, narrow
// enough that no drawing or plotting turns a number into an integer it
// cannot hold. `whole`: only integers.
struct NumericEntry {
    int entry;
    double lowest, highest;
    bool whole;
    const char* what;
};
constexpr NumericEntry NUMERIC_ENTRIES[] = {
    {CFG_PRINTER, 1, 4, true, "тип принтера"},
    {CFG_CARD, 1, 5, true, "графическая карта"},
    {CFG_SECOND_ORBS, 0, 100, false, "орбы второй карты"},
    {CFG_PENS, 0, 99, true, "число перьев"},
    {CFG_PLOTTER_PORT, 0, 9, true, "порт плоттера"},
    {CFG_PLOT_LIMIT_X, 0, 99999, true, "граница плоттера"},
    {CFG_PLOT_LIMIT_Y, 0, 99999, true, "граница плоттера"},
    {CFG_PLOT_CHARSET, 0, 99, true, "набор знаков плоттера"},
    {CFG_PLOT_X_OFFSET, -100, 100, false, "сдвиг плота"},
    {CFG_PLOT_SIZE, 0.01, 10, false, "размер плота"},
    {CFG_WHEEL_SCALE, 0.01, 10, false, "масштаб карты"},
    {CFG_WINDOW_WIDTH, 0.01, 10, false, "ширина окна"},
    {CFG_PAGE_BACKGROUND, 0, 15, true, "цвет фона"},
};

// The entry read as a number lies in its range: every character is part of
// the number, and a whole entry has no fraction.
bool number_in(const std::string& entry, const NumericEntry& e) {
    std::string text;  // blanks around or inside count for nothing, as when the number is read
    for (char c : entry)
        if (c != ' ') text.push_back(c);
    if (text.empty() || text.size() > 24) return false;
    for (char c : text)
        if (!std::isdigit(uint8_t(c)) && std::strchr("+-.EeDd", c) == nullptr) return false;
    if (e.whole && text.find_first_not_of("0123456789") != std::string::npos) return false;
    const double v = to_number(text);
    return std::isfinite(v) && v >= e.lowest && v <= e.highest;
}

std::string range_text(const NumericEntry& e) {
    const std::string lo = to_text(e.lowest).substr(e.lowest < 0 ? 0 : 1);
    const std::string hi = to_text(e.highest).substr(1);
    return e.lowest < 0 ? lo + " ... " + hi : lo + "-" + hi;
}

// A numeric entry outside its range takes the reference value; the notice
// says so ("" when the entry stands).
std::string check_entry(ChartState& st, const NumericEntry& e) {
    std::string& value = st.config[size_t(e.entry)];
    if (number_in(value, e)) return "";
    value = REFERENCE_CONFIG[e.entry - 1];
    return to_cp866("KONFIGP.DAT: строка ") + std::to_string(e.entry) + " (" + to_cp866(e.what) +
           to_cp866(") не ") + range_text(e) + to_cp866(", взято значение ") + value;
}

// Entries that cannot be used as they stand: the house system, the colours
// and every other number outside its range.
void check_configuration(ChartState& st, std::vector<std::string>& notices) {
    for (const NumericEntry& e : NUMERIC_ENTRIES)
        if (std::string notice = check_entry(st, e); !notice.empty()) notices.push_back(std::move(notice));
    st.printer = nearest_int16(config_value(st, CFG_PRINTER));
    st.card = nearest_int16(config_value(st, CFG_CARD));
    if (st.house_system < 1 || st.house_system > 9) {
        st.house_system = 1;
        notices.push_back(to_cp866("KONFIGP.DAT: строка 4 (тип домов) не 1-9, дома считаются по Коху"));
    }
    for (const ColourEntry& c : COLOUR_ENTRIES) {
        std::string& value = st.config[size_t(c.entry)];
        if (whole_number_in(value, c.highest)) continue;
        value = REFERENCE_CONFIG[c.entry - 1];
        notices.push_back(to_cp866("KONFIGP.DAT: строка ") + std::to_string(c.entry) +
                          to_cp866(" (цвет) не 0-") + std::to_string(c.highest) +
                          to_cp866(", взято значение ") + value);
    }
}

// Fields longer than the form's: cut, so that no screen is overrun and the
// register stores what the chart was computed from.
void cut_data_sets(ChartState& st, std::vector<std::string>& notices) {
    for (int d = 0; d < DATA_SETS; ++d) {
        bool cut = false;
        for (int f = 0; f < DATA_FIELDS; ++f) {
            std::string& text = st.data_text[d][f];
            if (int(text.size()) <= FIELD_WIDTH[f]) continue;
            text.resize(size_t(FIELD_WIDTH[f]));
            cut = true;
        }
        if (cut)
            notices.push_back(to_cp866("KONFIG.DAT: набор данных ") + std::to_string(d + 1) +
                              to_cp866(" длиннее полей формы и обрезан"));
    }
}

// One entry per line: the line is read as one item (leading blanks dropped,
// a comma ends it). Reading line by line keeps every later entry on its own
// line even when a line holds a comma.
struct ItemLines {
    std::vector<std::string> lines, items;
    std::string rest;  // what follows the lines read
};

// Reads `count` lines; false with a message naming the first missing line.
bool read_lines(const std::string& bytes, int count, std::string_view file, ItemLines& out,
                std::string& error) {
    TextReader reader(bytes);
    for (int n = 1; n <= count; ++n) {
        if (reader.at_end()) {
            error = std::string(file) + ": line " + std::to_string(n) + " is missing (the file must have " +
                    std::to_string(count) + " lines)";
            return false;
        }
        std::string line = reader.read_line();
        out.items.push_back(TextReader(line).read_item());
        out.lines.push_back(std::move(line));
    }
    while (!reader.at_end()) out.rest += reader.read_line() + CRLF;
    return true;
}

// The line written for an entry: the line it was read from while its value is
// unchanged, else the value itself.
std::string line_for(const std::string& value, const std::string& read_from) {
    if (!read_from.empty() && TextReader(read_from).read_item() == value) return read_from;
    return value;
}

bool read_existing(DataDir& dir, std::string_view name, std::string& bytes, bool& exists,
                   std::string& error) {
    exists = dir.exists(name);
    if (!exists) return true;
    return dir.read_file(name, bytes, error);
}

}  // namespace

std::string check_printer_entry(ChartState& st) {
    std::string notice;
    for (const NumericEntry& e : NUMERIC_ENTRIES)
        if (e.entry == CFG_PRINTER) notice = check_entry(st, e);
    st.printer = nearest_int16(config_value(st, CFG_PRINTER));
    return notice;
}

int16_t nearest_int16(double value) {
    if (!std::isfinite(value)) return 0;
    double r = std::nearbyint(value);  // the default rounding: ties to even
    if (r < -32768 || r > 32767) return 0;
    return int16_t(r);
}

double config_value(const ChartState& st, int entry) { return to_number(st.config[size_t(entry)]); }

bool parse_configuration(ChartState& st, const std::string& bytes, std::string& error) {
    ItemLines in;
    if (!read_lines(bytes, CONFIG_ENTRIES, CONFIG_FILE, in, error)) return false;
    for (int i = 1; i <= CONFIG_ENTRIES; ++i) {
        st.config[size_t(i)] = in.items[size_t(i - 1)];
        st.config_line[size_t(i)] = in.lines[size_t(i - 1)];
    }
    st.config_extra = in.rest;
    // A VGA card is driven as EGA; the changed value is what a later save writes.
    if (st.config[CFG_CARD] == "4") st.config[CFG_CARD] = "3";
    st.printer = nearest_int16(config_value(st, CFG_PRINTER));
    st.card = nearest_int16(config_value(st, CFG_CARD));
    st.house_system = nearest_int16(config_value(st, CFG_HOUSE_SYSTEM));
    return true;
}

bool parse_data_sets(ChartState& st, const std::string& bytes, std::string& error) {
    ItemLines in;
    if (!read_lines(bytes, DATA_LINES, DATA_FILE, in, error)) return false;
    for (int d = 0; d < DATA_SETS; ++d)
        for (int f = 0; f < DATA_FIELDS; ++f) {
            size_t n = size_t(d * DATA_FIELDS + f);
            st.data_text[d][f] = in.items[n];
            st.data_line[d][f] = in.lines[n];
        }
    return true;
}

bool init_state(ChartState& st, DataDir& dir, std::vector<std::string>& created, std::string& error) {
    std::vector<std::string> notices;
    return init_state(st, dir, created, notices, error);
}

bool init_state(ChartState& st, DataDir& dir, std::vector<std::string>& created,
                std::vector<std::string>& notices, std::string& error) {
    load_name_tables(st);

    // Both files are read before anything is written, so that a file that
    // cannot be used leaves the directory as it was.
    std::string config_bytes, data_bytes;
    bool have_config = false, have_data = false;
    if (!read_existing(dir, CONFIG_FILE, config_bytes, have_config, error)) return false;
    if (!read_existing(dir, DATA_FILE, data_bytes, have_data, error)) return false;
    if (!have_config)
        for (const char* entry : REFERENCE_CONFIG) config_bytes += std::string(entry) + CRLF;
    if (!have_data)
        for (int n = 0; n < DATA_LINES; ++n) data_bytes += CRLF;
    // The messages of a short file name it with its place in the data directory.
    if (!parse_configuration(st, config_bytes, error) || !parse_data_sets(st, data_bytes, error)) {
        error = (dir.root() / error).string();
        return false;
    }
    check_configuration(st, notices);
    cut_data_sets(st, notices);

    if (!have_config) {
        if (!dir.write_file(CONFIG_FILE, config_bytes, error)) return false;
        created.emplace_back(CONFIG_FILE);
    }
    if (!have_data) {
        if (!dir.write_file(DATA_FILE, data_bytes, error)) return false;
        created.emplace_back(DATA_FILE);
    }

    st.version_text = "2.1";
    st.houses_suffix = to_cp866("<--дома");
    st.house_labels = "AC  2  3 IC  5  6 DC  8  9 MC 11 12 ";
    st.wheel_last_body = 10;
    st.have_second = 0;
    return true;
}

void copy_slot(ChartState& st, int dst, int src) {
    for (int b = 0; b < BODIES; ++b) {
        st.body_lon[b][dst] = st.body_lon[b][src];
        st.body_lat[b][dst] = st.body_lat[b][src];
        st.perigee_mark[b][dst] = st.perigee_mark[b][src];
        st.body_retro[b][dst] = st.body_retro[b][src];
    }
    for (int h = 1; h <= 12; ++h) {
        st.house_cusp[h][dst] = st.house_cusp[h][src];
        st.sign_cusp[h][dst] = st.sign_cusp[h][src];
    }
    for (int k = 0; k < 8; ++k) {
        st.dyn_signs[k][dst] = st.dyn_signs[k][src];
        st.dyn_houses[k][dst] = st.dyn_houses[k][src];
    }
    st.sidereal_hours[dst] = st.sidereal_hours[src];
    st.delta_t[dst] = st.delta_t[src];
    st.outside_years[dst] = st.outside_years[src];
    st.vertex[dst] = st.vertex[src];
    st.east_point[dst] = st.east_point[src];
}

bool save_configuration(ChartState& st, DataDir& dir, std::string& error) {
    std::array<std::string, CONFIG_ENTRIES + 1> lines;
    std::string bytes;
    for (size_t i = 1; i <= CONFIG_ENTRIES; ++i) {
        lines[i] = line_for(st.config[i], st.config_line[i]);
        bytes += lines[i] + CRLF;
    }
    bytes += st.config_extra;
    if (!dir.write_file(CONFIG_FILE, bytes, error)) return false;
    st.config_line = lines;
    return true;
}

bool save_data_sets(ChartState& st, DataDir& dir, std::string& error) {
    std::string bytes;
    for (int d = 0; d < DATA_SETS; ++d)
        for (int f = 0; f < DATA_FIELDS; ++f)
            bytes += line_for(st.data_text[d][f], st.data_line[d][f]) + CRLF;
    return dir.write_file(DATA_FILE, bytes, error);
}

bool save_data_sets_on_close(ChartState& st, DataDir& dir, std::string& error) {
    if (st.form_data_set >= 0 && st.form_data_set < DATA_SETS)
        for (int f = 0; f < DATA_FIELDS; ++f) st.data_text[st.form_data_set][f] = st.form_before[f];
    st.form_data_set = -1;
    return save_data_sets(st, dir, error);
}

}  // namespace orbi
