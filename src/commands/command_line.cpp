/*
 * Connects the program's argument vector with the individual commands. run_command matches argv[1]
 * against the command names, runs the one that fits and hands its status to finish_output, which
 * closes standard output, so nothing can be printed there afterwards. The other functions serve
 * the commands themselves: they split and parse the words, read numbers, open the input and refuse
 * an output that would replace one of the user's own files. Bad input leaves open_input as a
 * UsageError and the option parser as a CLI11 exception, both for the command to catch.
 */
#include "commands/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "commands/atlas_command.h"
#include "commands/batch.h"
#include "commands/charts_command.h"
#include "commands/plot2svg_command.h"
#include "commands/print2pdf_command.h"
#include "commands/register_commands.h"
#include "commands/sky_command.h"
#include "entry/register_records.h"
#include "platform/files.h"
#include "platform/quoted_text.h"
#include "state/config_files.h"

namespace orbi {

std::vector<std::string> command_words(int argc, char** argv) {
    // With argc 0 both ends are argv and the list is empty; a plain argv + 1 would start the range
    // past its end.
    return {argv + std::min(argc, 1), argv + argc};
}

// The reversed range stops short of the command's name: "register export --dir D" with name_words
// 2 gives CLI11 the words "D", "--dir". The cap on name_words keeps the end iterator inside args
// when there are fewer words than that.
bool parse_command_options(CLI::App& app, std::span<const std::string> args, size_t name_words,
                           std::ostream& out) {
    // CLI11 reads the words from the back.
    std::vector<std::string> words(args.rbegin(),
                                   args.rend() - std::ptrdiff_t(std::min(name_words, args.size())));
    try {
        app.parse(words);
    } catch (const CLI::CallForHelp&) {
        // Only the request for help is handled here; every other parse error passes on to the
        // caller.
        out << app.help();
        return false;
    }
    return true;
}

std::optional<int> option_number(std::string_view text, int low, int high) {
    // Nine digits make at most 999999999, which a 32-bit int holds, so the sum below cannot
    // overflow. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string parse_error_text(const CLI::ParseError& e) { return escaped_text(e.what()); }

// The result refers to `standard` or to `file`, so the caller has to keep `file` alive as long as
// it reads.
std::istream& open_input(const std::string& name, std::istream& standard, std::ifstream& file) {
    if (name == "-") return standard;
    // A folder opens as a file that reads nothing: it is said so, not taken for an empty input.
    std::error_code ec;
    // With an error code the test does not throw: a name that does not exist gives false and is
    // refused by the failed open below.
    if (std::filesystem::is_directory(name, ec))
        throw UsageError{"cannot read " + escaped_text(name) + ": it is a folder"};
    file.open(name, std::ios::binary);
    if (!file) throw UsageError{"cannot read " + escaped_text(name)};
    return file;
}

namespace {

// Whether two names name the same place in the tree, whether or not a file
// stands there yet: an output would otherwise make the user's file anew.
bool same_place(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code fault_a, fault_b;
    // Resolves links in the part of the path that exists and tidies the rest, so "./x/../ORT.TXT"
    // and "ORT.TXT" compare equal. Paths that cannot be resolved count as different.
    const std::filesystem::path place_a = std::filesystem::weakly_canonical(a, fault_a);
    const std::filesystem::path place_b = std::filesystem::weakly_canonical(b, fault_b);
    return !fault_a && !fault_b && place_a == place_b;
}

}  // namespace

std::string own_file_refusal(const std::filesystem::path& dir, const std::filesystem::path& out) {
    // Only the bare dash means standard output; "./-" is an ordinary file name and is checked.
    if (out == "-") return "";
    const struct {
        std::string_view name, what;
    } own[] = {
        {PERSON_FILE, "the register"},
        {PLACE_FILE, "the register"},
        {CONFIG_FILE, "the configuration"},
        {DATA_FILE, "the entered data"},
    };
    for (const auto& f : own) {
        const std::filesystem::path file = dir / std::string(f.name);
        if (same_file(out, file) || same_place(out, file))
            return escaped_text(out.string()) + " is " + std::string(f.what) + " " +
                   escaped_text(file.string()) + " itself: not written";
    }
    return "";
}

int finish_output(int status, const std::string& who) {
    std::cout.flush();
    bool written = !std::cout.fail();
    // The flush stands before the && so that it runs even when an earlier step has failed; the
    // close below is placed the same way.
    written = std::fflush(stdout) == 0 && !std::ferror(stdout) && written;
    // The close is where some file systems report a write that failed; a
    // standard output that was never open has nothing to lose.
    written = (::close(STDOUT_FILENO) == 0 || errno == EBADF) && written;
    // Status 1 has had its message already. Any other status gives way to 1 when output was lost,
    // even the 2 of an export that replaced characters.
    if (written || status == 1) return status;
    std::cerr << who << ": the output cannot be written\n";
    return 1;
}

std::string unknown_word_message(std::string_view word) {
    return std::string("orbimeter: unknown ") + (word.starts_with("-") ? "option " : "command ") +
           quoted_data(word) + " (orbimeter --help lists the commands and options)";
}

std::optional<int> run_command(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string command = argv[1];
    // For register the second word belongs to the name, as in "orbimeter register import". It is
    // the user's own text, hence the escaping.
    const std::string who =
        "orbimeter " + command + (command == "register" && argc >= 3 ? " " + escaped_text(argv[2]) : "");
    if (command == "chart" || command == "houses" || command == "transits")
        return finish_output(run_batch_command(argc, argv), who);
    if (command == "charts") return finish_output(run_charts_command(argc, argv), who);
    if (command == "sky") return finish_output(run_sky_command(argc, argv), who);
    if (command == "atlas") return finish_output(run_atlas_command(argc, argv), who);
    if (command == "register") return finish_output(run_register_command(argc, argv), who);
    if (command == "plot2svg") return finish_output(run_plot2svg(argc, argv), who);
    if (command == "print2pdf") return finish_output(run_print2pdf(argc, argv), who);
    // An empty word also ends here as an unknown command, since it does not begin with "-".
    if (!command.starts_with("-")) {
        std::cerr << unknown_word_message(command) << "\n";
        return 1;
    }
    return std::nullopt;
}

}  // namespace orbi
