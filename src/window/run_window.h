#pragma once
// The program in a window of its own, interactive or driven by a key script.
// This is the window module (it needs SDL2): the program loads it for
// --window and calls orbimeter_run_window.
#include <filesystem>
#include <optional>
#include <string>

#include "state/ephemeris_kind.h"

namespace orbi {

// Runs the program in the window. With a script (not empty) the keys come
// from it as in a headless run, the screens are printed to standard output at
// each <snap> and the window's contents saved in `pictures` as windowNNN.png.
// Returns the exit status, or nothing when there is no display for a window
// (the message is on standard error; the caller goes on in the terminal).
std::optional<int> run_window(const std::string& script, const std::filesystem::path& dir,
                              const std::filesystem::path& pictures, EphemerisKind ephemeris);

}  // namespace orbi

// The module's entry: run_window, true with its status in `status`; false
// when there is no display (the message is on standard error).
extern "C" bool orbimeter_run_window(const std::string& script, const std::filesystem::path& dir,
                                     const std::filesystem::path& pictures, orbi::EphemerisKind ephemeris,
                                     int& status);
