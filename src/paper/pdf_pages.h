#pragma once
// The pages of a printout drawn as a PDF document: text in a monospaced font
// at the printer's pitch, each dot of a bit image as a dot.
#include <string>
#include <vector>

#include "paper/printer_stream.h"

namespace orbi::paper {

// The font of the printed text.
constexpr const char* TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Draws the pages into `pdf` (the bytes of the document). False, with a
// message, when the document cannot be made or the PDF module is missing.
bool draw_pdf(const Printout& printout, const PaperSize& paper, std::string& pdf, std::string& error);

// Draws pictures, each an SVG document, on A4 pages of their own into `pdf`.
// False, with a message, when a page cannot be drawn or the PDF module is
// missing.
bool draw_svg_pdf(const std::vector<std::string>& pages, std::string& pdf, std::string& error);

constexpr double PT_PER_INCH = 72;
// The text stands on the seventh pin.
constexpr double BASELINE_PT = 7;

// Where a character cell and a dot come out on the page, in points (1/72
// inch) from the sheet's top left corner: the cell's left edge and its
// baseline, the dot's centre.
inline double page_x(const PaperSize& paper, int across) {
    return paper.left_in * PT_PER_INCH + across * PT_PER_INCH / ACROSS_PER_INCH;
}
inline double baseline_y(const PaperSize& paper, int down) {
    return paper.top_in * PT_PER_INCH + down * PT_PER_INCH / DOWN_PER_INCH + BASELINE_PT;
}
inline double dot_y(const PaperSize& paper, int down) {
    return paper.top_in * PT_PER_INCH + down * PT_PER_INCH / DOWN_PER_INCH + 0.5;
}

}  // namespace orbi::paper

// The drawing itself lives in the PDF module, which needs cairo; draw_pdf
// and draw_svg_pdf load the module and call these functions of it.
extern "C" bool orbimeter_draw_pdf(const orbi::paper::Printout& printout, const orbi::paper::PaperSize& paper,
                                   std::string& pdf, std::string& error);
// And the pictures' pages, with librsvg.
extern "C" bool orbimeter_draw_svg_pdf(const std::vector<std::string>& pages, std::string& pdf,
                                       std::string& error);

namespace orbi::paper {}  // namespace orbi::paper
