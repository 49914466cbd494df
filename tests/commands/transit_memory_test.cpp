// The longest transit calendar, a hundred years with the Moon, as a user runs
// it: written as it is found, it keeps its peak memory (the largest resident
// set of the whole process) under 40 MB on 15 threads, a 15-core machine's
// default. Each thread adds a few hundred kilobytes of its own, so the count
// is given, not left to the cores of the machine the test runs on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// The peak resident set of build/orbimeter run with the arguments, MB, its
// output thrown away; -1 when it did not end with status 0.
double peak_megabytes(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), ORBI_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    double peak = -1;
    if (posix_spawn(&pid, ORBI_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            peak = double(usage.ru_maxrss) / 1024;
    }
    posix_spawn_file_actions_destroy(&actions);
    return peak;
}

TEST(TransitMemory, AHundredYearsWithTheMoonStayUnderFortyMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory is no measure of the program's";
#endif
    // A spawned program's peak starts at the peak of the process that spawned
    // it (the kernel keeps it across exec), so the figure says nothing when
    // this test process is already over the limit, as when every test of the
    // program runs in one process; ctest runs each test alone.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    if (double(self.ru_maxrss) / 1024 >= 40.0)
        GTEST_SKIP() << "this test process is already over 40 MB: run the test alone";
    const double peak = peak_megabytes({"transits", "--date", "12.04.1992", "--time", "14.3000", "--zone",
                                        "-01.0000", "--lat", "+52.3105", "--lon", "-013.2400", "--from",
                                        "01.01.2000", "--to", "01.01.2100", "--moon", "--threads", "15"});
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 40.0);
}

}  // namespace
