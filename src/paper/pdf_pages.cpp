// The drawing is done by the PDF module (cairo), loaded at the first printout.
#include "paper/pdf_pages.h"

#include "platform/modules.h"

namespace orbi::paper {

namespace {

// The PDF module's function `name`, null (with a message) when the module
// or the function is missing.
template <class Draw>
Draw pdf_function(const char* name, std::string& error) {
    auto draw = reinterpret_cast<Draw>(module_function(PDF_MODULE, name, error));
    if (!draw) error = "cannot draw the PDF pages: " + error;
    return draw;
}

}  // namespace

bool draw_pdf(const Printout& printout, const PaperSize& paper, std::string& pdf, std::string& error) {
    pdf.clear();
    auto draw = pdf_function<decltype(&orbimeter_draw_pdf)>("orbimeter_draw_pdf", error);
    return draw && draw(printout, paper, pdf, error);
}

bool draw_svg_pdf(const std::vector<std::string>& pages, std::string& pdf, std::string& error) {
    pdf.clear();
    auto draw = pdf_function<decltype(&orbimeter_draw_svg_pdf)>("orbimeter_draw_svg_pdf", error);
    return draw && draw(pages, pdf, error);
}

}  // namespace orbi::paper
