// A named pipe nobody reads as the printer file, in a whole run: the natal
// listing is printed, the program says the printer is not ready and names the
// pages' file, and goes on instead of waiting for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "seen_run.h"

using namespace orbi;
using namespace orbi::test;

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
