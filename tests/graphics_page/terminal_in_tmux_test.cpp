// The program in a tmux pane, on a tmux server of the test's own: the
// question what the terminal shows leaves the pane's title as it was, and the
// wheel page, shown as text there, stands in colours that read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "support/temp_dir.h"

namespace orbi {
namespace {

// The foreground and background parameters in force at `at` of a pane's
// text captured with its escapes (0: the default).
std::pair<int, int> colours_at(const std::string& text, size_t at) {
    int fg = 0, bg = 0;
    for (size_t i = text.find("\x1b["); i < at; i = text.find("\x1b[", i + 1)) {
        const size_t end = text.find_first_not_of("0123456789;", i + 2);
        if (end == std::string::npos || text[end] != 'm') continue;
        const std::string params = text.substr(i + 2, end - i - 2);
        size_t from = 0;
        while (from <= params.size()) {
            const size_t semi = std::min(params.find(';', from), params.size());
            const int v = semi > from ? std::atoi(params.c_str() + from) : 0;
            if (v == 0)
                fg = bg = 0;
            else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                fg = v;
            else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                bg = v;
            from = semi + 1;
        }
    }
    return {fg, bg};
}

class TmuxPane : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        socket = "orbi-test-" + std::to_string(getpid());
        dir.write("tmux.conf", "set -g status off\n");  // all 25 rows for the pane
    }
    void TearDown() override {
        if (!socket.empty()) tmux("kill-server");
    }
    std::string tmux(const std::string& args) {
        const std::string out = (dir / "tmux.out").string();
        std::system(
            ("tmux -L " + socket + " -f " + (dir / "tmux.conf").string() + " " + args + " > " + out + " 2>&1")
                .c_str());
        return dir.read("tmux.out");
    }
    // The pane's text, with its colours when `escapes`.
    std::string pane(bool escapes = false) {
        return tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t t");
    }
    // Waits until the pane shows `text`; false after ten seconds.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Keys typed into the pane, each "\r" an Enter.
    void type(const std::string& keys) { tmux("send-keys -t t -l '" + keys + "'"); }

    std::string socket;
    test::TempDir dir;
};

TEST_F(TmuxPane, TheTitleStaysAndTheWheelPageReads) {
    std::system(("mkdir -p " + (dir / "data").string()).c_str());
    tmux(
        "new-session -d -s t -x 80 -y 25 'env -u ORBIMETER_GRAPHICS ORBIMETER_TODAY=05.03.2024 "
        "ASAN_OPTIONS=detect_leaks=0 " +
        std::string(ORBI_BINARY) + " --dir " + (dir / "data").string() + "'");
    const std::string title = tmux("display -p -t t '#{pane_title}'");
    ASSERT_TRUE(wait_for("Выбор(n/l/a)")) << pane();
    type("n");
    ASSERT_TRUE(wait_for("Фамилия")) << pane();
    type("Ivanov\rIvan\r120492\r143000\rn\rBerlin\r-010000\r+523105\r-0132400\rn\r");
    ASSERT_TRUE(wait_for("ok? (j/n)")) << pane();
    type("j");
    ASSERT_TRUE(wait_for("Записать")) << pane();
    type("n");
    ASSERT_TRUE(wait_for("Цифра")) << pane();
    type("1\r");
    ASSERT_TRUE(wait_for("Буква")) << pane();  // the task menu: the wheel
    type("g");
    ASSERT_TRUE(wait_for("Графика в файле")) << pane();
    EXPECT_EQ(tmux("display -p -t t '#{pane_title}'"), title);
    // tmux shows no pictures: the wheel's texts stand as text, the blue of
    // their labels on the page's yellow (bright background 103), not on the
    // text screen's blue.
    const std::string coloured = pane(true);
    const size_t at = coloured.find("B 52N3105  L 13E2400");
    ASSERT_NE(at, std::string::npos) << coloured;
    const auto [fg, bg] = colours_at(coloured, at);
    EXPECT_EQ(fg, 34);
    EXPECT_EQ(bg, 103) << testing::PrintToString(coloured.substr(at - 40, 80));
}

}  // namespace
}  // namespace orbi
