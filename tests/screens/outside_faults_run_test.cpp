// Whole runs against what the outside leaves in the way: a named pipe nobody
// reads as the printer file, temporary files of a run that was killed, a
// register written by hand with control bytes in a name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "seen_run.h"
#include "support/records.h"

using namespace orbi;
using namespace orbi::test;

// The natal listing printed to the pipe: the program says the printer is not
// ready, names the pages' file and goes on instead of waiting for ever.
TEST(PrinterPipe, AListingToAPipeWithoutReaderSaysNotReadyAndKeepsItsPages) {
    unsetenv("ORBIMETER_PRINTER");
    SeenRun r;
    ASSERT_EQ(::mkfifo((r.dir.path() / "LPT1.PRN").c_str(), 0644), 0);
    r.run(
        "nPetrov<Enter>Ivan<Enter>120485<Enter>143000<Enter>n<Enter>Place<Enter>"
        "-100000<Enter>+430800<Enter>-0373700<Enter>n<Enter>jn<Enter>lj");
    EXPECT_TRUE(r.keys_used_up);
    EXPECT_TRUE(r.seen.saw("Принтер LPT1.PRN: не готов, никто не читает; страницы в LPT1-001.pdf"));
    EXPECT_TRUE(r.dir.exists("LPT1-001.pdf"));
}

// A start removes the temporary files of the program's pattern and nothing else.
TEST(StaleFiles, AStartRemovesTheTemporaryFilesOfAKilledRun) {
    ProgramRun r;
    r.dir.write("KONFIG.DAT.tmpAb3dEf", "half");
    r.dir.write("NAVO.HP.tmpTRIPEL", "two wheels");
    r.dir.write("notes.tmp", "the user's");
    ASSERT_EQ(::mkdir((r.dir.path() / "PINPLOT").c_str(), 0755), 0);
    r.dir.write("PINPLOT/NAVO.HP.tmpTRIPEL", "");
    r.run("");
    EXPECT_FALSE(r.dir.exists("KONFIG.DAT.tmpAb3dEf"));
    EXPECT_FALSE(r.dir.exists("NAVO.HP.tmpTRIPEL"));
    EXPECT_FALSE(r.dir.exists("PINPLOT/NAVO.HP.tmpTRIPEL"));
    EXPECT_TRUE(r.dir.exists("notes.tmp"));
}

// A name with the label terminator and plotter and terminal commands in it,
// taken from the register into a plot, a listing and a biorhythm printout:
// the labels end only where the program ends them, and the printer gets no
// ESC or ETX but its own commands.
TEST(ControlBytesInData, NeitherEndALabelNorReachThePrinter) {
    unsetenv("ORBIMETER_PRINTER");
    unsetenv("ORBIMETER_PLOTTER");
    const std::string name = "X\x03;IN;SP0;PU0,0;\x1b[2J";  // 20 bytes, the whole field
    const Person person{name,       "Mueller",  "12.05. 1990", "14.3000", "n", "Ber\x1blin\x07",
                        "-01.0000", "+52.3000", "-013.2500",   "Notiz"};
    ProgramRun r;
    r.dir.write("PERSON.TXT", person_bytes(person));
    r.run(
        "a<Enter>j1<Enter>ppjlj"
        "z20<Enter>1<Enter>5<Enter>1991<Enter>d2<Enter><Enter>");
    ASSERT_TRUE(r.keys_used_up);
    ASSERT_EQ(r.st().data_text[0][F_FIRST_NAME], name);

    const std::string plot = r.dir.read("NAVO.HP");
    EXPECT_NE(plot.find("LBX ;IN;SP0;PU0,0; [2J Mueller\x03;"), std::string::npos);
    EXPECT_EQ(plot.find('\x1b'), std::string::npos);
    EXPECT_EQ(plot.find('\x07'), std::string::npos);
    // Every label ends at the one terminator the program puts after it; the
    // header's DT declares it once more.
    size_t labels = 0, terminators = 0;
    for (size_t at = plot.find("LB"); at != std::string::npos; at = plot.find("LB", at + 2)) ++labels;
    for (char c : plot) terminators += c == '\x03';
    EXPECT_EQ(terminators, labels + 1);

    const std::string stream = r.dir.read("LPT1.PRN");
    // The listing's header and the biorhythms' heading.
    const size_t listing = stream.find("Mueller X ;IN;SP0;PU0,0; [2J");
    ASSERT_NE(listing, std::string::npos);
    EXPECT_NE(stream.find("Mueller X ;IN;SP0;PU0,0; [2J", listing + 1), std::string::npos);
    EXPECT_NE(stream.find("Ber lin "), std::string::npos);
    EXPECT_EQ(stream.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(stream.find('\x03'), std::string::npos);
    EXPECT_EQ(stream.find('\x07'), std::string::npos);
    EXPECT_EQ(stream.find("\x1b"
                          "lin"),
              std::string::npos);
}
