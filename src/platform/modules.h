#pragma once
// The parts of the program that need large libraries of their own live in
// modules loaded at their first use: the window (SDL2), the PDF pages (cairo)
// and the PNG pictures with the packed console fonts (libpng, zlib). Every
// start that needs none of them loads none of those libraries.
//
// A module is looked for in ../lib/orbimeter from the executable (an installed
// program), then beside it and one folder up (the program, the tests and the
// benchmarks of a build tree).
#include <string>

namespace orbi {

constexpr const char* WINDOW_MODULE = "liborbimeter-window.so";
constexpr const char* PDF_MODULE = "liborbimeter-pdf.so";
constexpr const char* PNG_MODULE = "liborbimeter-png.so";

// The function `name` of the module `file`, loaded the first time; nullptr,
// with a message naming the module, when the module or the function is missing.
void* module_function(const char* file, const char* name, std::string& error);

}  // namespace orbi
