/*
 * Runs the program in an SDL window, with keys from the user or from a script, and turns every
 * ending it handles into an exit status. The window is opened first; without one nothing is
 * started and the caller gets no status. An interactive run can also end by a WindowClosed
 * exception, which is answered here by saving the data sets if the user asked for that.
 */
#include "window/run_window.h"

#include <iostream>

#include "platform/headless.h"
#include "shell/program.h"
#include "state/config_files.h"
#include "window/window.h"

namespace orbi {

namespace {

void report(const std::string& message) { std::cerr << "orbimeter: " << message << "\n"; }

// Closing the window, agreed to: the entered data saved when the user chose so.
int closed(Program& program, const WindowClosed& c) {
    if (!c.save) return 0;
    std::string error;
    if (save_data_sets_on_close(program.state(), program.data_dir(), error)) return 0;
    report(error);
    return 1;
}

int run_scripted(Window& window, const std::string& script, const std::filesystem::path& dir,
                 const std::filesystem::path& pictures, EphemerisKind ephemeris) {
    try {
        ScriptKeys keys(read_key_script(script));
        Program program(keys, &window, dir);
        program.state().ephemeris = ephemeris;
        keys.attach(program.console(), std::cout);
        window.attach_script(keys, program.console(), pictures);
        std::string error;
        const int status = run_with_script(program, keys, error);
        // Standard output is flushed before the message goes to standard error, so the screens
        // already printed come first where both streams share a terminal.
        std::cout.flush();
        if (status != 0 && status != EXIT_KEYS_USED_UP) report(error);
        return status;
    } catch (const KeyScriptError& e) {
        report(e.what());
        return 1;
    }
}

}  // namespace

std::optional<int> run_window(const std::string& script, const std::filesystem::path& dir,
                              const std::filesystem::path& pictures, EphemerisKind ephemeris) {
    std::string error;
    std::unique_ptr<Window> window = Window::open(error);
    if (!window) {
        report(error + "; the program runs " + (script.empty() ? "in the terminal" : "headless"));
        return std::nullopt;
    }
    if (!script.empty()) return run_scripted(*window, script, dir, pictures, ephemeris);
    // The window is made before the program and so outlives it; the program takes its keys from it
    // and draws on it.
    Program program(*window, window.get(), dir);
    program.state().ephemeris = ephemeris;
    window->set_form_unfinished([&program] { return program.state().form_data_set >= 0; });
    int status = 0;
    try {
        status = program.run(error);
    } catch (const WindowClosed& c) {
        // WindowClosed comes out of the window's key polling, through program.run. The program is
        // declared outside the try block, so its state still exists here and can be saved.
        return closed(program, c);
    }
    if (status != 0) report(error);
    return status;
}

}  // namespace orbi

extern "C" bool orbimeter_run_window(const std::string& script, const std::filesystem::path& dir,
                                     const std::filesystem::path& pictures, orbi::EphemerisKind ephemeris,
                                     int& status) {
    const std::optional<int> result = orbi::run_window(script, dir, pictures, ephemeris);
    // Without a result, status keeps the value the caller gave it.
    if (result) status = *result;
    return result.has_value();
}
