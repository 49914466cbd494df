#pragma once
// Putting a graphics page on the screen and taking it down again.
//
//     begin_page(con, dir, page);  // the console's locate, color, cls and print now
//                            // write on the page's text grid (the text screen is kept)
//     ... draw, print labels ...
//     show_page(con, page);  // on the front end: a terminal picture (sixel or
//                            // kitty), the PNG file and a note where it is, or,
//                            // in a headless run, the --pictures file
//     con.wait_key();        // each wait shows the page again if it changed
//     end_page(con, page);   // the text screen comes back exactly as it was
//
// The page must outlive the time between begin_page and end_page.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics/page.h"

namespace orbi {

class ScriptKeys;

// set_screen_mode: the page goes up over the console (its text grid empty);
// an interactive run keeps its picture files in `dir`.
void begin_page(Console& con, DataDir& dir, GraphicsPage& page);
// Shows the page now, as it would be shown when the program waits for a key.
void show_page(Console& con, GraphicsPage& page);
// set_text_mode: the page comes down and the text screen is restored.
void end_page(Console& con, GraphicsPage& page);

// The same two steps under the names the drawing procedures give them.
inline void set_screen_mode(Console& con, DataDir& dir, GraphicsPage& page) { begin_page(con, dir, page); }
inline void set_text_mode(Console& con, GraphicsPage& page) { end_page(con, page); }

// The files an interactive run keeps the page in, inside the data directory:
// the page at the picture tube's 4:3 in square pixels, and its drawing as a
// vector picture where it has one (GraphicsPage::vector_picture).
inline constexpr const char* PAGE_FILE = "PAGE.PNG";
inline constexpr const char* PAGE_VECTOR_FILE = "PAGE.svg";

// Writes the page to its data directory (page.file_dir) as PAGE_FILE, and
// PAGE_VECTOR_FILE beside it, when it changed since it was last written
// there. False, with a message, on a failure.
bool keep_page_file(const GraphicsPage& page, std::string& error);

// A label placed by copying it from the text grid: the text is printed at
// row 1, column 1; the rectangle from the window's left edge, 0.01 to 0.7 row
// units below its top and `cells` column units wide (column unit: the
// window's width / 96, row unit: its height / 25) is taken with get_image and
// put with `mode` so that its top-left pixel is at window point (x, y).
void copy_label(Console& con, GraphicsPage& page, std::string_view text, int cells, double x, double y,
                PutMode mode);
// After a group of labels: row 1, column 1 overwritten with two blanks in colour 1.
void clear_label_cell(Console& con);

// The screen sink of a headless run: text screens are not drawn anywhere, and
// each graphics page, when it waits for its key, is written to the pictures
// directory as pageNNN.png (NNN from 001) when it changed since the last
// picture. A <snap> on a graphics page prints the page's text grid and, when
// a picture was written, the line "picture NAME.png".
class HeadlessPictures : public ScreenSink {
public:
    // An empty directory writes no pictures.
    explicit HeadlessPictures(std::filesystem::path dir);
    // Installs the snap hook on the key script for this console.
    void attach(ScriptKeys& keys, const Console& con);

    void show(const Console&) override {}
    void show_page(const Console& con, const GraphicsPage& page) override;

    int pictures_written() const { return written_; }
    // The name of the last picture, "" before the first.
    const std::string& last_picture() const { return last_; }
    // A picture that could not be written, "" when all were.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path dir_;
    int written_ = 0;
    std::string last_;
    std::string error_;
    uint64_t last_id_ = 0, last_version_ = 0;
};

}  // namespace orbi
