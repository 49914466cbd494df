/*
 * Ties a uniquely named directory to the lifetime of a TempDir object and reads and writes files
 * in it by relative name, byte for byte.
 */
#pragma once
// A fresh data directory for one test, removed afterwards, and the CR LF
// lines of the data files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbi::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orbi-XXXXXX").string();
        // mkdtemp overwrites the X's in the buffer itself, so path_ can be set only afterwards.
        if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("no temporary directory: " + tmpl);
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // With ec a failed removal does not throw out of the destructor, which would end the test
        // process.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so a program started next sees
        // all the bytes.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string; exists() tells the two apart.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

// Lines joined with CR LF after each.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

}  // namespace orbi::test
