#include "graphics/print_dialog.h"

#include <string>

#include "entry/prompts.h"
#include "graphics/hardcopy_stream.h"
#include "graphics/primitives.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/printer.h"

namespace orbi {

namespace {

std::string next_key(Session& s) { return lower_case(s.con.wait_key()); }

void at(Session& s, int row, std::string_view text) {
    s.con.locate(row, 1);
    s.con.print(text);
}

}  // namespace

void print_dialog(Session& s, const GraphicsPage& page) {
    const bool hercules = s.st.card == 2;
    // White on the pages of one colour; on a 16-colour page the colour of
    // the header beside it, as white vanishes on a yellow page.
    s.con.color(s.st.card == 3 ? gfx::PAGE_TEXT_COLOUR : 15);
    at(s, 2, "Печатать? j/n"_cp);
    if (next_key(s) == "j") {
        at(s, 2, "Принтер готов?  j/n"_cp);
        while (next_key(s) != "j") {
        }
        at(s, 2, "Нажмите             "_cp);
        at(s, 3, "любую клавишу,  "_cp);
        at(s, 4, hercules ? "потомh          "_cp : "потом SHFT PrtSc"_cp);
        const std::string key = next_key(s);
        at(s, 2, std::string(19, ' '));
        at(s, 3, std::string(16, ' '));
        at(s, 4, std::string(16, ' '));
        if (hercules && key != "a") {
            std::string error;
            if (!hercules_hardcopy(s, page, error)) {
                // The page and its heading stay up; the message below them
                // says why nothing was printed.
                s.con.locate(25, 1);
                std::string line = text_head(error, 79);
                line.resize(79, ' ');
                s.con.print(line);
                s.con.wait_key();
            }
        } else {
            s.con.wait_key();
        }
    } else {
        at(s, 2, "Нажмите      "_cp);
        at(s, 3, "клавишу   "_cp);
        s.con.wait_key();
    }
    s.con.locate(2, 1);
}

bool hercules_hardcopy(Session& s, const GraphicsPage& page, std::string& error) {
    std::vector<uint8_t> lines(size_t(gfx::HERCULES_HEIGHT * gfx::HERCULES_LINE_BYTES), 0);
    for (int r = 0; r < gfx::HERCULES_HEIGHT; ++r)
        for (int c = 0; c < gfx::HERCULES_LINE_BYTES; ++c)
            lines[size_t(r * gfx::HERCULES_LINE_BYTES + c)] = page.packed_byte(r, c);
    // As every print job on the default printer file, the hardcopy also
    // becomes a PDF page beside it (LPT1-NNN.pdf).
    std::string paper;
    if (!print_job(s.dir, gfx::hercules_stream(lines), paper, error)) return false;
    // The task menu says where the hardcopy went.
    s.st.menu_notice = print_notice(s.dir, paper);
    return true;
}

}  // namespace orbi
