#include "listings/print_listing.h"

#include <string>

#include "listings/age_points.h"
#include "listings/listing_header.h"
#include "listings/natal_listing.h"
#include "listings/printer_commands.h"
#include "platform/channel.h"
#include "platform/cp866.h"
#include "platform/graphics/page.h"
#include "platform/graphics/page_show.h"
#include "state/colors.h"

namespace orbi {

namespace {

constexpr int CHANNEL = 2;

// A message on row 22 inside the box, then a key; the task menu is drawn again afterwards.
bool refuse(Session& s, const std::string& cp866_message) {
    normal_colors(s);
    s.con.locate(22, 4);
    s.con.print(cp866_message.substr(0, 74));
    if (s.con.cursor_col() < 79) s.con.spc(79 - s.con.cursor_col());
    s.con.wait_key();
    return false;
}

// The adapter code of the page a listing is shown on: 640 x 200 for cards 1
// and 3, 720 x 348 for card 2. Cards 4 and 5 act as 3 and 1 do once a
// graphics page has been up, so they get the 640 x 200 page too.
int listing_page_code(int card) {
    switch (card) {
        case 2:
            return 2;
        case 1:
        case 3:
        case 4:
        case 5:
            return 1;
        default:
            return 0;
    }
}

void write_listing(ListingOutput& out, char letter, std::string& error, bool& ok) {
    listing_header(out);
    ok = true;
    if (letter == 'r' || letter == 'm')
        ok = age_progressions(out, letter, error);
    else
        natal_listing(out);
}

bool show_listing(Session& s, char letter, const PrinterCommands& commands) {
    const int code = listing_page_code(s.st.card);
    if (code == 0)
        return refuse(s, "Графическая карта "_cp + std::to_string(s.st.card) +
                             " неизвестна: выберите 1-5 в конфигурации (k)."_cp);
    GraphicsPage page(code);
    begin_page(s.con, s.dir, page);
    // Logical coordinates: 320 x 200 over the page, y downwards.
    page.set_window(0, 0, 319, 199);
    Channels channels(s.con, s.dir);
    std::string error;
    bool ok = channels.open_channel(CHANNEL, "SCRN:", ChannelMode::output, 0, error);
    if (ok) {
        ListingOutput out(s, channels, commands, false, &page);
        // The page comes down however the listing ends.
        try {
            write_listing(out, letter, error, ok);
        } catch (...) {
            end_page(s.con, page);
            throw;
        }
        std::string ignored;
        channels.close_channel(CHANNEL, ignored);
        s.con.locate(25, 57);
        s.con.print("Нажмите любую клавишу "_cp);
        s.con.wait_key();
    }
    end_page(s.con, page);
    normal_colors(s);
    if (!ok) return refuse(s, error);
    return true;
}

// The refusal of a printer type the listings do not know.
bool refuse_printer_type(Session& s, int printer) {
    return refuse(
        s, "Тип принтера "_cp + std::to_string(printer) + " неизвестен: выберите 1-4 в конфигурации (k)."_cp);
}

// Opens the printer's channel and sets the printer up for a listing; false
// after the refusal is shown.
bool start_printer(Session& s, Channels& channels, const PrinterCommands& c) {
    std::string error;
    if (!channels.open_channel(CHANNEL, "LPT1:", ChannelMode::output, 0, error)) return refuse(s, error);
    // No automatic line breaks: a break in the middle of a bit image would
    // spoil the symbol; every line of the listing is ended by the listing.
    channels.set_width(CHANNEL, 255);
    channels.write_channel(CHANNEL, c[0] + c[1] + c[14] + c[2]);
    return true;
}

}  // namespace

bool print_listing(Session& s, char letter, char answer, int printer, std::string* paper) {
    const bool printing = answer == 'j';
    const auto commands = printer_commands(printer, printing);
    if (!commands) return refuse_printer_type(s, printer);
    if (!printing) return show_listing(s, letter, *commands);

    Channels channels(s.con, s.dir);
    if (!start_printer(s, channels, *commands)) return false;
    ListingOutput out(s, channels, *commands, printing);
    std::string error;
    bool ok = true;
    write_listing(out, letter, error, ok);
    std::string close_error;
    const bool closed = channels.close_channel(CHANNEL, close_error);
    // The pages' file as it was written when the job ended (none when it failed).
    if (paper) *paper = channels.last_paper();
    if (!ok) return refuse(s, "APLST.TXT: " + error);
    if (!closed) return refuse(s, close_error);
    return true;
}

bool print_text_listing(Session& s, const std::vector<std::string>& lines, int printer, std::string* paper) {
    const auto commands = printer_commands(printer, true);
    if (!commands) return refuse_printer_type(s, printer);
    Channels channels(s.con, s.dir);
    if (!start_printer(s, channels, *commands)) return false;
    ListingOutput out(s, channels, *commands, true);
    std::string error;
    listing_header(out);
    for (const std::string& line : lines) {
        out.text(line);
        out.line_end();
    }
    if (!channels.close_channel(CHANNEL, error)) return refuse(s, error);
    if (paper) *paper = channels.last_paper();
    return true;
}

}  // namespace orbi
