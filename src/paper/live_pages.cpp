#include "paper/live_pages.h"

#include <cctype>
#include <cstdio>

#include "paper/pdf_pages.h"

namespace orbi::paper {

std::string LivePages::next_name(const DataDir& dir) const {
    // One more than the highest number there: a job never overwrites the pages of another.
    int highest = 0;
    for (const std::string& name : dir.list(".pdf")) {
        if (name.size() != 12 || name.compare(0, 5, "LPT1-") != 0) continue;
        int n = 0;
        bool digits = true;
        for (size_t k = 5; k < 8; ++k) {
            if (!std::isdigit(uint8_t(name[k]))) digits = false;
            n = n * 10 + (name[k] - '0');
        }
        if (digits && n > highest) highest = n;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "LPT1-%03d.pdf", highest + 1);
    return buf;
}

bool LivePages::write(DataDir& dir, const std::string& name, std::string_view job, std::string& error) {
    const Printout printout = read_printer_stream(job, st_.printer, FAN_FOLD);
    std::string pdf;
    if (!draw_pdf(printout, FAN_FOLD, pdf, error)) return false;
    return dir.write_file(name, pdf, error);
}

}  // namespace orbi::paper
