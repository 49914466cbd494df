// The print head over the pages: text, bit images, spacing, tabs, form feeds.
#include "paper/printer_stream.h"

#include <algorithm>

namespace orbi::paper {

const PaperSize FAN_FOLD = {"fan-fold 240 mm x 12 in", 240 / 25.4, 12.0, 0.72, 1.0 / 3, 1.0 / 3};
const PaperSize A4 = {"A4", 210 / 25.4, 297 / 25.4, 0.135, 0.5, 0.5};

namespace {

// What one printout may hold, far above any the program prints (a listing
// has a few pages, a hardcopy some 100 000 dots): a stream beyond it gives
// the pages up to there, so that a runaway stream cannot take all the memory.
constexpr size_t MAX_PAGES = 5000;
constexpr size_t MAX_CHARS = 4000000;
constexpr size_t MAX_DOTS = 8000000;

constexpr uint8_t ESC = 27, FS = 28, SO = 14, CR = 13, LF = 10, FF = 12, HT = 9, DC1 = 17, CAN = 24;

// Where the printer types differ in the commands the program sends them.
struct PrinterModel {
    const char* name;
    // ESC A n only keeps n/72 inch until ESC 2 starts it (the IBM way);
    // otherwise it takes effect at once.
    bool spacing_waits_for_esc_2;
    // ESC 2 starts the spacing ESC A gave; otherwise ESC 2 is 1/6 inch.
    bool esc_2_takes_esc_a;
};

const PrinterModel MODELS[5] = {
    {"", false, false},
    {"NEC P5/P6/P7 (+)", false, false},
    {"IBM Proprinter, STAR", true, true},
    {"EPSON", false, false},
    // Its listing set-up sends ESC A 11 alone and ends its underlining with
    // ESC A 11 ESC 2: both leave 11/72 inch.
    {"Toshiba", false, true},
};

// The parameter bytes of the escape sequences the program never sends, so
// that one of them is skipped whole and not read as text.
int plain_parameter_count(uint8_t c) {
    switch (c) {
        case '@':
        case 'E':
        case 'F':
        case 'G':
        case 'H':
        case '4':
        case '5':
        case '0':
        case '1':
        case '7':
        case '8':
        case '9':
        case 'M':
        case 'P':
        case 'g':
        case 'O':
        case '<':
        case 'T':
        case 15:
        case 18:
        case 20:
        case 'y':
        case 'z':
            return 0;
        case 'W':
        case 'J':
        case 'j':
        case '3':
        case 'N':
        case 'Q':
        case 'l':
        case 'S':
        case 'k':
        case '!':
        case 'p':
        case 'U':
        case 'w':
        case 'a':
        case 'r':
        case '+':
        case 'q':
        case 'I':
        case 'm':
        case 'i':
        case 's':
        case '/':
        case 'X':
        case 'c':
        case 'h':
        case '^':
        case '%':
        case '&':
        case ':':
        case 'n':
        case 'C':
        case 'b':
        case 'u':
            return 1;
        case '\\':
            return 2;
        default:
            return -1;
    }
}

class Head {
public:
    Head(std::string_view bytes, const PrinterModel& model, const PaperSize& paper)
        : bytes_(bytes), model_(model) {
        bottom_ = int((paper.height_in - paper.top_in - paper.bottom_in) * DOWN_PER_INCH);
        // The printer's own tab stops: every eight columns.
        for (int c = 8; c < 80; c += 8) tabs_.push_back(c);
    }

