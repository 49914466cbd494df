#pragma once
// The writing side of the listings: text, numbers through templates, blanks,
// tabs and the astrological symbols on channel 2, the same calls for paper and
// screen.
#include <string>
#include <string_view>

#include "listings/printer_commands.h"
#include "platform/channel.h"
#include "state/session.h"

namespace orbi {

class GraphicsPage;

// The strength number a listing or page shows for an aspect class: 2 -> 1,
// 3 and 4 -> 2, 5 -> 3, 6 -> 4, 7 -> 5 (0 for no aspect).
int strength_number(int aspect_class);

// 2 / (sqrt 5 + 1), the golden section of a house.
double golden_ratio();

// Month abbreviations of the listings, 1-12.
const std::string& month_abbrev(int month);

class ListingOutput {
public:
    // Writes to channel 2 of `channels`; when showing, the symbols go on `page`.
    ListingOutput(Session& s, Channels& channels, const PrinterCommands& c, bool printing,
                  GraphicsPage* page = nullptr);
    // Collects the printer's bytes in `memory` (CR LF line ends), for measuring.
    ListingOutput(Session& s, std::string& memory, const PrinterCommands& c);

    bool printing() const { return printing_; }
    Session& session() { return s_; }
    // Printer command entry k (0-15).
    const std::string& command(int k) const { return c_[size_t(k)]; }

    void text(std::string_view bytes);
    void line_end();
    void empty_line() { line_end(); }
    void spc(int n);
    // To column `col` of the line (a line end first when already past it).
    void tab(int col);
    // One or more values through a number template.
    void number(std::string_view tmpl, double value);
    void numbers(std::string_view tmpl, std::initializer_list<double> values);

    // Symbol k (body 0-10, sign 0-11, aspect kind - 1 0-6) at the current position.
    void body_symbol(int k);
    void sign_symbol(int k);
    void aspect_symbol(int k);

    // The waits of the screen pages; nothing on paper. Before the first of
    // them, a line end on the last scrolling row waits as well.
    void screen_wait();

private:
    void bit_image(const std::string& start, const uint8_t* columns, int count, const std::string& end);
    // A screen symbol of `width` x 8 pixels at the cursor cell, `left` logical
    // units to the left of it; the cursor moves on by `cells` columns.
    void screen_image(const uint8_t* rows, int row_bytes, int width, int left, int cells);
    int column() const;

    Session& s_;
    GraphicsPage* page_ = nullptr;
    Channels* ch_ = nullptr;
    std::string* memory_ = nullptr;
    int memory_column_ = 1;
    PrinterCommands c_;
    bool printing_;
    bool waited_ = false;  // a screen wait has come
};

}  // namespace orbi
