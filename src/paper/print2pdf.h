#pragma once
// A printer stream the program wrote, as PDF pages in a file (the command
// "orbimeter print2pdf" is commands/print2pdf_command.h's).
#include <iosfwd>
#include <string>

#include "paper/printer_stream.h"
#include "platform/files.h"

namespace orbi::paper {

// Reads the file `stream` and writes its pages to the file `out` (each a path,
// relative to the current directory or absolute), or to `standard` when `out`
// is "-". False with a message on a file error; `summary` says what the pages
// hold.
bool print_to_pdf(const std::string& stream, const std::string& out, std::ostream& standard, int printer_type,
                  const PaperSize& paper, std::string& summary, std::string& error);

}  // namespace orbi::paper
