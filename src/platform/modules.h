#pragma once
// The parts of the program that need large libraries of their own live in
// modules loaded at their first use: the window (SDL2) and the PDF pages
// (cairo). Every other start of the program loads none of those libraries.
//
// A module is looked for in ../lib/orbimeter from the executable (an installed
// program), then beside it and one folder up (the program, the tests and the
// benchmarks of a build tree).
#include <string>

namespace orbi {

constexpr const char* WINDOW_MODULE = "liborbimeter-window.so";
constexpr const char* PDF_MODULE = "liborbimeter-pdf.so";

// The function `name` of the module `file`, loaded the first time; nullptr,
// with a message naming the module, when the module or the function is missing.
void* module_function(const char* file, const char* name, std::string& error);

}  // namespace orbi
