// The PDF module's pages of pictures: librsvg draws each SVG document onto
// an A4 page of cairo's PDF.
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "paper/pdf_pages.h"

namespace {

// A4 in points.
constexpr double A4_WIDTH_PT = 210 / 25.4 * orbi::paper::PT_PER_INCH;
constexpr double A4_HEIGHT_PT = 297 / 25.4 * orbi::paper::PT_PER_INCH;

// Cairo calls this as it produces output, with the closure given at surface creation; each chunk
// is appended, so the string must outlive the surface.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One document onto the page; false with the library's message.
bool draw_svg(cairo_t* cr, const std::string& svg, std::string& error) {
    GError* fault = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &fault);
    const RsvgRectangle page{0, 0, A4_WIDTH_PT, A4_HEIGHT_PT};
    // The short circuit keeps a null handle from the renderer, and fault is still null when passed
    // again, as GLib requires.
    const bool drawn = handle && rsvg_handle_render_document(handle, cr, &page, &fault);
    if (!drawn)
        error = std::string("cannot draw a picture's page: ") + (fault ? fault->message : "no SVG document");
    if (fault) g_error_free(fault);
    if (handle) g_object_unref(handle);
    return drawn;
}

}  // namespace

// C linkage leaves the symbol unmangled, though callers still need matching C++ string and vector
// types.
extern "C" bool orbimeter_draw_svg_pdf(const std::vector<std::string>& pages, std::string& pdf,
                                       std::string& error) {
    pdf.clear();
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_bytes, &pdf, A4_WIDTH_PT, A4_HEIGHT_PT);
    cairo_t* cr = cairo_create(surface);
    bool drawn = true;
    for (const std::string& page : pages) {
        if (!draw_svg(cr, page, error)) {
            drawn = false;
            break;
        }
        // Ends the current page, so the next document starts on a fresh one.
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    // Finishing writes the remaining output, so the status is read after it and before the surface
    // is released.
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // A failed picture keeps its own message.
    if (drawn && status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the PDF pages: ") + cairo_status_to_string(status);
        drawn = false;
    }
    // Bytes may already have arrived before a failure; callers get no partial PDF.
    if (!drawn) pdf.clear();
    return drawn;
}
