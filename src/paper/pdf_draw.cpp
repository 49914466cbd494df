// The PDF module: cairo draws the pages, FreeType reads the font file.
#include "paper/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/cp866.h"

namespace orbi::paper {

namespace {

// The glyphs are as tall as the head's seven upper pins, and as wide as the pitch.
constexpr double GLYPH_HEIGHT_PT = 10;
constexpr double DOT_RADIUS_PT = 0.55;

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
    // Each dot a round pen put down once: a stroke of no length with round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2 * DOT_RADIUS_PT);
    for (const PaperDot& d : page.dots) {
        const double x = page_x(paper, d.x) + 0.5 * PT_PER_INCH / ACROSS_PER_INCH;
        cairo_move_to(cr, x, dot_y(paper, d.y));
        cairo_close_path(cr);
    }
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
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
