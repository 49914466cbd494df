#pragma once
// "orbimeter print2pdf": a printer stream the program wrote, as PDF pages.
//
//     orbimeter print2pdf [--printer N] [--paper fanfold|a4] [--dir DIR] STREAM [OUT.pdf]
//
// N is the printer type 1-4; without it, entry 1 of KONFIGP.DAT in the data
// directory (DIR, or the current directory), and type 1 when there is none.
// OUT defaults to STREAM with the ending .pdf.

namespace orbi {

// The whole command; argv[1] is "print2pdf". Returns the exit status: 0 when
// the pages were written (a message on stderr says what was skipped or where
// a cut stream ended), 1 on a usage or file error.
int run_print2pdf(int argc, char** argv);

}  // namespace orbi
