// Whole runs against what the outside leaves in the way: a named pipe nobody
// reads as the printer file, temporary files of a run that was killed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "seen_run.h"

using namespace orbi;
using namespace orbi::test;

// The natal listing printed to the pipe: the program says the printer is not
// ready, names the pages' file and goes on instead of waiting for ever.
TEST(PrinterPipe, AListingToAPipeWithoutReaderSaysNotReadyAndKeepsItsPages) {
    unsetenv("ORBIMETER_PRINTER");
    SeenRun r;
    ASSERT_EQ(::mkfifo((r.dir.path() / "LPT1.PRN").c_str(), 0644), 0);
    r.run("nPetrov<Enter>Ivan<Enter>120485<Enter>143000<Enter>n<Enter>Place<Enter>"
          "-100000<Enter>+430800<Enter>-0373700<Enter>n<Enter>jn<Enter>lj");
    EXPECT_TRUE(r.keys_used_up);
    EXPECT_TRUE(r.seen.saw("Принтер: printer LPT1.PRN not ready (no reader); pages in LPT1-001.pdf"));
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
