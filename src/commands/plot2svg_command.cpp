#include "commands/plot2svg_command.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "commands/command_line.h"
#include "paper/plot_svg.h"
#include "platform/files.h"
#include "platform/quoted_text.h"

namespace orbi {
namespace {

// What begins each of the command's messages.
constexpr const char* ME = "orbimeter plot2svg: ";

}  // namespace

int run_plot2svg(int argc, char** argv) {
    const std::string_view first = argc >= 3 ? argv[2] : "";
    if (argc == 3 && (first == "--help" || first == "-h")) {
        std::cout << "A plot file the program wrote, as an SVG picture.\n"
                     "usage: orbimeter plot2svg FILE.HP [OUT.svg|-]\n"
                     "  OUT.svg defaults to FILE.HP with the ending .svg; - writes the picture\n"
                     "  to standard output; never the plot file itself nor PERSON.TXT, ORT.TXT,\n"
                     "  KONFIGP.DAT or KONFIG.DAT of the current directory\n";
        return 0;
    }
    // A usage error is one line, as every command's: what is wrong, then the usage.
    const char* const usage = " (usage: orbimeter plot2svg FILE.HP [OUT.svg|-])\n";
    if (argc < 3) {
        std::cerr << ME << "the plot file is missing" << usage;
        return 1;
    }
    if (argc > 4) {
        std::cerr << ME << "one plot file and one picture at most" << usage;
        return 1;
    }
    if (first == "-") {
        std::cerr << ME << "the plot is read from a file, not from standard input" << usage;
        return 1;
    }
    // An option in the place of the plot file, or after it, is not a file's name.
    for (int k = 2; k < argc; ++k)
        if (std::string_view(argv[k]).starts_with("-") && !(k == 3 && std::string_view(argv[k]) == "-")) {
            std::cerr << ME << "unknown option " << quoted_data(argv[k]) << usage;
            return 1;
        }
    std::filesystem::path in = argv[2];
    std::filesystem::path out = argc == 4 ? std::filesystem::path(argv[3]) : in;
    if (argc == 3) out.replace_extension(".svg");
    const bool to_standard_output = out == "-";
    if (!to_standard_output && same_file(in, out)) {
        std::cerr << ME << "refused to write " << escaped_text(out.string()) << ": it is the plot file "
                  << escaped_text(in.string()) << " itself\n";
        return 1;
    }
    // The picture never takes the place of one of the user's own files in the
    // directory the command works in.
    if (const std::string refusal = own_file_refusal(".", out); !refusal.empty()) {
        std::cerr << ME << refusal << "\n";
        return 1;
    }
    std::string bytes, error;
    DataDir in_dir(in.has_parent_path() ? in.parent_path() : ".");
    if (!in_dir.read_file(in.filename().string(), bytes, error)) {
        std::cerr << ME << error << "\n";
        return 1;
    }
    PlotPicture picture = plot_to_svg(bytes);
    DataDir out_dir(out.has_parent_path() ? out.parent_path() : ".");
    if (to_standard_output) {
        std::cout << picture.svg << std::flush;
    } else if (!out_dir.write_output(out.filename().string(), picture.svg, error)) {
        std::cerr << ME << error << "\n";
        return 1;
    }
    const std::string name = escaped_text(in.string());
    for (const std::string& p : picture.problems) std::cerr << ME << name << ": " << p << "\n";
    if (picture.skipped > 0)
        std::cerr << ME << name << ": " << picture.skipped
                  << " instructions or bytes this program does not write were passed over\n";
    // Every sheet the program writes ends with "SP0;DF;": a file without it was cut short.
    if (!picture.sheet_ended)
        std::cerr << ME << name << ": the plot stops before the end of its sheet (DF);"
                  << " the file may be cut short\n";
    return picture.problems.empty() && picture.sheet_ended ? 0 : 1;
}

}  // namespace orbi
