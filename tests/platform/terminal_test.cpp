// The terminal front end: the key decoder from a table, and the terminal
// itself on a pseudo-terminal (drawing, keys, resizing, and giving the
// terminal back on every way out).
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/cp866.h"

namespace orbi {
namespace {

TEST(KeyDecoder, BytesToKeys) {
    const struct {
        const char* bytes;
        std::vector<Key> want;
    } cases[] = {
        {"a", {"a"}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
        {"\x1bOA\x1bOD", {KEY_UP, KEY_LEFT}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
        {"\x1b[5~\x1b[6~", {KEY_PGUP, KEY_PGDN}},
        {"\x1b[1;5H\x1b[1;5F", {KEY_CTRL_HOME, KEY_CTRL_END}},
        {"\x1b[7^\x1b[8^\x1b[1;5~", {KEY_CTRL_HOME, KEY_CTRL_END, KEY_CTRL_HOME}},
        {"\x1b[1;2A", {KEY_UP}},
        {"\x1b[3~\x1bOP\x1b[15~", {Key("\0S", 2), Key("\0;", 2), Key("\0?", 2)}},
        {"\r", {"\r"}},
        {"\n", {"\r"}},
        {"\r\n", {"\r"}},
        {"\x7f\x08", {"\b", "\b"}},
        {"\t", {"\t"}},
        {"\x1b", {"\x1b"}},  // a lone ESC after its pause
        {"\x1b\x1b[A", {"\x1b", KEY_UP}},
        {"\x1bx", {"\x1b", "x"}},
        {"жЖёЁ", {"\xa6", "\x86", "\xf1", "\xf0"}},
        {"üäöÄÖÜß", {"\x81", "\x84", "\x94", "\x8e", "\x99", "\x9a", "\xe1"}},
        {"\xe2\x82\xac", {}},  // the euro sign has no byte
        {"\x1b[99~x", {"x"}},  // unknown sequence dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(decode_keys(c.bytes), c.want);
    }
    EXPECT_EQ(decode_keys(std::string("a\0b", 3)), (std::vector<Key>{"a", "b"}));
}

TEST(KeyDecoder, SequencesSplitOverReadsAndTheEscPause) {
    KeyDecoder d;
    // An ESC may be the Esc key or the start of a sequence, so feed holds it back and pending
    // tells the caller to wait for more.
    EXPECT_TRUE(d.feed("\x1b").empty());
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(d.feed("[").empty());
    EXPECT_EQ(d.feed("A"), std::vector<Key>{KEY_UP});
    EXPECT_TRUE(d.feed("\xd0").empty());  // half a Cyrillic letter
    EXPECT_EQ(d.feed("\xb6"), std::vector<Key>{"\xa6"});
    EXPECT_TRUE(d.feed("\x1b").empty());
    // Once the pause is over the caller calls timeout, which releases the held ESC as a key and
    // leaves nothing pending.
    EXPECT_EQ(d.timeout(), std::vector<Key>{"\x1b"});
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, LongNumbersInSequencesAreCapped) {
    // Numbers beyond any integer: no key, no overflow, and the keys after them come through.
    EXPECT_EQ(decode_keys("\x1b[99999999999~a"), std::vector<Key>{"a"});
    // The oversized modifier still reads as Ctrl, and the Up behind it is not swallowed.
    EXPECT_EQ(decode_keys("\x1b[1;99999999999999H\x1b[A"), (std::vector<Key>{KEY_CTRL_HOME, KEY_UP}));
    // The value counts, not the number of digits: leading zeros leave it 5, which is PgUp.
    EXPECT_EQ(decode_keys("\x1b[00000000000000005~"), std::vector<Key>{KEY_PGUP});
}

// --- on a pseudo-terminal -----------------------------------------------------

// Reads what the terminal was sent until `marker` arrived (or the child closed it).
bool read_until(int master, std::string& acc, std::string_view marker, int timeout_ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (marker.empty() || acc.find(marker) == std::string::npos) {
        int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
        if (left <= 0) return false;
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) return marker.empty();
        acc.append(buf, size_t(n));
    }
    return true;
}

// Owns the master side and closes it, so it is passed by reference: a copy would close the same
// descriptor again. It does not reap the process; each test does that itself.
struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string out;
    ~Child() {
        if (master >= 0) ::close(master);
    }
    int wait_status() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The bytes sent just before the end are still in the terminal's buffer and are fetched
        // here, so out is complete only after this call.
        read_until(master, out, "", 1000);
        return status;
    }
    // Asked through the master, this gives the modes the child set on its side, and it still
    // answers after the child has ended.
    termios modes() const {
        termios t{};
        ::tcgetattr(master, &t);
        return t;
    }
};

void spawn(Child& c, std::function<int()> body, int cols = 80, int rows = 25) {
    winsize ws{};
    ws.ws_col = uint16_t(cols);
    ws.ws_row = uint16_t(rows);
    // The size is passed along with the fork, so the child finds it in place when its Terminal
    // starts.
    c.pid = ::forkpty(&c.master, nullptr, nullptr, &ws);
    ASSERT_GE(c.pid, 0);
    // The child must never return into the test runner, so it leaves by _exit. That runs no
    // destructors, so a body has to keep its Terminal as a local that is gone when it returns.
    if (c.pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            // A code of its own, so that an escaped exception is not taken for a wrong result of
            // the body.
            code = 98;
        }
        ::_exit(code);
    }
}