    Printout read();

private:
    PaperPage& page() {
        while (out_.pages.size() <= page_) out_.pages.emplace_back();
        return out_.pages[page_];
    }
    void next_page() {
        page();
        ++page_;
        y_ = 0;
        x_ = 0;
        if (page_ >= MAX_PAGES) beyond(std::to_string(MAX_PAGES) + " pages");
    }
    // Where the next line would cross the lower edge, it goes onto a new page.
    void make_room() {
        if (y_ > 0 && y_ + 9 * PIN > bottom_) {
            ++page_;
            y_ = 0;
            if (page_ >= MAX_PAGES) beyond(std::to_string(MAX_PAGES) + " pages");
        }
    }
    // The printout holds all it may: the reading ends here.
    void beyond(const std::string& what) {
        if (out_.cut) return;
        out_.cut = true;
        out_.cut_message = "the printout holds more than " + what + " at byte " + std::to_string(pos_) +
                           ", the rest is left out";
        page_ = std::min(page_, MAX_PAGES - 1);
    }
    void line_feed() {
        y_ += spacing_;
        wide_ = false;
    }
    void print_char(uint8_t c);
    void bit_image(int across_per_column);
    bool escape();
    // The next n bytes are there; otherwise the stream is cut inside `what`.
    bool have(size_t n, const char* what) {
        if (pos_ + n <= bytes_.size()) return true;
        cut(what);
        return false;
    }
    void cut(const std::string& what) {
        if (out_.cut) return;
        out_.cut = true;
        out_.cut_message = "the stream ends inside " + what + " at byte " + std::to_string(bytes_.size());
    }
    void tab() {
        const int column = (x_ + CELL - 1) / CELL;
        for (int stop : tabs_) {
            if (stop > column) {
                x_ = stop * CELL;
                return;
            }
        }
    }

