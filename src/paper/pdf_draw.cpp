// The PDF module: cairo draws the pages, FreeType reads the font file.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>

#include "paper/pdf_pages.h"
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/cp866.h"

namespace orbi::paper {

namespace {

// The glyphs are as tall as the head's seven upper pins, and as wide as the pitch.
constexpr double GLYPH_HEIGHT_PT = 10;

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

const cairo_user_data_key_t FT_FACE_KEY{};

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The monospaced font, or the system's own monospace when the file is missing.
cairo_font_face_t* text_face() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    FT_Face face = nullptr;
    if (library && FT_New_Face(library, TEXT_FONT, 0, &face) == 0) {
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        if (cairo_font_face_set_user_data(cf, &FT_FACE_KEY, face, done_face) == CAIRO_STATUS_SUCCESS)
            return cf;
        cairo_font_face_destroy(cf);
        FT_Done_Face(face);
    }
    return cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

// The dots of a page as one 1-bit mask over them, at the printer's dot
// pitch: columns of its finest step across (1/120 inch), rows of 1/216 inch
// down. Each dot covers its column and the three rows of its pin (1/72 inch)
// round its centre: 0.6 by 1 point.
constexpr double MASK_COLUMN_PT = PT_PER_INCH / ACROSS_PER_INCH;
constexpr double MASK_ROW_PT = PT_PER_INCH / DOWN_PER_INCH;

void draw_dots(cairo_t* cr, const PaperPage& page, const PaperSize& paper) {
    if (page.dots.empty()) return;
    int min_x = page.dots[0].x, max_x = min_x, min_y = page.dots[0].y, max_y = min_y;
    for (const PaperDot& d : page.dots) {
        min_x = std::min(min_x, d.x);
        max_x = std::max(max_x, d.x);
        min_y = std::min(min_y, d.y);
        max_y = std::max(max_y, d.y);
    }
    // Column x - min_x and row y - min_y + 1 hold a dot's centre.
    const int width = max_x - min_x + 1, height = max_y - min_y + 3;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::fill(data, data + size_t(stride) * size_t(height), 0);
    // The pixels of a row stand in 32-bit words, the first in the lowest bit
    // on a little-endian machine and in the highest on a big-endian one.
    auto set = [&](int x, int y) {
        uint32_t* word = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)) + x / 32;
        if constexpr (std::endian::native == std::endian::little)
            *word |= uint32_t(1) << (x % 32);
        else
            *word |= uint32_t(0x80000000u) >> (x % 32);
    };
    for (const PaperDot& d : page.dots) {
        const int cy = d.y - min_y + 1;
        for (int y = cy - 1; y <= cy + 1; ++y) set(d.x - min_x, y);
    }
    cairo_surface_mark_dirty(mask);
    // The mask's corner: the first column's left edge, the first row's top.
    const double left = page_x(paper, min_x);
    const double top = dot_y(paper, min_y) - 1.5 * MASK_ROW_PT;
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, MASK_COLUMN_PT, MASK_ROW_PT);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void draw_page(cairo_t* cr, const PaperPage& page, const PaperSize& paper, double advance_per_size) {
    const double cell_pt = CELL * PT_PER_INCH / ACROSS_PER_INCH;
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.12);
    // Runs of neighbouring characters of one kind are drawn as one text.
    size_t k = 0;
    while (k < page.chars.size()) {
        const PaperChar& first = page.chars[k];
        const int width = first.wide ? 2 * CELL : CELL;
        std::string run(1, char(first.byte));
        size_t next = k + 1;
        while (next < page.chars.size()) {
            const PaperChar& c = page.chars[next];
            if (c.y != first.y || c.wide != first.wide || c.underline != first.underline ||
                c.x != first.x + int(run.size()) * width)
                break;
            run.push_back(char(c.byte));
            ++next;
        }
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, (first.wide ? 2 : 1) * cell_pt / advance_per_size, GLYPH_HEIGHT_PT);
        cairo_set_font_matrix(cr, &m);
        const double x = page_x(paper, first.x), y = baseline_y(paper, first.y);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, to_utf8(run).c_str());
        if (first.underline) {
            cairo_set_line_width(cr, 0.6);
            cairo_move_to(cr, x, y + 1.5);
            cairo_line_to(cr, x + double(run.size()) * width * PT_PER_INCH / ACROSS_PER_INCH, y + 1.5);
            cairo_stroke(cr);
        }
        k = next;
    }
    draw_dots(cr, page, paper);
}

}  // namespace

}  // namespace orbi::paper

using namespace orbi::paper;

extern "C" bool orbimeter_draw_pdf(const Printout& printout, const PaperSize& paper, std::string& pdf,
                                   std::string& error) {
    pdf.clear();
    const double w = paper.width_in * PT_PER_INCH, h = paper.height_in * PT_PER_INCH;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &pdf, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* face = text_face();
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 1);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "M", &ext);
    const double advance = ext.x_advance > 0 ? ext.x_advance : 0.6;
    for (const PaperPage& page : printout.pages) {
        draw_page(cr, page, paper, advance);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(face);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the PDF pages: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}