// The child draws a screen with "READY" and then waits for keys for ever.
int wait_for_ever() {
    Terminal term;
    // The terminal is passed twice, as the source of keys and as the display.
    Console con(term, &term);
    con.print("READY");
    // No present is called before this, so waiting for a key must itself bring READY to the
    // terminal.
    for (;;) con.wait_key();
}

TEST(TerminalRestore, GivenBackOnEverySignal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        Child c;
        spawn(c, wait_for_ever);
        ASSERT_TRUE(read_until(c.master, c.out, "READY")) << c.out;
        EXPECT_EQ(c.modes().c_lflag & ECHO, 0u);  // raw while running
        EXPECT_NE(c.out.find("\x1b[?1049h"), std::string::npos);
        // SIGINT is caused by the typed byte, not by kill, to show that Ctrl-C still works in the
        // modes the terminal has set.
        if (sig == SIGINT)
            ASSERT_EQ(::write(c.master, "\x03", 1), 1);  // Ctrl-C typed
        else
            ::kill(c.pid, sig);
        int status = c.wait_status();
        // The child must die of the signal itself and not exit with a code, so that its parent
        // sees the true cause.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        termios t = c.modes();
        EXPECT_NE(t.c_lflag & ECHO, 0u);
        EXPECT_NE(t.c_lflag & ICANON, 0u);
        // Without this guard a shorter output would make size() - 6 wrap around.
        ASSERT_GE(c.out.size(), 6u);
        // The six bytes that show the cursor have to be the very last ones sent.
        EXPECT_EQ(c.out.substr(c.out.size() - 6), "\x1b[?25h");
        EXPECT_NE(c.out.find("\x1b[?1049l"), std::string::npos);
    }
}

// The child draws new screens for ever; the parent stops reading them.
int draw_for_ever() {
    Terminal term;
    Console con(term, &term);
    con.print("READY");
    con.present();
    // The letter changes each round because only changed cells are drawn; the same letter again
    // would send nothing and never fill the terminal.
    for (uint8_t c = 'a';; c = c == 'z' ? 'a' : uint8_t(c + 1)) {
        for (int row = 1; row <= 24; ++row) {
            con.locate(row, 1);
            con.print(std::string(80, char(c)));
        }
        con.present();
    }
}

