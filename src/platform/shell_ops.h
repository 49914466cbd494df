#pragma once
// What the program does in place of the command lines the original design
// handed to the operating system's shell. No command line is ever built or
// run: each command is a function here.
//
//   "ren NAVO.HP NAVO3.HP"                 rename_file(dir, "NAVO.HP", "NAVO3.HP", err)
//   "IF EXIST NAVO3.HP del NAVO3.HP"       delete_if_exists(dir, "NAVO3.HP")
//   "dir *.HP"                             show_plot_files(con, dir)
//   "PRINT NAVO.HP", "C:\PINPLOT\PINPLOT NAVO.HP"
//                                          hand_to_plotter(dir, "NAVO.HP", err)
//   "MODE LPT1:=COM1:", "MODE LPT1:"       dir.set_printer_port("COM1:"), dir.set_printer_port("") (files.h)
//   "l SOMMER.TXT"                         show_text_file(con, dir, "SOMMER.TXT") (pager.h)
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"

namespace orbi {

// A file name as the original design wrote it ("\PINPLOT\NAVO.HP",
// "C:NAVO.HP") as a name inside the data directory ("PINPLOT/NAVO.HP").
std::string host_name(std::string_view dos_name);

// Renames a file of the data directory; an existing target is not replaced
// (the rename fails with a message), as the rename command did.
bool rename_file(DataDir& dir, std::string_view from, std::string_view to, std::string& error);
// Deletes the file when it is there; true when it is gone afterwards.
bool delete_if_exists(DataDir& dir, std::string_view name);

// The plot files (*.HP) of the data directory, sorted.
std::vector<std::string> plot_files(const DataDir& dir);
// Writes the plot files at the cursor, one a line: name, size in bytes.
void show_plot_files(Console& con, const DataDir& dir);

// A folder inside the data directory (the pin-printer program's "PINPLOT"),
// made when it is not there yet; false with a message when it cannot be, or
// when the name is a link or a file instead of a real folder.
bool make_folder(const DataDir& dir, std::string_view name, std::string& error);

// True when the name is a folder of the data directory itself, not a link to one.
bool real_folder(const DataDir& dir, std::string_view name);

// Sends the plot file to the plotter sink (printer.h); false with the
// plotter's notice (CP866), also for a setting that names no program.
bool hand_to_plotter(DataDir& dir, std::string_view name, std::string& error);

}  // namespace orbi
