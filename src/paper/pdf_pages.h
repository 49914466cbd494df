#pragma once
// The pages of a printout drawn as a PDF document: text in a monospaced font
// at the printer's pitch, each dot of a bit image as a dot.
#include <string>

#include "paper/printer_stream.h"

namespace orbi::paper {

// The font of the printed text.
constexpr const char* TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Draws the pages into `pdf` (the bytes of the document). False, with a
// message, when the document cannot be made.
bool draw_pdf(const Printout& printout, const PaperSize& paper, std::string& pdf, std::string& error);

// Where a character cell and a dot come out on the page, in points (1/72
// inch) from the sheet's top left corner: the cell's left edge and its
// baseline, the dot's centre.
double page_x(const PaperSize& paper, int across);
double baseline_y(const PaperSize& paper, int down);
double dot_y(const PaperSize& paper, int down);

}  // namespace orbi::paper