TEST(TerminalRestore, ASignalEndsTheProgramWhenTheTerminalStopsReading) {
    Child c;
    spawn(c, draw_for_ever);
    // Seeing READY proves that the terminal is set up before the signal comes.
    ASSERT_TRUE(read_until(c.master, c.out, "READY")) << c.out;
    // Nothing more is read: the child's writes fill the terminal and block.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(c.pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    // Polls without blocking, 300 times 10 ms or about 3 seconds, so a child that hangs fails the
    // test instead of stopping it.
    for (int i = 0; i < 300 && done == 0; ++i) {
        done = ::waitpid(c.pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught, so the stuck child is surely reaped before FAIL leaves the test.
    if (done == 0) {
        ::kill(c.pid, SIGKILL);
        ::waitpid(c.pid, &status, 0);
        FAIL() << "SIGTERM did not end the program";
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_NE(c.modes().c_lflag & ECHO, 0u);  // the modes came back first
    c.pid = -1;
}

TEST(TerminalRestore, GivenBackOnNormalEndAndOnAnException) {
    const std::function<int()> bodies[] = {
        [] {
            Terminal term;
            Console con(term, &term);
            con.print("READY");
            con.present();
            return 0;
        },
        [] {
            // Caught inside the body, so the stack unwinds and the Terminal is destroyed before
            // the 7 is returned.
            try {
                Terminal term;
                Console con(term, &term);
                con.print("READY");
                con.present();
                throw std::runtime_error("fault");
            } catch (const std::runtime_error&) {
                return 7;
            }
        },
    };
    // The first body ends with 0, the second with 7.
    int want_code = 0;
    for (const auto& body : bodies) {
        Child c;
        spawn(c, body);
        int status = c.wait_status();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), want_code);
        want_code = 7;
        EXPECT_NE(c.out.find("READY"), std::string::npos);
        EXPECT_NE(c.modes().c_lflag & ECHO, 0u);
        EXPECT_EQ(c.out.substr(c.out.size() - 6), "\x1b[?25h");
    }
}

TEST(TerminalKeys, TypedKeysAndANoticeWhileTooSmall) {
    Child c;
    spawn(
        c,
        [] {
            Terminal term;
            Console con(term, &term);
            con.print("HELLO");
            // The three keys come back joined in one string: Down, the CP866 byte of the Cyrillic
            // letter, and Esc.
            std::string keys = con.input_chars(3);
            return keys == KEY_DOWN + "\xa6\x1b" ? 0 : 1;
        },
        60, 20);
    ASSERT_TRUE(read_until(c.master, c.out, "Terminal too small")) << c.out;
    // The text was printed but is held back while the window is 60 by 20. It appears after the
    // resize without being printed again.
    EXPECT_EQ(c.out.find("HELLO"), std::string::npos);
    winsize ws{};
    ws.ws_col = 100;
    ws.ws_row = 30;
    ASSERT_EQ(::ioctl(c.master, TIOCSWINSZ, &ws), 0);  // the child gets SIGWINCH
    ASSERT_TRUE(read_until(c.master, c.out, "HELLO")) << c.out;
    ASSERT_EQ(::write(c.master, "\x1b[B\xd0\xb6", 5), 5);
    // The pause separates the reads, and nothing follows the Esc, so the child can take it as a
    // key only when its own wait runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::write(c.master, "\x1b", 1), 1);  // a lone Esc
    int status = c.wait_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The CPU time a process has had, in nanoseconds.
long long cpu_ns(pid_t pid) {
    long long ns = -1;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r")) {
        if (std::fscanf(f, "%lld", &ns) != 1) ns = -1;
        std::fclose(f);
    }
    return ns;
}

TEST(TerminalKeys, AKeyWaitSleepsAndKeepsItsTime) {
    Child c;
    spawn(c, [] {
        Terminal term;
        Console con(term, &term);
        // A wait with no key lasts its time, neither cut short nor drawn out.
        const auto start = std::chrono::steady_clock::now();
        const Key none = term.poll(300);
        const auto took = std::chrono::steady_clock::now() - start;
        if (!none.empty() || took < std::chrono::milliseconds(300) || took > std::chrono::milliseconds(450))
            return 2;
        con.print("WAITING");
        return con.wait_key() == "x" ? 0 : 1;
    });
    ASSERT_TRUE(read_until(c.master, c.out, "WAITING")) << c.out;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long long before = cpu_ns(c.pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long long after = cpu_ns(c.pid);
    ASSERT_EQ(::write(c.master, "x", 1), 1);
    const int status = c.wait_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GE(before, 0);
    // A second of waiting for a key: asleep in the kernel, not polling.
    EXPECT_LT(after - before, 3'000'000) << "CPU ns";
}

// In this process: a terminal on a pty pair, reading what it draws.
class TerminalDraw : public ::testing::Test {
protected:
    void SetUp() override {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    }
    void TearDown() override {
        ::close(master);
        ::close(slave);
    }
    // Returns what was drawn since the last call, and ends once the terminal has been silent for
    // 100 ms.
    std::string drained() {
        std::string acc;
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) return acc;
            char buf[8192];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) return acc;
            acc.append(buf, size_t(n));
        }
    }
    int master = -1, slave = -1;
};