    std::string_view bytes_;
    const PrinterModel& model_;
    size_t pos_ = 0;
    Printout out_;
    size_t page_ = 0;
    size_t chars_ = 0, dots_ = 0;
    int x_ = 0, y_ = 0;
    int bottom_ = 0;
    int spacing_ = 12 * PIN;  // 1/6 inch
    int kept_spacing_ = 12 * PIN;
    bool wide_ = false, underline_ = false;
    std::vector<int> tabs_;
};

void Head::print_char(uint8_t c) {
    const int width = wide_ ? 2 * CELL : CELL;
    if (x_ + width > LINE_WIDTH) {
        x_ = 0;
        line_feed();
    }
    make_room();
    if (out_.cut) return;
    if (++chars_ > MAX_CHARS) return beyond(std::to_string(MAX_CHARS) + " characters");
    page().chars.push_back({x_, y_, c, wide_, underline_});
    x_ += width;
}

// ESC K (60 dots an inch) and ESC L (120): n1 + 256 n2 columns of eight pins,
// the most significant bit the topmost pin.
void Head::bit_image(int across_per_column) {
    const char* what = across_per_column == 2 ? "the bit image ESC K" : "the bit image ESC L";
    if (!have(2, what)) return;
    const size_t n = uint8_t(bytes_[pos_]) + 256u * uint8_t(bytes_[pos_ + 1]);
    pos_ += 2;
    make_room();
    if (out_.cut) return;
    const size_t there = std::min(n, bytes_.size() - pos_);
    for (size_t k = 0; k < there; ++k) {
        const uint8_t column = uint8_t(bytes_[pos_ + k]);
        const int x = x_ + int(k) * across_per_column;
        // Columns past the line's end are lost, as on the printer.
        if (x >= LINE_WIDTH || column == 0) continue;
        for (int pin = 0; pin < 8; ++pin) {
            if (!(column & (0x80 >> pin))) continue;
            if (++dots_ > MAX_DOTS) return beyond(std::to_string(MAX_DOTS) + " dots");
            page().dots.push_back({x, y_ + pin * PIN});
        }
    }
    pos_ += there;
    x_ = std::min(x_ + int(n) * across_per_column, LINE_WIDTH);
    if (there < n)
        cut(std::string(what) + " after " + std::to_string(there) + " of " + std::to_string(n) + " columns");
}

// One escape sequence after its ESC; false when the stream is cut.
bool Head::escape() {
    if (!have(1, "an ESC command")) return false;
    const uint8_t c = uint8_t(bytes_[pos_++]);
    auto arg = [&](size_t k) { return uint8_t(bytes_[pos_ + k]); };
    switch (c) {
        case SO:
            wide_ = true;
            return true;
        case '-':
            if (!have(1, "ESC -")) return false;
            underline_ = (arg(0) == 1 || arg(0) == '1');
            ++pos_;
            return true;
        case 'K':
            bit_image(2);
            return !out_.cut;
        case 'L':
            bit_image(1);
            return !out_.cut;
        case 'A':
            if (!have(1, "ESC A")) return false;
            kept_spacing_ = arg(0) * PIN;
            if (!model_.spacing_waits_for_esc_2) spacing_ = kept_spacing_;
            ++pos_;
            return true;
        case '2':
            spacing_ = model_.esc_2_takes_esc_a ? kept_spacing_ : 12 * PIN;
            return true;
        case '6':
            return true;  // the upper half of the character table
        case 'x':
        case 'R':
        case 't':  // quality and character table
            if (!have(1, "an ESC command")) return false;
            ++pos_;
            return true;
        case 'D': {  // tab stops in columns, ended by NUL
            std::vector<int> stops;
            for (;;) {
                if (!have(1, "ESC D")) return false;
                const uint8_t n = arg(0);
                ++pos_;
                if (n == 0) break;
                if (stops.empty() || n > stops.back()) stops.push_back(n);
            }
            tabs_ = stops;
            return true;
        }
        case 'e':  // a tab stop every n columns
            if (!have(2, "ESC e")) return false;
            if (arg(0) == 0 && arg(1) > 0) {
                tabs_.clear();
                for (int s = arg(1); s < 80; s += arg(1)) tabs_.push_back(s);
            }
            pos_ += 2;
            return true;
        case '$':  // absolute position in 1/60 inch
            if (!have(2, "ESC $")) return false;
            x_ = std::min(2 * (arg(0) + 256 * arg(1)), LINE_WIDTH);
            pos_ += 2;
            return true;
        default:
            break;
    }
    // Commands the program never sends: skipped whole and counted.
    ++out_.skipped_commands;
    if (c == '*') {  // bit image of mode m: 1, 3 or 6 bytes a column
        if (!have(3, "ESC *")) return false;
        const uint8_t m = arg(0);
        const size_t per = (m >= 71) ? 6 : (m >= 32 ? 3 : 1);
        const size_t n = (arg(1) + 256u * arg(2)) * per;
        pos_ += 3;
        if (!have(n, "the bit image ESC *")) {
            pos_ = bytes_.size();
            return false;
        }
        pos_ += n;
        return true;
    }
    if (c == 'B') {  // vertical tabs, ended by NUL
        while (pos_ < bytes_.size() && bytes_[pos_] != 0) ++pos_;
        if (!have(1, "ESC B")) return false;
        ++pos_;
        return true;
    }
    const int n = plain_parameter_count(c);
    if (n > 0) {
        if (!have(size_t(n), "an ESC command")) return false;
        pos_ += size_t(n);
    }
    return true;
}

Printout Head::read() {
    while (pos_ < bytes_.size() && !out_.cut) {
        const uint8_t c = uint8_t(bytes_[pos_++]);
        switch (c) {
            case CR:
                x_ = 0;
                break;
            case LF:
                line_feed();
                break;
            case FF:
                next_page();
                wide_ = false;
                break;
            case HT:
                tab();
                break;
            case SO:
                wide_ = true;
                break;
            case 0:
                break;  // the printer passes over NUL
            case DC1:
                break;  // select the printer
            case CAN:
                break;  // nothing is waiting in the line when the program sends it
            case ESC:
                escape();
                break;
            case FS:
                // The NEC character table, FS I n.
                if (!have(2, "FS I")) break;
                if (bytes_[pos_] != 'I') ++out_.skipped_commands;
                pos_ += 2;
                break;
            default:
                if (c < 32 || c == 127) {
                    ++out_.skipped_bytes;
                } else {
                    print_char(c);
                }
        }
    }
    page();
    // A stream that ends with a form feed leaves no blank sheet behind.
    while (out_.pages.size() > 1 && out_.pages.back().empty()) out_.pages.pop_back();
    return std::move(out_);
}

}  // namespace

const char* printer_name(int printer_type) {
    return printer_type >= 1 && printer_type <= 4 ? MODELS[printer_type].name : "";
}

std::string Printout::summary() const {
    std::string s = std::to_string(pages.size()) + (pages.size() == 1 ? " page" : " pages");
    if (skipped_bytes > 0 || skipped_commands > 0)
        s += "; skipped what the program never sends: " + std::to_string(skipped_bytes) + " bytes, " +
             std::to_string(skipped_commands) + " commands";
    if (cut) s += "; " + cut_message + ", the pages end there";
    return s;
}

Printout read_printer_stream(std::string_view bytes, int printer_type, const PaperSize& paper) {
    const PrinterModel& model = MODELS[printer_type >= 1 && printer_type <= 4 ? printer_type : 1];
    Head head(bytes, model, paper);
    return head.read();
}

}  // namespace orbi::paper
