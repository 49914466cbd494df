// The program's own file operations in place of shell command lines.
#include "platform/shell_ops.h"

#include <cctype>

#include "platform/format.h"
#include "platform/printer.h"

namespace orbi {
namespace {

std::vector<std::string>& port_log() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

std::string host_name(std::string_view dos_name) {
    std::string_view name = dos_name;
    if (name.size() >= 2 && std::isalpha(uint8_t(name[0])) && name[1] == ':') name.remove_prefix(2);
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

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
        auto size = std::filesystem::file_size(dir.path(name), ec);
        std::string line = name;
        if (line.size() < 14) line.resize(14, ' ');
        line += ec ? std::string("?") : to_text(double(size)).substr(1);
        con.print_line(line);
    }
}

bool make_folder(const DataDir& dir, std::string_view name, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir.root() / std::string(name), ec);
    if (ec) error = std::string(name) + ": " + ec.message();
    return !ec;
}

bool hand_to_plotter(DataDir& dir, std::string_view name, std::string& error) {
    std::string bytes;
    if (!dir.read_file(name, bytes, error)) return false;
    return send_to_sink(plotter_sink(dir), dir, bytes, error);
}

void set_printer_port(std::string_view target) { port_log().emplace_back(target); }
const std::vector<std::string>& printer_port_log() { return port_log(); }
void clear_printer_port_log() { port_log().clear(); }

}  // namespace orbi
