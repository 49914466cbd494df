#pragma once
// A program of the system run with execv, with its exit status and standard
// output: the independent readers the tests hand our files to.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace orbi::test {

struct ProgramOutcome {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out;
};

inline ProgramOutcome run_program(const std::vector<std::string>& args) {
    int out_pipe[2];
    if (pipe(out_pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        close(out_pipe[0]);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out_pipe[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

}  // namespace orbi::test
