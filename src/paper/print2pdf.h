#pragma once
// "orbimeter print2pdf": a printer stream the program wrote, as PDF pages.
//
//     orbimeter print2pdf [--printer N] [--paper fanfold|a4] [--dir DIR] STREAM [OUT.pdf]
//
// N is the printer type 1-4; without it, entry 1 of KONFIGP.DAT in the data
// directory (DIR, or the current directory), and type 1 when there is none.
// OUT defaults to STREAM with the ending .pdf.
#include <string>

#include "paper/printer_stream.h"
#include "platform/files.h"

namespace orbi::paper {

// The whole command; argv[1] is "print2pdf". Returns the exit status: 0 when
// the pages were written (a message on stderr says what was skipped or where
// a cut stream ended), 1 on a usage or file error.
int run_print2pdf(int argc, char** argv);

// Reads the file `stream` and writes its pages to the file `out` (each a path,
// relative to the current directory or absolute). False with a message on a
// file error; `summary` says what the pages hold.
bool print_to_pdf(const std::string& stream, const std::string& out, int printer_type, const PaperSize& paper,
                  std::string& summary, std::string& error);

}  // namespace orbi::paper
