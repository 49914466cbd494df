#pragma once
// The program itself, build/orbimeter, run in a test's directory: its exit
// status and both of its streams. Standard input is empty.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/command_outcome.h"
#include "support/temp_dir.h"

extern char** environ;

namespace orbi::test {

// Runs build/orbimeter with the arguments in `dir`, its working directory;
// standard output and error go to files there (stdout.txt, stderr.txt).
// The status is -1 when the program did not exit.
inline CommandOutcome run_binary(const TempDir& dir, std::vector<std::string> args) {
    const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    args.insert(args.begin(), ORBI_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    CommandOutcome r{-1, "", ""};
    if (posix_spawn(&pid, ORBI_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = dir.read("stdout.txt");
    r.err = dir.read("stderr.txt");
    return r;
}

}  // namespace orbi::test
