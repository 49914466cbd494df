#pragma once
// Channels 1 and 2: one writing routine serves the screen, the printer and files.
//
//     Channels ch(con, dir);
//     ch.open_channel(2, to_printer ? "LPT1:" : "SCRN:", ChannelMode::output, 0, err);
//     ch.write_channel(2, text);  ch.write_line(2, text);  ...  ch.close_channel(2, err);
//
// "SCRN:" writes through the console (its print rules; a line end is the
// console's line end). "LPT1:" is a print job on the printer sink (printer.h);
// its line end is CR LF. Any other name is a file of the data directory:
// read text (items and lines), create text, append text, or random access
// with fixed-length records. A created file is written as a whole on close
// (temporary file and rename), so a failed write never leaves half a file;
// appended text is added on close. Write errors are kept and reported by
// close_channel, which says what failed, naming the file.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace orbi {

enum class ChannelMode { input, output, append, random };

class Channels {
public:
    Channels(Console& con, DataDir& dir);
    ~Channels();

    // Channel 1 or 2. record_length serves random access only. An open channel
    // is closed first. False, with the message, when the file cannot be opened
    // (a file to read that is missing, a printer program that cannot start).
    bool open_channel(int n, std::string_view name, ChannelMode mode, int record_length, std::string& error);
    // 255: no automatic line break; any other width: a line end after that many characters.
    void set_width(int n, int width);
    // Ends the channel: writes a created or appended file, ends a print job.
    bool close_channel(int n, std::string& error);
    bool is_open(int n) const;

    // Writes the bytes (no line end); write_line adds the channel's line end.
    void write_channel(int n, std::string_view bytes);
    void write_line(int n, std::string_view bytes = {});
    // Next column of the channel's current line, counted from 1.
    int column(int n) const;
    // The file the pages of the last print job closed were written to (the
    // paper writer's choice, see printer.h; it exists once named here); empty
    // when that job got none.
    const std::string& last_paper() const { return last_paper_; }

    // Reading a text channel: items (leading blanks dropped, a comma or line
    // end ends one), lines, and the end of the file.
    std::string read_item(int n);
    std::string read_line(int n);
    bool at_end(int n) const;

    // Random access: the file length in bytes, and records counted from 1.
    long long channel_length(int n) const;
    std::string get_record(int n, long long record);
    bool put_record(int n, long long record, std::string_view bytes, std::string& error);

private:
    struct Channel;
    Channel* find(int n) const;

    Console& con_;
    DataDir& dir_;
    std::array<std::unique_ptr<Channel>, 3> channels_;
    std::string last_paper_;
};

}  // namespace orbi
