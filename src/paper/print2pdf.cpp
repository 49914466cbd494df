/*
 * Turns a saved printer stream into a PDF in one pass: the whole file is read into memory, laid
 * out as pages, drawn, and only then written to a file or standard output, so a failed read or
 * drawing writes nothing.
 */
#include "paper/print2pdf.h"

#include <filesystem>
#include <ostream>

#include "paper/pdf_pages.h"
#include "platform/quoted_text.h"

namespace orbi::paper {

bool print_to_pdf(const std::string& stream, const std::string& out, std::ostream& standard, int printer_type,
                  const PaperSize& paper, std::string& summary, std::string& error) {
    // The files are named as on the command line: each is read or written in
    // its own folder, under its own plain name.
    const std::filesystem::path in_path(stream), out_path(out);
    // A bare name such as "list.prn" has an empty parent path, so "." stands in for it.
    DataDir in_dir(in_path.has_parent_path() ? in_path.parent_path() : std::filesystem::path("."));
    DataDir out_dir(out_path.has_parent_path() ? out_path.parent_path() : std::filesystem::path("."));
    const bool to_standard_output = out == "-";
    if (!to_standard_output && same_file(in_path, out_path)) {
        error = "refused to write " + escaped_text(out) + ": it is the stream " + escaped_text(stream) +
                " itself";
        return false;
    }
    std::string bytes;
    if (!in_dir.read_file(in_path.filename().string(), bytes, error)) return false;
    const Printout printout = read_printer_stream(bytes, printer_type, paper);
    std::string pdf;
    if (!draw_pdf(printout, paper, pdf, error)) return false;
    if (to_standard_output) {
        // The flush brings a failure of buffered output to light here, before success is reported.
        if (!(standard << pdf << std::flush)) {
            error = "the output cannot be written";
            return false;
        }
    } else if (!out_dir.write_output(out_path.filename().string(), pdf, error)) {
        return false;
    }
    // A stream cut short still succeeds; only this text tells of it.
    summary = printout.summary();
    return true;
}

}  // namespace orbi::paper
