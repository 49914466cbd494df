// The drawing is done by the PDF module (cairo), loaded at the first printout.
#include "paper/pdf_pages.h"

#include "platform/modules.h"

namespace orbi::paper {

bool draw_pdf(const Printout& printout, const PaperSize& paper, std::string& pdf, std::string& error) {
    pdf.clear();
    auto draw = reinterpret_cast<decltype(&orbimeter_draw_pdf)>(
        module_function(PDF_MODULE, "orbimeter_draw_pdf", error));
    if (!draw) {
        error = "cannot draw the PDF pages: " + error;
        return false;
    }
    return draw(printout, paper, pdf, error);
}

bool draw_svg_pdf(const std::vector<std::string>& pages, std::string& pdf, std::string& error) {
    pdf.clear();
    auto draw = reinterpret_cast<decltype(&orbimeter_draw_svg_pdf)>(
        module_function(PDF_MODULE, "orbimeter_draw_svg_pdf", error));
    if (!draw) {
        error = "cannot draw the PDF pages: " + error;
        return false;
    }
    return draw(pages, pdf, error);
}

}  // namespace orbi::paper
