#include "paper/live_pages.h"

#include <cctype>
#include <cstdio>

#include "paper/pdf_pages.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "state/colors.h"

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
    if (!dir.write_file(name, pdf, error)) return false;
    return !print_pdf_set() || hand_to_program(dir, name, error);
}

bool LivePages::hand_to_program(DataDir& dir, const std::string& name, std::string& error) {
    std::string why;
    if (send_pdf_to_program(dir, name, why)) return true;
    if (!screen_) {
        error = name + ": " + why;
        return false;
    }
    // The job and its file are whole: the message stands on row 25 until a key.
    screen_->locate(25, 1);
    screen_->color(config_color(st_, 30), config_color(st_, 31));
    std::string text = text_head("PDF " + name + ": " + to_cp866(why), 79);
    text.resize(79, ' ');
    screen_->print(text);
    screen_->wait_key();
    return true;
}

}  // namespace orbi::paper
