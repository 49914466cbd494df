#pragma once
// A whole process of a benchmark: run to its end with its output to /dev/null.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "shell/program.h"

extern char** environ;

namespace orbi::bench {

// The program given by ORBIMETER_BENCH_PROGRAM (another build of it, to set
// beside this one), else this build's.
inline std::string program_path() {
    const char* other = std::getenv("ORBIMETER_BENCH_PROGRAM");
    return other && *other ? other : ORBI_BINARY;
}

struct ProcessRun {
    double seconds;
    double peak_mb;  // its largest resident set, from the kernel's account of the child
};

// Runs args[0] with the rest as its arguments: its time and its peak memory.
inline ProcessRun run_measured_process(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return {std::chrono::duration<double>(end - start).count(), double(usage.ru_maxrss) / 1024.0};
}

// Runs args[0] with the rest as its arguments; its time in seconds.
inline double run_process(const std::vector<std::string>& args) { return run_measured_process(args).seconds; }

// Runs the program until it asks for its first key.
inline void run_to_first_key(Program& program) {
    std::string error;
    try {
        program.run(error);
    } catch (const KeysExhausted&) {
    }
}

// A new data folder after a first start: both configuration files written,
// every later start reads them.
inline std::filesystem::path first_start_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orbi-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(tmpl.data());
    ScriptKeys keys("");
    Program program(keys, nullptr, dir);
    run_to_first_key(program);
    return dir;
}

}  // namespace orbi::bench
