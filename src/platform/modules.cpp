#include "platform/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace orbi {

namespace {

std::filesystem::path executable_dir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path makes load skip every place and report the module as not installed.
    return ec ? std::filesystem::path() : exe.parent_path();
}

// The loaded modules by file name; a module stays loaded to the end of the run.
void* load(const char* file, std::string& error) {
    static std::mutex guard;
    static std::map<std::string, void*> loaded;
    std::lock_guard<std::mutex> lock(guard);
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    const std::filesystem::path dir = executable_dir();
    const std::filesystem::path places[] = {dir.parent_path() / "lib" / "orbimeter" / file, dir / file,
                                            dir.parent_path() / file};
    for (const std::filesystem::path& place : places) {
        std::error_code ec;
        if (dir.empty() || !std::filesystem::is_regular_file(place, ec)) continue;
        void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error = "cannot load the module " + place.string() + ": " + (why ? why : "unknown error");
            return nullptr;
        }
        loaded.emplace(file, handle);
        return handle;
    }
    error = std::string("the module ") + file + " is not installed (looked for in " +
            places[0].parent_path().string() + " and beside the program)";
    return nullptr;
}

}  // namespace

void* module_function(const char* file, const char* name, std::string& error) {
    void* handle = load(file, error);
    if (!handle) return nullptr;
    void* function = ::dlsym(handle, name);
    if (!function) error = std::string("the module ") + file + " has no function " + name;
    return function;
}

}  // namespace orbi
