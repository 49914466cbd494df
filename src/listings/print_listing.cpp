#include "listings/print_listing.h"

#include <string>

#include "listings/age_points.h"
#include "listings/listing_header.h"
#include "listings/natal_listing.h"
#include "listings/printer_commands.h"
#include "platform/channel.h"
#include "platform/cp866.h"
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

}  // namespace

bool print_listing(Session& s, char letter, char answer, int printer) {
    const bool printing = answer == 'j';
    const auto commands = printer_commands(printer, printing);
    if (!commands)
        return refuse(s, "Тип принтера "_cp + std::to_string(printer) +
                             " неизвестен: выберите 1-4 в конфигурации (k)."_cp);
    if (!printing)
        return refuse(s, "Показ таблиц на экране пока недоступен; распечатайте (j)."_cp);

    Channels channels(s.con, s.dir);
    std::string error;
    if (!channels.open_channel(CHANNEL, "LPT1:", ChannelMode::output, 0, error))
        return refuse(s, "Принтер недоступен: "_cp + error);
    // No automatic line breaks: a break in the middle of a bit image would
    // spoil the symbol; every line of the listing is ended by the listing.
    channels.set_width(CHANNEL, 255);
    const PrinterCommands& c = *commands;
    channels.write_channel(CHANNEL, c[0] + c[1] + c[14] + c[2]);

    ListingOutput out(s, channels, c, printing);
    listing_header(out);
    bool ok = true;
    if (letter == 'r' || letter == 'm')
        ok = age_progressions(out, letter, error);
    else
        natal_listing(out);
    std::string close_error;
    const bool closed = channels.close_channel(CHANNEL, close_error);
    if (!ok) return refuse(s, "APLST.TXT: " + error);
    if (!closed) return refuse(s, "Принтер: "_cp + close_error);
    return true;
}

}  // namespace orbi
