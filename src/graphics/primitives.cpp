#include "graphics/primitives.h"

#include "platform/graphics/page_show.h"

namespace orbi::gfx {

Point polar_point(const Canvas& c, double a, double r) { return polar_point(c.frame, a, r); }

void segment(Canvas& c, double a1, double a2, double r1, double r2, int32_t style, int device) {
    const Point p = polar_point(c, a1, r1), q = polar_point(c, a2, r2);
    line(c, p.x, p.y, q.x, q.y, style, device);
}

void line(Canvas& c, double x1, double y1, double x2, double y2, int32_t style, int device, bool keep_down) {
    if (device == 1) {
        if (!c.plotter) return;
        if (keep_down)
            c.plotter->line_kept_down({x1, y1}, {x2, y2}, style);
        else
            c.plotter->line({x1, y1}, {x2, y2}, style);
        return;
    }
    if (c.page) c.page->line_to(x1, y1, x2, y2, -1, style);
}

void dot(Canvas& c, double a, double r, int device) {
    const Point p = polar_point(c, a, r);
    if (device == 1) {
        if (c.plotter) c.plotter->dot(p);
        return;
    }
    set_pixel(c, p);
}

void set_pen(Canvas& c, int colour, int device) {
    if (device == 1) {
        if (c.plotter) c.plotter->pen(colour);
        return;
    }
    if (c.card != 3) return;
    // One colour for lines and for the text of labels, as the card has it.
    if (c.page) c.page->set_foreground(colour);
    if (c.session) c.session->con.color(colour);
}

void label(Canvas& c, int row, int col, int device, std::string_view text) {
    if (device == 1) {
        if (c.plotter) c.plotter->label(row, col, text);
        return;
    }
    if (!c.session) return;
    c.session->con.locate(row, col);
    c.session->con.print(text);
}

void set_pixel(Canvas& c, Point p) {
    if (c.page) c.page->set_pixel(p.x, p.y);
}

void circle(Canvas& c, double r) {
    if (c.page) c.page->circle(0, 0, r, c.frame.q);
}

namespace {

// A two-colour record for a page that takes four planes (the 640 x 480 mode
// of code 4 driven as card 3): each row's mask in every plane, so its pixels
// have the one foreground colour.
ImageRecord in_planes(const ImageRecord& image, int planes) {
    const int w = image[0], h = image[1];
    if (planes == 1 || image.size() != size_t(image_words(w, h, 1))) return image;
    const int rb = image_row_bytes(w);
    ImageRecord out(size_t(image_words(w, h, planes)), 0);
    out[0] = uint16_t(w);
    out[1] = uint16_t(h);
    for (int row = 0; row < h; ++row)
        for (int b = 0; b < rb; ++b)
            for (int plane = 0; plane < planes; ++plane)
                set_image_byte(out, (row * planes + plane) * rb + b, image_byte(image, row * rb + b));
    return out;
}

}  // namespace

void put_over(GraphicsPage& page, double x, double y, const ImageRecord& record) {
    if (record.size() < 2) return;
    const int planes = page.image_planes();
    const ImageRecord image = in_planes(record, planes);
    const int w = image[0], h = image[1];
    const int rb = image_row_bytes(w);
    // A record of the same size whose every plane is clear where the image
    // has a pixel of any colour: put with AND it clears those pixels, and the
    // image put with OR then gives them their own colour.
    ImageRecord hole(size_t(image_words(w, h, planes)), 0);
    hole[0] = uint16_t(w);
    hole[1] = uint16_t(h);
    for (int row = 0; row < h; ++row)
        for (int b = 0; b < rb; ++b) {
            uint8_t any = 0;
            for (int plane = 0; plane < planes; ++plane)
                any |= image_byte(image, (row * planes + plane) * rb + b);
            for (int plane = 0; plane < planes; ++plane)
                set_image_byte(hole, (row * planes + plane) * rb + b, uint8_t(~any));
        }
    page.put_image(x, y, hole, PutMode::AND);
    page.put_image(x, y, image, PutMode::OR);
}

void put_glyph(Canvas& c, const GlyphTable& t, int b, Point anchor) {
    if (!c.page || b < 0 || b >= GLYPH_BODIES) return;
    put_over(*c.page, anchor.x - 0.3 * c.frame.w, anchor.y - 0.25 * c.frame.h, t.body[size_t(b)]);
}

void put_retro(Canvas& c, const GlyphTable& t, Point anchor) {
    if (!c.page) return;
    put_over(*c.page, anchor.x + 0.9 * c.frame.w, anchor.y - 0.25 * c.frame.h, t.retro);
}

void copy_label(Canvas& c, std::string_view text, int columns, Point at) {
    if (!c.page || !c.session) return;
    // Or-combined: the label's pixels show over the chart lines, which stay
    // where the label has none.
    orbi::copy_label(c.session->con, *c.page, text, columns, at.x, at.y, PutMode::OR);
}

void clear_label_row(Canvas& c) {
    if (c.session) clear_label_cell(c.session->con);
}

void draw(Canvas& c, std::string_view drawing, const DrawVariables& vars) {
    if (c.page) draw_string(*c.page, drawing, c.pen, vars);
}

}  // namespace orbi::gfx
