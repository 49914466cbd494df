#pragma once
// What every batch command shares: the words of its command line, the parse
// of its options, the usage error that ends it with status 1 and its message,
// the input it reads (a file or standard input), the end of its output, and
// the dispatch by the command's name.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbi {

// Thrown by a command for an option or a file it cannot use; the command
// catches it at its boundary and ends with status 1 and the message.
struct UsageError {
    std::string message;
};

// The words of a command line after the program name, for the commands' run_*.
std::vector<std::string> command_words(int argc, char** argv);

// The options of a command parsed by `app` from the words after its first
// `name_words` (the command's own name, "register export" two). Returns false
// when --help was asked for and the help text has been written to `out`;
// throws CLI11's errors.
bool parse_command_options(CLI::App& app, std::span<const std::string> args, size_t name_words,
                           std::ostream& out);

// The whole number from `low` to `high` that an option's value writes in
// digits; nothing for any other text. The command says what the option takes.
std::optional<int> option_number(std::string_view text, int low, int high);

// The message of CLI11's refusal of the command line, each control character
// of the user's words in it written as an escape (quoted_text).
std::string parse_error_text(const CLI::ParseError& e);

// The input a command reads: the file `name`, opened into `file`, or
// `standard` for "-". Throws UsageError "cannot read NAME" (a folder: "cannot
// read NAME: it is a folder").
std::istream& open_input(const std::string& name, std::istream& standard, std::ifstream& file);

// The refusal of an output `out` that is one of the user's own files in the
// data directory `dir` (the registers PERSON.TXT and ORT.TXT, the
// configuration KONFIGP.DAT, the entered data KONFIG.DAT) by its name, a link
// or a second name, whether or not that file exists yet: "OUT is the register
// DIR/ORT.TXT itself: not written".
// Empty when `out` is none of them or "-".
std::string own_file_refusal(const std::filesystem::path& dir, const std::filesystem::path& out);

// What a command wrote to standard output, flushed and closed: a command whose
// output did not all reach its file or pipe (a full disk, a reader gone) ends
// with status 1 and says so, unless it has already failed with its own message.
// `who` names the command in the message ("orbimeter chart").
int finish_output(int status, const std::string& who);

// The one line that refuses a word of the command line the program does not
// know: an unknown command, or an unknown option when it begins with "-".
std::string unknown_word_message(std::string_view word);

// The batch command argv[1] names (chart, houses, transits, charts, sky,
// atlas, register, plot2svg, print2pdf), run with its output finished: its exit
// status; a word in its place that names none is a usage error (status 1).
// Nothing when argv[1] is an option of the program's own.
std::optional<int> run_command(int argc, char** argv);

}  // namespace orbi
