// The print question after the wheel, and the hardcopy of the Hercules page
// on the printer sink.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/hardcopy_stream.h"
#include "graphics/wheel.h"
#include "page_run.h"
#include "platform/cp866.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::vector<double> LON = {10, 100, 40, 160, 250, 70, 130, 190, 290, 320, 345};

struct DialogRun : PageRun {
    DialogRun(const char* card, std::string_view keys) : PageRun(keys) {
        unsetenv("ORBIMETER_PRINTER");
        equal_house_radix(st, LON);
        st.config[CFG_CARD] = card;
        // Rows 2-4 each time a key is asked for.
        this->keys.on_poll = [this] {
            asked.push_back({con.text_at(2, 1, 20), con.text_at(3, 1, 16), con.text_at(4, 1, 16)});
            question_fg.push_back(con.cell(2, 1).fg);
        };
    }
    bool draw() {
        return completes([&] { draw_wheel(s); }) && keys.keys_left() == 0;
    }
    std::vector<std::array<std::string, 3>> asked;
    std::vector<int> question_fg;  // the colour of row 2, column 1 at each key
};

}  // namespace

TEST(PrintDialog, QuestionsAndPromptsPerCard) {
    struct Case {
        const char* card;
        const char* row4;
        int fg;  // on the yellow page of card 3 the header's blue, not white
    };
    for (const Case& c : {Case{"3", "потом SHFT PrtSc", 1}, Case{"2", "потомh          ", 15}}) {
        SCOPED_TRACE(c.card);
        // "j", a key that is not "j" (ignored), "j", then "a" (no built-in hardcopy) and one more key.
        DialogRun r(c.card, "jxjay");
        ASSERT_TRUE(r.draw());
        ASSERT_EQ(r.asked.size(), 5u);
        EXPECT_EQ(r.asked[0][0], "Печатать? j/n       ");
        EXPECT_EQ(r.question_fg[0], c.fg);
        EXPECT_EQ(r.question_fg[1], c.fg);
        EXPECT_EQ(r.asked[1][0], "Принтер готов?  j/n ");
        EXPECT_EQ(r.asked[2][0], "Принтер готов?  j/n ");
        EXPECT_EQ(r.asked[3][0], "Нажмите             ");
        EXPECT_EQ(r.asked[3][1], "любую клавишу,  ");
        EXPECT_EQ(r.asked[3][2], c.row4);
        EXPECT_EQ(r.asked[4][0], std::string(20, ' '));  // rows 2-4 blanked
        EXPECT_EQ(r.asked[4][2], std::string(16, ' '));
        EXPECT_FALSE(r.dir.exists("LPT1.PRN"));
        EXPECT_EQ(r.con.page(), nullptr);  // text mode again
    }
    DialogRun no("3", "nx");
    ASSERT_TRUE(no.draw());
    ASSERT_EQ(no.asked.size(), 2u);
    EXPECT_EQ(no.asked[1][0], "Нажмите             ");
    EXPECT_EQ(no.asked[1][1], "клавишу         ");
}

TEST(PrintDialog, HerculesPageGoesToThePrinterAsStripes) {
    DialogRun r("2", "jjx");
    ASSERT_TRUE(r.draw());
    EXPECT_EQ(r.asked.size(), 3u);  // no further key after the hardcopy
    const GraphicsPage& page = r.page();
    ASSERT_EQ(page.width(), 720);
    ASSERT_EQ(page.height(), 348);
    const std::string out = r.root.read("LPT1.PRN");
    const size_t stripe = 4 + 413 + 2;
    ASSERT_EQ(out.size(), 5 + 90 * stripe + 2);
    EXPECT_EQ(out.substr(0, 5), std::string("\x1b"
                                            "A\x08\r\n"));
    int lit = 0;
    for (int c = 0; c < 90; ++c) {
        const size_t at = 5 + size_t(c) * stripe;
        ASSERT_EQ(out.substr(at, 4), std::string("\x1bK\x9d\x01")) << c;
        ASSERT_EQ(out.substr(at + 4, 65), std::string(65, '\0')) << c;
        // The bytes of the page's column c, bottom scan line first. The page
        // last shown still had the prompt on text rows 2-4 (scan lines
        // 14-55), which are blank by the time the page is printed.
        for (int row = 0; row < 348; ++row) {
            const int line = 347 - row;
            const bool prompt_rows = line >= 14 && line < 56;
            if (prompt_rows && c >= 20) continue;  // the chart's lines may pass there
            const uint8_t want = prompt_rows ? 0 : page.packed_byte(line, c);
            ASSERT_EQ(uint8_t(out[at + 4 + 65 + size_t(row)]), want) << c << "/" << row;
            lit += want != 0;
        }
        ASSERT_EQ(out.substr(at + 4 + 413, 2), "\r\n") << c;
    }
    EXPECT_GT(lit, 500);  // the wheel is in it
}

// A disk that is full: the message stands on row 25, below the page, and the
// heading rows stay as they were; nothing is left in LPT1.PRN.
TEST(PrintDialog, HerculesHardcopyFailureIsShownOnRow25) {
    DialogRun r("2", "jjxy");
    r.dir.simulate_full_disk(true);
    std::string top, row25;
    r.keys.on_poll = [&] {
        if (r.keys.keys_left() == 1) top = r.con.row_text(1) + r.con.row_text(2), row25 = r.con.row_text(25);
    };
    ASSERT_TRUE(r.draw());
    EXPECT_EQ(row25, "Принтер LPT1.PRN: запись не удалась: диск полон");
    EXPECT_EQ(top.find("LPT1.PRN"), std::string::npos) << top;
    EXPECT_FALSE(r.dir.exists("LPT1.PRN") && !r.root.read("LPT1.PRN").empty());
}