// Waits until the child has read what was typed to it: nothing waits at its
// end of the terminal any more. False after ten seconds.
bool typed_keys_read(int master) {
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) return false;
    int waiting = -1;
    for (int i = 0; i < 1000 && ::ioctl(slave, FIONREAD, &waiting) == 0 && waiting > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(slave);
    return waiting == 0;
}

TEST(TerminalKeys, KeysTypedWhileTooSmallAreDropped) {
    Child c;
    spawn(
        c,
        [] {
            Terminal term;
            Console con(term, &term);
            con.print("HELLO");
            return con.input_chars(2) == "ab" ? 0 : 1;
        },
        60, 20);
    ASSERT_TRUE(read_until(c.master, c.out, "Terminal too small")) << c.out;
    ASSERT_EQ(::write(c.master, "xy\x1b[B", 5), 5);  // typed on a screen nobody sees
    // The keys reach the child's end a moment after the write; the screen
    // grows only once the child has read them, however late it runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(typed_keys_read(c.master));
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ASSERT_EQ(::ioctl(c.master, TIOCSWINSZ, &ws), 0);
    ASSERT_TRUE(read_until(c.master, c.out, "HELLO")) << c.out;
    ASSERT_EQ(::write(c.master, "ab", 2), 2);
    int status = c.wait_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TerminalDraw, DrawsOnlyChangedCellsInTheirColours) {
    Terminal term(slave, slave);
    Console con(term, &term);
    con.color(14, 1);
    con.locate(3, 5);
    con.print("Радикс"_cp);
    con.present();
    std::string first = drained();
    // Colour 14 on 1 becomes 93 on 44, bright yellow on blue.
    EXPECT_NE(first.find("\x1b[0;93;44mРадикс"), std::string::npos);
    con.locate(3, 6);
    // 18 is 16 + 2: the 16 asks for blinking, sent as 5, and the 2 is green, sent as 32.
    con.color(18, 0);
    con.print("x");
    con.present();
    std::string second = drained();
    EXPECT_NE(second.find("\x1b[3;6H\x1b[0;32;40;5mx"), std::string::npos) << testing::PrintToString(second);
    // The first letter, in column 5, did not change and must not be sent again.
    EXPECT_EQ(second.find("Р"), std::string::npos);
    con.present();
    std::string third = drained();
    EXPECT_EQ(third.find("x"), std::string::npos);
    term.restore();
    // Nothing but the restore sequence may come, so the drains above must have emptied the
    // terminal first.
    EXPECT_EQ(drained(), TERMINAL_RESTORE);
}

}  // namespace
}  // namespace orbi
