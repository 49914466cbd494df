// The plot reader: any bytes as a plot file give a whole SVG document and at
// most a bounded list of problems; nothing throws, nothing runs away.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "paper/plot_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    const std::string_view plot(reinterpret_cast<const char*>(data), size);
    const PlotPicture picture = plot_to_svg(plot);
    fuzz::require(picture.svg.starts_with("<?xml"), "the picture does not begin as an SVG document");
    fuzz::require(picture.svg.ends_with("</g>\n</svg>\n"), "the picture is not closed");
    fuzz::require(picture.problems.size() <= 20, "more problem lines than the reader keeps");
    fuzz::require(picture.labels >= 0 && picture.strokes >= 0 && picture.circles >= 0, "a negative count");
    // Every element is closed: as many "<g" as "</g>".
    size_t open = 0, closed = 0;
    for (size_t at = picture.svg.find("<g"); at != std::string_view::npos;
         at = picture.svg.find("<g", at + 1))
        ++open;
    for (size_t at = picture.svg.find("</g>"); at != std::string_view::npos;
         at = picture.svg.find("</g>", at + 1))
        ++closed;
    fuzz::require(open == closed, "a group of the picture is left open");
    return 0;
}
