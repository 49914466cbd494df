// The program's own file operations in place of shell command lines.
#include "platform/shell_ops.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/printer.h"

namespace orbi {

// The drive goes first, so that a slash behind it becomes the leading one the loop strips:
// "C:\PINPLOT\NAVO.HP" becomes "\PINPLOT\NAVO.HP", then "PINPLOT/NAVO.HP".
std::string host_name(std::string_view dos_name) {
    std::string_view name = dos_name;
    if (name.size() >= 2 && std::isalpha(uint8_t(name[0])) && name[1] == ':') name.remove_prefix(2);
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// The source is checked before the target, so a missing source is what gets reported when both
// checks would fail. Renaming a file to its own name fails too, as the target then exists.
bool rename_file(DataDir& dir, std::string_view from, std::string_view to, std::string& error) {
    if (!dir.exists(from)) {
        error = "cannot rename " + dir.path(from).string() + ": no such file";
        return false;
    }
    if (dir.exists(to)) {
        error = "cannot rename " + dir.path(from).string() + ": " + dir.path(to).string() + " exists";
        return false;
    }
    return dir.rename_file(from, to, error);
}

bool delete_if_exists(DataDir& dir, std::string_view name) { return dir.remove_file(name); }

std::vector<std::string> plot_files(const DataDir& dir) { return dir.list(".HP"); }

void show_plot_files(Console& con, const DataDir& dir) {
    for (const std::string& name : plot_files(dir)) {
        std::error_code ec;
        // With ec given, a file that vanished since the listing shows "?" instead of throwing;
        // size holds no usable length then.
        auto size = std::filesystem::file_size(dir.path(name), ec);
        std::string line = name;
        // Pads short names to a 14-column field ("NAVO.HP" gets 7 blanks); a longer name is not
        // cut.
        if (line.size() < 14) line.resize(14, ' ');
        line += ec ? std::string("?") : to_text(double(size)).substr(1);
        con.print_line(line);
    }
}

bool make_folder(const DataDir& dir, std::string_view name, std::string& error) {
    if (!dir.check_name(name, error)) return false;
    const std::filesystem::path folder = dir.path(name);
    struct stat st {};
    // lstat looks at the name itself; stat would follow a link and take its target for a real
    // folder.
    if (::lstat(folder.c_str(), &st) == 0) {
        // A link would send the program's files to another folder.
        if (S_ISDIR(st.st_mode)) return true;
        error = folder.string() + " is not a folder of the data directory (" +
                (S_ISLNK(st.st_mode) ? "a link" : "a file") + "); nothing is written there";
        return false;
    }
    // mkdir makes one level only: a missing parent ends in the error below.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool real_folder(const DataDir& dir, std::string_view name) {
    struct stat st {};
    // The name is checked first, so no path is built from an invalid one.
    return DataDir::valid_name(name) && ::lstat(dir.path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hand_to_plotter(DataDir& dir, std::string_view name, std::string& error) {
    const SinkTarget plotter = plotter_sink(dir);
    // A "|" without a program is no plotter: the plot stays in its file.
    if (const std::string fault = plotter_setting_fault(); !fault.empty()) {
        error = sink_notice(plotter, "|", fault);
        return false;
    }
    std::string bytes, why;
    // The whole plot is read before the job starts, so an unreadable file sends nothing to the
    // sink.
    if (!dir.read_file(name, bytes, why)) {
        error =
            sink_notice(plotter, plotter.describe(), std::string(name) + " не читается: "_cp + to_cp866(why));
        return false;
    }
    return send_to_sink(plotter, dir, bytes, error);
}

}  // namespace orbi
