#include "platform/graphics/page_show.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "platform/files.h"
#include "platform/graphics/font.h"
#include "platform/graphics/picture.h"
#include "platform/headless.h"

namespace orbi {

void begin_page(Console& con, DataDir& dir, GraphicsPage& page) {
    // A page put up over another keeps the text screen the first one saved.
    GraphicsPage* old = con.page();
    page.saved_screen = old ? old->saved_screen : con.save_screen();
    page.file_dir = &dir;
    if (old) con.attach_page(nullptr);
    con.cls();
    con.attach_page(&page);
}

void show_page(Console& con, GraphicsPage& page) {
    if (con.page() != &page) return;
    con.present();
}

void end_page(Console& con, GraphicsPage& page) {
    if (con.page() != &page) return;
    con.attach_page(nullptr);
    con.restore_screen(page.saved_screen);
}

bool keep_page_file(const GraphicsPage& page, std::string& error) {
    if (!page.file_dir) return true;
    if (!page.file_name.empty() && page.file_version == page.version()) return true;
    std::string png = encode_square_png(page, error);
    if (png.empty()) return false;
    if (!page.file_dir->write_output(PAGE_FILE, png, error)) return false;
    // A page without a drawing of its own leaves no older one beside its PNG.
    const std::string svg = page.vector_picture ? page.vector_picture() : std::string();
    if (svg.empty())
        page.file_dir->remove_file(PAGE_VECTOR_FILE);
    else if (!page.file_dir->write_output(PAGE_VECTOR_FILE, svg, error))
        return false;
    // The full path, so the note on the screen says where to look from anywhere.
    std::error_code ec;
    std::filesystem::path where = std::filesystem::absolute(page.file_dir->path(PAGE_FILE), ec);
    page.file_name = (ec ? page.file_dir->path(PAGE_FILE) : where.lexically_normal()).string();
    page.file_version = page.version();
    page.file_has_vector = !svg.empty();
    return true;
}

void copy_label(Console& con, GraphicsPage& page, std::string_view text, int cells, double x, double y,
                PutMode mode) {
    const double w = (page.window_x2() - page.window_x1()) / (1.2 * COLS);
    const double h = (page.window_y2() - page.window_y1()) / ROWS;
    con.locate(1, 1);
    con.print(text);
    const double left = page.window_x1(), top = page.window_y1();
    const PixelPoint from = page.to_pixel(left, top + 0.01 * h);
    PixelPoint to = page.to_pixel(left + cells * w, top + 0.7 * h);
    // On the 14-line pages 0.7 of a row would cut off the characters' bottom
    // strokes: the copy reaches down to the lowest row of their ink. The
    // 8-line page keeps its 0.7.
    if (page.mode().cell_height == 14 && page.font())
        to.y = std::max(to.y, page.cell_top(1) + page.font()->ink_bottom(text));
    ImageRecord image = page.get_image_pixels(from.x, from.y, to.x, to.y);
    page.put_image(x, y, image, mode);
}

void clear_label_cell(Console& con) {
    con.locate(1, 1);
    con.color(1);
    con.print("  ");
}

// --- headless pictures ---------------------------------------------------

HeadlessPictures::HeadlessPictures(std::filesystem::path dir) : dir_(std::move(dir)) {}

void HeadlessPictures::attach(ScriptKeys& keys, const Console& con) {
    keys.set_snap_hook([this, &con](std::ostream& out, int number) {
        print_screen(con, out, number);
        const GraphicsPage* page = con.page();
        if (page && !last_.empty() && page->id() == last_id_) out << "picture " << last_ << "\n";
    });
}

void HeadlessPictures::show_page(const Console&, const GraphicsPage& page) {
    if (dir_.empty()) return;
    if (page.id() == last_id_ && page.version() == last_version_) return;
    char name[32];
    std::snprintf(name, sizeof name, "page%03d.png", written_ + 1);
    std::string error;
    std::string png = encode_png(page, error);
    DataDir dir(dir_);
    if (png.empty() || !dir.write_output(name, png, error)) {
        error_ = error;
        return;
    }
    ++written_;
    last_ = name;
    last_id_ = page.id();
    last_version_ = page.version();
}

}  // namespace orbi
