#pragma once
// A file of the program's own data mapped read-only into memory: read where
// it is needed, never copied or parsed at start.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbi {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // False, with a message naming the file, when it is missing, not a
    // regular file or cannot be mapped.
    bool open(const std::filesystem::path& file, std::string& error);
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// The folder of the running program; empty where it cannot be told.
std::filesystem::path program_dir();

}  // namespace orbi
