// The command line: the interactive program in the terminal, a headless run
// from a key script, and the batch commands "chart", "houses", "charts" and
// "register".
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "commands/command_line.h"
#include "platform/graphics/page_show.h"
#include "platform/headless.h"
#include "platform/modules.h"
#include "platform/quoted_text.h"
#include "platform/terminal.h"
#include "shell/program.h"
#include "state/ephemeris_kind.h"
#include "window/run_window.h"

namespace {

void report(const std::string& message) { std::cerr << "orbimeter: " << message << "\n"; }

// The program in its window, from the window module: nothing when there is no
// display or no module (the program then goes on in the terminal).
std::optional<int> run_in_window(const std::string& script, const std::filesystem::path& dir,
                                 const std::filesystem::path& pictures, orbi::EphemerisKind ephemeris) {
    std::string error;
    auto run = reinterpret_cast<decltype(&orbimeter_run_window)>(
        orbi::module_function(orbi::WINDOW_MODULE, "orbimeter_run_window", error));
    if (!run) {
        report("no window: " + error + "; the program runs " +
               (script.empty() ? "in the terminal" : "headless"));
        return std::nullopt;
    }
    int status = 0;
    if (!run(script, dir, pictures, ephemeris, status)) return std::nullopt;
    return status;
}

// A run from a key script: the screen is printed at each <snap>, when the
// program ends and when the script is used up.
int run_headless(const std::string& script_name, const std::filesystem::path& dir,
                 const std::filesystem::path& pictures, orbi::EphemerisKind ephemeris) {
    try {
        orbi::ScriptKeys keys(orbi::read_key_script(script_name));
        orbi::HeadlessPictures pages(pictures);
        orbi::Program program(keys, &pages, dir);
        program.state().ephemeris = ephemeris;
        program.set_pictures_dir(pictures);
        keys.attach(program.console(), std::cout);
        pages.attach(keys, program.console());
        std::string error;
        const int status = orbi::run_with_script(program, keys, error);
        std::cout.flush();
        if (!pages.error().empty()) report(pages.error());
        if (status != 0 && status != orbi::EXIT_KEYS_USED_UP) report(error);
        return status;
    } catch (const orbi::KeyScriptError& e) {
        report(e.what());
        return 1;
    }
}

int run_interactive(const std::filesystem::path& dir, orbi::EphemerisKind ephemeris) {
    std::string error;
    int status = 0;
    {
        orbi::Terminal terminal;
        orbi::Program program(terminal, &terminal, dir);
        program.state().ephemeris = ephemeris;
        status = program.run(error);
    }  // the terminal is given back here, before any message is written
    if (status != 0) {
        report(error);
    } else {
        // The program's last line stays on the terminal, as it stood on the screen.
        std::cout << "Конец работы\n";
    }
    return status;
}

// What --version prints: the same from the fast path below and the parser.
constexpr const char* VERSION_TEXT = "orbimeter 2.1";

}  // namespace

int main(int argc, char** argv) {
    // The version alone answered before anything else is built (no parser, no
    // exception to unwind): the commonest short start.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << VERSION_TEXT << '\n';
        return orbi::finish_output(0, "orbimeter");
    }
    if (std::optional<int> status = orbi::run_command(argc, argv)) return *status;

    CLI::App app{
        "ORBIMETER 2.1: astrology workstation on an 80 x 25 text screen.\n"
        "  orbimeter [--dir DIR] [--ephemeris classic|precise]\n"
        "  orbimeter --keys SCRIPT [--dir DIR] [--pictures DIR] [--ephemeris ...]\n"
        "  orbimeter --window [--dir DIR] [--keys SCRIPT [--pictures DIR]] [--ephemeris ...]\n"
        "  orbimeter chart [options]   (orbimeter chart --help)\n"
        "  orbimeter houses [options]  (orbimeter houses --help)\n"
        "  orbimeter charts [--ephemeris E] [--houses N] [--threads N] [FILE|-]\n"
        "  orbimeter register export [--dir DIR] [--format aaf|jsonl] [--encoding E] [OUT]\n"
        "  orbimeter register import [--dir DIR] [--encoding E] [--dry-run] FILE\n"
        "  orbimeter transits [options]  (orbimeter transits --help)\n"
        "  orbimeter sky [options]  (orbimeter sky --help)\n"
        "  orbimeter atlas find TEXT [--limit N] [--country CC]\n"
        "  orbimeter atlas zone --tz NAME --date DD.MM.sYYYY --time hh.mmss\n"
        "  orbimeter plot2svg FILE.HP [OUT.svg|-]\n"
        "  orbimeter print2pdf [--printer N] [--paper fanfold|a4] [--dir DIR] STREAM [OUT.pdf|-]\n"
        "The positions come from the classic theory (the default) or from the\n"
        "precise ephemeris library (--ephemeris precise, or ORBIMETER_EPHEMERIS=precise\n"
        "in the environment); the choice holds for the whole run.",
        "orbimeter"};
    std::string dir = ".", keys, pictures;
    app.add_option("--dir", dir, "data directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
    auto* keys_option =
        app.add_option("--keys", keys, "run headless with keys from SCRIPT (- for standard input)");
    app.add_option("--pictures", pictures,
                   "with --keys: every graphics page there as pageNNN.png; with --window, each <snap> as "
                   "windowNNN.png")
        ->needs(keys_option);
    std::optional<std::string> ephemeris;
    app.add_option("--ephemeris", ephemeris,
                   "classic (the default) or precise; ORBIMETER_EPHEMERIS in the environment "
                   "says the same when the option is not given");
    bool window = false;
    app.add_flag("--window", window, "in a window of its own instead of the terminal (needs a display)");
    app.set_version_flag("--version", VERSION_TEXT);
    // A word the parser does not know is refused below in one line of our own.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return orbi::finish_output(app.exit(e), "orbimeter");  // --help
        report(orbi::parse_error_text(e));
        return 1;
    }
    if (!app.remaining().empty()) {
        std::cerr << orbi::unknown_word_message(app.remaining().front()) << "\n";
        return 1;
    }

    const orbi::EphemerisChoice choice = orbi::choose_ephemeris(ephemeris);
    if (!choice.error.empty()) {
        report(choice.error);
        return 1;
    }

    try {
        if (!pictures.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(pictures, ec);
            if (ec) {
                report("cannot create the picture directory " + orbi::escaped_text(pictures) + ": " +
                       ec.message());
                return 1;
            }
        }
        if (window) {
            std::optional<int> status = run_in_window(keys, dir, pictures, choice.kind);
            if (status) return orbi::finish_output(*status, "orbimeter");
        }
        if (keys_option->count() > 0)
            return orbi::finish_output(run_headless(keys, dir, pictures, choice.kind), "orbimeter");
        return run_interactive(dir, choice.kind);
    } catch (const std::exception& e) {
        report(orbi::escaped_text(e.what()));
        return 1;
    }
}
