#include "paper/live_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "paper/pdf_pages.h"
#include "platform/cp866.h"
#include "platform/format.h"

namespace orbi::paper {

namespace {

// The number of a page file "LPT1-NNN.pdf" (three digits or more), or 0.
long page_file_number(const std::string& name) {
    if (name.size() < 12 || name.compare(0, 5, "LPT1-") != 0 || name.compare(name.size() - 4, 4, ".pdf") != 0)
        return 0;
    const std::string digits = name.substr(5, name.size() - 9);
    if (digits.size() > 9) return 0;
    for (char c : digits)
        if (!std::isdigit(uint8_t(c))) return 0;
    return std::stol(digits);
}

std::string page_file_name(long number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "LPT1-%03ld.pdf", number);
    return buf;
}

}  // namespace

std::string LivePages::next_name(const DataDir& dir) const {
    // One more than the highest number there: a job never overwrites the
    // pages of another. Past 999 the numbers go on with four digits and more.
    long highest = 0;
    for (const std::string& name : dir.list(".pdf")) highest = std::max(highest, page_file_number(name));
    return page_file_name(highest + 1);
}

bool LivePages::write(DataDir& dir, std::string& name, std::string_view job, std::string& error) {
    const Printout printout = read_printer_stream(job, st_.printer, FAN_FOLD);
    std::string pdf;
    if (!draw_pdf(printout, FAN_FOLD, pdf, error)) return false;
    // Created as a new file: a name taken meanwhile (by a file or a link)
    // moves the pages on to the next free number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool taken = false;
        if (dir.create_new(name, pdf, taken, error))
            return !print_pdf_set() || hand_to_program(dir, name, error);
        if (!taken) return false;
        const long number = page_file_number(name);
        name = std::max(next_name(dir), page_file_name(number + 1),
                        [](const std::string& a, const std::string& b) {
                            return page_file_number(a) < page_file_number(b);
                        });
    }
    return false;
}

bool LivePages::hand_to_program(DataDir& dir, const std::string& name, std::string& error) {
    std::string why, reason;
    if (send_pdf_to_program(dir, name, why, reason)) return true;
    if (!screen_) {
        error = name + ": " + why;
        return false;
    }
    // The job and its file are whole: the failure is said once the job has ended.
    refused_name_ = name;
    refused_notice_ = text_head("PDF "_cp + name + " не передан программе печати: "_cp + reason, 79);
    return true;
}

std::string LivePages::notice(const std::string& name) const {
    return !name.empty() && name == refused_name_ ? refused_notice_ : std::string();
}

}  // namespace orbi::paper
