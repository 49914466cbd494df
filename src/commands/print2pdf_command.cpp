/*
 * Converts a printer stream to PDF in one pass: parse the options, settle the printer type, check
 * the output name, then let print_to_pdf do the work. The type comes from --printer or else from
 * the configuration in the data directory. Notices, errors and the closing summary go to standard
 * error, because standard output may be carrying the PDF.
 */
#include "commands/print2pdf_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "commands/command_line.h"
#include "paper/pdf_pages.h"
#include "paper/print2pdf.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/quoted_text.h"
#include "state/chart_state.h"
#include "state/config_files.h"

namespace orbi {

using paper::A4;
using paper::FAN_FOLD;
using paper::PaperSize;
using paper::print_to_pdf;
using paper::printer_name;

namespace {

// Entry 1 of the data directory's configuration, taken as the workstation
// takes it at its start; type 1, the reference value, when the directory has
// none. `notice` (UTF-8) says when the entry was not used as it stands.
bool configured_printer(const DataDir& dir, int& printer, std::string& notice, std::string& error) {
    // Set before the file is looked for, so that it stands when there is no configuration.
    printer = 1;
    if (!dir.exists("KONFIGP.DAT")) return true;
    std::string bytes;
    if (!dir.read_file("KONFIGP.DAT", bytes, error)) return false;
    ChartState st;
    if (!parse_configuration(st, bytes, error)) return false;
    // The entry is checked before the type is taken from it; the notice does not make the function
    // fail.
    notice = to_utf8(check_printer_entry(st));
    printer = st.printer;
    return true;
}

// What begins each of the command's messages.
constexpr const char* ME = "orbimeter print2pdf: ";

}  // namespace

int run_print2pdf(int argc, char** argv) {
    CLI::App app{"A printer stream the program wrote, as PDF pages.", "orbimeter print2pdf"};
    // 0 means not chosen yet; it lies outside the types 1-4.
    int printer = 0;
    // Kept as text so that option_number judges it: "3" is taken, while "+3", "5" and "3x" are
    // refused.
    std::optional<std::string> printer_text;
    std::string paper_name = "fanfold", dir_name = ".", stream, out;
    app.add_option("--printer", printer_text, "printer type 1-4 (default: entry 1 of KONFIGP.DAT)")
        ->type_name("N");
    app.add_option("--paper", paper_name, "fanfold (240 mm x 12 in, the default) or a4")
        ->check(CLI::IsMember({"fanfold", "a4"}));
    // A missing directory already fails in the parse, before DataDir is built.
    app.add_option("--dir", dir_name, "data directory with KONFIGP.DAT (default: the current directory)")
        ->check(CLI::ExistingDirectory);
    app.add_option("STREAM", stream, "the printer stream, e.g. LPT1.PRN")->required();
    app.add_option("OUT", out,
                   "the PDF file (default: STREAM with the ending .pdf; - for standard output); never the "
                   "stream itself nor PERSON.TXT, ORT.TXT, KONFIGP.DAT or KONFIG.DAT of --dir");
    try {
        // CLI11 skips the first word as the program's name; moving argv on by one makes that word
        // "print2pdf".
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so this clause must come first, or a request for
        // help would end as an error.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << ME << parse_error_text(e) << "\n";
        return 1;
    }
    if (printer_text) {
        const std::optional<int> type = option_number(*printer_text, 1, 4);
        if (!type) {
            std::cerr << ME << "--printer: " << quoted_data(*printer_text) << " is not a printer type 1-4\n";
            return 1;
        }
        printer = *type;
    }
    DataDir dir(dir_name);
    std::string error, notice;
    // The configuration is read only without --printer, so a damaged one does not stop a run that
    // names its type.
    if (printer == 0 && !configured_printer(dir, printer, notice, error)) {
        std::cerr << ME << error << "\n";
        return 1;
    }
    if (!notice.empty()) std::cerr << ME << notice << "\n";
    // Only the ending changes and the folder stays: "old/LPT1.PRN" gives "old/LPT1.pdf".
    if (out.empty()) out = std::filesystem::path(stream).replace_extension(".pdf").string();
    // Checked after the default name is filled in and before the conversion, so both given and
    // derived names are covered.
    if (const std::string refusal = own_file_refusal(dir_name, out); !refusal.empty()) {
        std::cerr << ME << refusal << "\n";
        return 1;
    }
    // The stream and the PDF are named as on the command line, not in the data directory.
    std::string summary;
    // The parser lets through only the two names, so whatever is not a4 is fanfold.
    const PaperSize& paper = paper_name == "a4" ? A4 : FAN_FOLD;
    if (!print_to_pdf(stream, out, std::cout, printer, paper, summary, error)) {
        std::cerr << ME << error << "\n";
        return 1;
    }
    std::cerr << ME << (out == "-" ? "standard output" : escaped_text(out)) << ": " << summary << " ("
              << printer_name(printer) << ", " << paper.name << ")\n";
    // With run_command as caller this is not yet final: finish_output turns it into 1 when
    // standard output did not take all the bytes.
    return 0;
}

}  // namespace orbi
