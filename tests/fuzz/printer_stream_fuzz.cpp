// The printer-stream reader: any bytes for any printer type give pages whose
// characters and dots lie on the paper, and the pages make a PDF document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "paper/pdf_pages.h"
#include "paper/printer_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi::paper;
    if (size < 1) return 0;
    // The first byte picks the printer type and the paper.
    const int printer = 1 + data[0] % 4;
    const PaperSize& paper = data[0] & 4 ? A4 : FAN_FOLD;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Printout printout = read_printer_stream(stream, printer, paper);
    orbi::fuzz::require(!printout.pages.empty(), "no page at all");
    orbi::fuzz::require(!printout.cut || !printout.cut_message.empty(), "a cut stream without its message");
    for (const PaperPage& page : printout.pages) {
        for (const PaperChar& c : page.chars) {
            orbi::fuzz::require(c.x >= 0 && c.x <= LINE_WIDTH && c.y >= 0, "a character off the paper");
        }
        for (const PaperDot& d : page.dots)
            orbi::fuzz::require(d.x >= 0 && d.x < LINE_WIDTH && d.y >= 0, "a dot off the paper");
    }
    std::string pdf, error;
    orbi::fuzz::require(draw_pdf(printout, paper, pdf, error), "the pages make no PDF document");
    orbi::fuzz::require(pdf.starts_with("%PDF-"), "the document is not a PDF");
    return 0;
}
