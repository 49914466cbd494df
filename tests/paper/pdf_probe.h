#pragma once
// What a PDF shows, read back with the poppler tools: the words with their
// boxes (pdftotext -bbox) and the pages as grey pictures (pdftoppm).
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace orbi::test {

// Runs a program with its arguments (no shell) and returns its exit status.
inline int run_tool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Word {
    int page;
    double x_min, y_min, x_max, y_max;  // points from the sheet's top left corner
    std::string text;                   // UTF-8
};

// The words of every page of a PDF file.
inline std::vector<Word> pdf_words(const std::filesystem::path& pdf) {
    const std::string html = pdf.string() + ".html";
    if (run_tool({"pdftotext", "-q", "-bbox", pdf.string(), html}) != 0) return {};
    std::ifstream in(html);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<Word> words;
    const std::regex item(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m.str(0) == "<page ") {
            ++page;
            continue;
        }
        std::string t = m.str(5);
        for (auto [from, to] :
             {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
            for (size_t p = t.find(from); p != std::string::npos; p = t.find(from, p + to.size()))
                t.replace(p, from.size(), to);
        }
        words.push_back(
            {page, std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)), std::stod(m.str(4)), t});
    }
    return words;
}

// A page as grey levels (0 black, 255 white), `dpi` pixels an inch.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> grey;
    // The grey level at a point given in points; 255 outside.
    int at_pt(double x_pt, double y_pt, int dpi) const {
        const int x = int(x_pt * dpi / 72.0), y = int(y_pt * dpi / 72.0);
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return grey[size_t(y) * size_t(width) + size_t(x)];
    }
};

inline Picture pdf_page_picture(const std::filesystem::path& pdf, int page, int dpi) {
    const std::string base = pdf.string() + "-p" + std::to_string(page);
    Picture pic;
    if (run_tool({"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                  std::to_string(page), "-singlefile", pdf.string(), base}) != 0)
        return pic;
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> pic.width >> pic.height >> maxval;
    in.get();
    pic.grey.resize(size_t(pic.width) * size_t(pic.height));
    in.read(reinterpret_cast<char*>(pic.grey.data()), std::streamsize(pic.grey.size()));
    if (magic != "P5" || !in) pic = Picture{};
    return pic;
}

}  // namespace orbi::test
