/*
 * Writes listing text to channel 2 or appends it to a string in memory, depending on which
 * constructor was used. Text, numbers, spaces and tabs all pass through text(), so the column that
 * tab() reads stays in step with the output. Symbols leave as printer bit images, or on the screen
 * as small images on the graphics page.
 */
#include "listings/listing_output.h"

#include <algorithm>
#include <cmath>

#include "listings/listing_symbols.h"
#include "platform/format.h"
#include "platform/graphics/page.h"

namespace orbi {

namespace {

constexpr int CHANNEL = 2;

// Brings any k into 0 to n - 1 so that it can index a table: wrap(-1, 12) is 11 and wrap(12, 12)
// is 0.
int wrap(int k, int n) { return ((k % n) + n) % n; }

}  // namespace

int strength_number(int aspect_class) {
    switch (aspect_class) {
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 5:
            return 3;
        case 6:
            return 4;
        case 7:
            return 5;
        default:
            return 0;
    }
}

double golden_ratio() { return 2 / (std::sqrt(5.0) + 1); }

// A month outside 1-12 gives the empty text. The real names have three letters each, which the
// age-point records rely on for their three-byte text field.
const std::string& month_abbrev(int month) {
    static const std::string MONTHS[13] = {"",    "Jan", "Feb", "Mar", "Apr", "Mai", "Jun",
                                           "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return MONTHS[month >= 1 && month <= 12 ? month : 0];
}

ListingOutput::ListingOutput(Session& s, Channels& channels, const PrinterCommands& c, bool printing,
                             GraphicsPage* page)
    : s_(s), page_(page), ch_(&channels), c_(c), printing_(printing) {}

// Counts as printing, so printer commands and bit images go into the string and screen_wait
// returns at once.
ListingOutput::ListingOutput(Session& s, std::string& memory, const PrinterCommands& c)
    : s_(s), memory_(&memory), c_(c), printing_(true) {}

void ListingOutput::text(std::string_view bytes) {
    if (ch_) {
        ch_->write_channel(CHANNEL, bytes);
        return;
    }
    memory_->append(bytes);
    memory_column_ += int(bytes.size());
}

void ListingOutput::line_end() {
    if (ch_) {
        // The first time the screen is full the listing waits before it
        // scrolls, so that its header is seen.
        if (!printing_ && !waited_ && s_.con.cursor_row() == ROWS - 1) screen_wait();
        ch_->write_line(CHANNEL);
        return;
    }
    memory_->append("\r\n");
    memory_column_ = 1;
}

int ListingOutput::column() const { return ch_ ? ch_->column(CHANNEL) : memory_column_; }

void ListingOutput::spc(int n) {
    if (n > 0) text(std::string(size_t(n), ' '));
}

// A column already past col starts a new line first: from column 30, tab(25) ends the line and
// writes 24 spaces. At col itself nothing is written.
void ListingOutput::tab(int col) {
    if (column() > col) line_end();
    spc(col - column());
}

void ListingOutput::number(std::string_view tmpl, double value) {
    text(format_using(tmpl, std::isfinite(value) ? value : 0.0));
}

void ListingOutput::numbers(std::string_view tmpl, std::initializer_list<double> values) {
    for (double v : values) number(tmpl, v);
}

// The columns are appended by count, because a zero byte among them must not end the string.
void ListingOutput::bit_image(const std::string& start, const uint8_t* columns, int count,
                              const std::string& end) {
    std::string out = c_[7] + start;
    out.append(reinterpret_cast<const char*>(columns), size_t(count));
    out += end;
    text(out);
}

// Places the image by the text cursor, 4 units per column and 8 per row: row 5, column 10 and left
// 4 give x = 36, y = 32. Without a page nothing is drawn, but the cursor still moves on, so the
// columns of the listing keep their places.
void ListingOutput::screen_image(const uint8_t* rows, int row_bytes, int width, int left, int cells) {
    Console& con = s_.con;
    const int row = con.cursor_row(), col = con.cursor_col();
    if (page_) {
        // Two-colour image record: each row padded to whole bytes.
        ImageRecord image{uint16_t(width), 8};
        const int bytes = image_row_bytes(width);
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < bytes; ++b)
                set_image_byte(image, r * bytes + b, b < row_bytes ? rows[r * row_bytes + b] : 0);
        // Or-combined, so that a symbol never wipes out what stands beside it.
        page_->put_image(4.0 * col - left, 8.0 * row - 8, image, PutMode::OR);
    }
    con.locate(row, std::min(col + cells, COLS));
}

// The table has 11 symbols, so k = 11 shows symbol 0 again; the age-point table therefore handles
// 11 itself before calling.
void ListingOutput::body_symbol(int k) {
    if (!printing_ && !memory_) return screen_image(SCREEN_BODY_SYMBOL[wrap(k, 11)], 1, 9, 4, 1);
    bit_image(c_[9], PRINTER_BODY_SYMBOL[wrap(k, 11)], 8, c_[7]);
}

void ListingOutput::sign_symbol(int k) {
    if (!printing_ && !memory_) return screen_image(SCREEN_SIGN_SYMBOL[wrap(k, 12)], 3, 17, 5, 2);
    bit_image(c_[10], PRINTER_SIGN_SYMBOL[wrap(k, 12)], 16, c_[8]);
}

void ListingOutput::aspect_symbol(int k) {
    if (!printing_ && !memory_) return screen_image(SCREEN_ASPECT_SYMBOL[wrap(k, 7)], 1, 9, 4, 1);
    bit_image(c_[9], PRINTER_ASPECT_SYMBOL[wrap(k, 7)], 8, c_[7]);
}

// An explicit wait also sets waited_, after which line_end no longer stops at the full screen.
void ListingOutput::screen_wait() {
    if (printing_) return;
    s_.con.wait_key();
    waited_ = true;
}

}  // namespace orbi
