// The answer boxes of the menus and dialogs with the key scripts that showed
// their faults: refused answers that left their tails, input over the frame,
// defaults that were not the current values, hints overwritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

const std::string HINT = "1   ◄─┘";

// The cells from `col` to the end of the inner box, column 78.
std::string to_box_end(ProgramRun& r, int col) { return r.text(22, col, 78 - col + 1); }

}  // namespace

TEST(AnswerBoxes, RefusedAnswersLeaveNothingBesideTheHint) {
    struct Case {
        const char* keys;  // after the first person
        int col;
        std::string shown;
    };
    const Case cases[] = {
        {"xxxxx<Enter>", 32, HINT},                       // main menu
        {"h<Enter>12345<Enter>", 28, HINT},               // house system
        {"k<Enter>j<Enter><Enter>501<Enter>", 39, "50"},  // orb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRun r;
        r.run(NEW_PERSON + c.keys);
        ASSERT_TRUE(r.keys_used_up);
        const int rest = 78 - c.col + 1 - int(to_cp866(c.shown).size());
        EXPECT_EQ(to_box_end(r, c.col), c.shown + std::string(size_t(rest), ' '));
    }
}

TEST(AnswerBoxes, InputStopsAtTheBox) {
    ProgramRun r;
    r.run(NEW_PERSON + std::string(70, '7'));
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(to_box_end(r, 32), std::string(47, '7'));
    EXPECT_EQ(r.text(22, 79, 2), "│║");
    EXPECT_FALSE(r.con().cursor_visible());  // the main menu's cursor stays hidden
}

TEST(AnswerBoxes, EnterThroughTheConfigurationKeepsEveryEntry) {
    ProgramRun r;
    std::vector<std::string> config = REFERENCE_CONFIG_LINES;
    config[0] = "3";   // EPSON
    config[2] = "30";  // orb
    r.dir.write("KONFIGP.DAT", crlf_lines(config));
    r.run(NEW_PERSON +
          "k<Enter>j"
          "<Enter><Enter><Enter>"
          "j");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(4, 36, 10), "Работа с: ");
    EXPECT_EQ(r.st().printer, 3);
    EXPECT_EQ(r.st().card, 3);  // EGA, not CGA
    EXPECT_EQ(r.dir.read("KONFIGP.DAT"), crlf_lines(config));

    // The pages show the current entries as their defaults.
    ProgramRun p;
    p.dir.write("KONFIGP.DAT", crlf_lines(config));
    p.run(NEW_PERSON + "k<Enter>j");
    EXPECT_EQ(p.text(22, 20, 2), "3_");  // the prompt is 10 characters, the answer 10 further
    ProgramRun o;
    o.dir.write("KONFIGP.DAT", crlf_lines(config));
    o.run(NEW_PERSON + "k<Enter>j<Enter><Enter>");
    EXPECT_EQ(o.text(22, 39, 3), "30 ");
}

TEST(AnswerBoxes, ALongPlaceNameKeepsItsMessageInsideTheBox) {
    ProgramRun r;
    r.run("nIvanov<Enter>Ivan<Enter>120419<Enter>143000<Enter>n<Enter>Abcdefghijklmnopqrst<Enter>");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(22, 4, 30), "Abcdefghijklmnopqrst в банке м");
    EXPECT_EQ(r.text(22, 79, 2), "│║");
    EXPECT_EQ(r.con().row_text(23).substr(0, 6), "║└");
}

TEST(AnswerBoxes, TheLongitudeHintReadsAsTheLatitudeHint) {
    // A known place, so both marks are drawn over the hints of the form.
    ProgramRun r;
    r.run(NEW_PERSON + "p<Enter>l<Enter><Enter><Enter><Enter><Enter><Enter>");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(17, 30, 23), "(северная +/южная    -)");
    EXPECT_EQ(r.text(20, 29, 24), "(восточная -/западная +)");
    EXPECT_EQ(r.con().cell(20, 30).bg, 7);  // "восточная" stands out: east
    EXPECT_EQ(r.con().cell(20, 42).bg, 1);
}
